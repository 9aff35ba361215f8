// Named backups of the database file, their list and their restore.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/manutencaoteste.h"
#include "support/segundoprograma.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

namespace {

const QDateTime MOMENTO(QDate(2026, 3, 1), QTime(23, 10, 0));

// Runs a statement on a database file through a connection of its own.
bool executarNoFicheiro(const QString &caminho, const QString &sql)
{
    return noFicheiro(caminho, [&](QSqlQuery &q) { return q.exec(sql); });
}

// A store with the article "Antes", its backup "antes", then the article "Depois"; the
// backup's path, or empty when it could not be made.
QString backupAntesDeDepois(BdTeste &t)
{
    QString backup;
    QString erro;
    if (!t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Antes')"))
        || !t.db()->fazerBackupManual(QStringLiteral("antes"), &backup, &erro)
        || !t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Depois')")))
        return QString();
    return backup;
}

// The names of a folder's files, sorted.
QStringList ficheiros(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Some forty megabytes more in the store, so that copying it takes a moment.
bool engordar(BdTeste &t)
{
    return t.sql(QStringLiteral("CREATE TABLE lastro (dados BLOB)"))
           && t.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                                   "INSERT INTO lastro SELECT randomblob(1048576) FROM n"));
}

} // namespace

class TstBackups : public QObject
{
    Q_OBJECT

private slots:
    void nomeDoBackup_data();
    void nomeDoBackup();
    void mesmoNomeNoMesmoSegundoRecebeSufixo();
    void doisProgramasACopiarNoMesmoSegundo();
    void copiaInterrompidaNuncaListadaERemovidaNoArranque_data();
    void copiaInterrompidaNuncaListadaERemovidaNoArranque();
    void listaSoDaPastaDosBackupsMaisRecentePrimeiro();
    void listaSemPastaNaoACria();
    void reposicaoPoeOBackupEBloqueiaASincronizacao();
    void reposicaoFalhadaDeixaABaseAnterior_data();
    void reposicaoFalhadaDeixaABaseAnterior();
    void reposicaoInterrompidaDepoisDaTrocaFicaBloqueada();
    void programaQueAbreDuranteATrocaFicaComABaseNova();
};

void TstBackups::nomeDoBackup_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("ficheiro");
    QTest::newRow("barra e espaços") << QStringLiteral("  caixa 1/3 ") << QStringLiteral("caixa_13_20260301_231000.sqlite");
    QTest::newRow("acentos") << QStringLiteral("Fecho de Março") << QStringLiteral("Fecho_de_Maro_20260301_231000.sqlite");
    QTest::newRow("vazio") << QString() << QStringLiteral("backup_20260301_231000.sqlite");
    QTest::newRow("só pontuação") << QStringLiteral("../..") << QStringLiteral("backup_20260301_231000.sqlite");
}

void TstBackups::nomeDoBackup()
{
    QFETCH(QString, nome);
    QFETCH(QString, ficheiro);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    const QVariantMap r = t.db()->fazerBackupManualQml(nome);
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), QString());
    const QString caminho = r.value(QStringLiteral("caminho")).toString();
    QCOMPARE(caminho, t.pasta() + QStringLiteral("/backups/") + ficheiro);
    QVERIFY(ficheiroTemLinha(caminho, QStringLiteral("SELECT 1 FROM utilizadores WHERE nome = 'Gerente'")));
}

// A name already taken in the same second gets a suffix before the extension, so the list
// still shows the backup; nothing is refused and no copy is overwritten.
void TstBackups::mesmoNomeNoMesmoSegundoRecebeSufixo()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    const QString pasta = t.pasta() + QStringLiteral("/backups/");
    QStringList feitos;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(t.sql(QStringLiteral("INSERT INTO zonas (nome) VALUES ('Zona %1')").arg(i)));
        const QVariantMap r = t.db()->fazerBackupManualQml(QStringLiteral("fecho"));
        QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
        feitos << r.value(QStringLiteral("caminho")).toString();
    }
    QCOMPARE(feitos, (QStringList{pasta + QStringLiteral("fecho_20260301_231000.sqlite"),
                                  pasta + QStringLiteral("fecho_20260301_231000_2.sqlite"),
                                  pasta + QStringLiteral("fecho_20260301_231000_3.sqlite")}));
    // Each holds the store as it was when it was made.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(ficheiroTemLinha(feitos.at(i), QStringLiteral("SELECT 1 FROM zonas WHERE nome = 'Zona %1'").arg(i)));
        QVERIFY(!ficheiroTemLinha(feitos.at(i), QStringLiteral("SELECT 1 FROM zonas WHERE nome = 'Zona %1'").arg(i + 1)));
    }
    QCOMPARE(t.db()->listarBackupsQml().size(), 3);
    QCOMPARE(ficheiros(pasta).size(), 3);
}

// Two programs on the same store make backups and safety copies in the same second: every
// copy gets a name of its own, none is refused, each is a whole database.
void TstBackups::doisProgramasACopiarNoMesmoSegundo()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    const int n = 8;
    SegundoPrograma outro(QStringLiteral("copias"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_MOMENTO"), MOMENTO.toString(Qt::ISODate)},
                           {QStringLiteral("POS_SEGUNDO_N"), QString::number(n)}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    outro.enviar("vai");
    QStringList erros;
    for (int i = 0; i < n; ++i) {
        QString caminho;
        QString erro;
        if (!t.db()->fazerBackupManual(QStringLiteral("fecho"), &caminho, &erro))
            erros << erro;
        if (!t.db()->copiaSegurancaTrocaLoja(&caminho, &erro))
            erros << erro;
    }
    QCOMPARE(outro.esperarFim(), 0);
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n')) + outro.erros()));

    const QVariantList lista = t.db()->listarBackupsQml();
    QCOMPARE(lista.size(), 2 * n);
    for (const QVariant &e : lista) {
        const QString caminho = e.toMap().value(QStringLiteral("caminho")).toString();
        QVERIFY2(ficheiroTemLinha(caminho, QStringLiteral("SELECT 1 FROM utilizadores WHERE nome = 'Gerente'")),
                 qPrintable(caminho));
    }
    const QStringList copias = QDir(t.pasta()).entryList({QStringLiteral("loja.sqlite.bak_20260301_231000*")},
                                                         QDir::Files);
    QCOMPARE(copias.size(), 2 * n);
    for (const QString &c : copias)
        QVERIFY2(ficheiroTemLinha(t.pasta() + QLatin1Char('/') + c, QStringLiteral("SELECT 1 FROM config")),
                 qPrintable(c));
    QCOMPARE(ficheiros(t.pasta() + QStringLiteral("/backups")).size(), 2 * n);
}

void TstBackups::copiaInterrompidaNuncaListadaERemovidaNoArranque_data()
{
    // The program is killed when the first file whose name ends so shows in the folder.
    QTest::addColumn<QStringList>("finais");
    QTest::newRow("primeiro ficheiro") << QStringList{QString()};
    QTest::newRow("cópia a meio") << QStringList{QStringLiteral("parcial"), QStringLiteral(".sqlite")};
    QTest::newRow("verificação a meio") << QStringList{QStringLiteral("-wal"), QStringLiteral("-shm"),
                                                       QStringLiteral("-journal")};
}

// A program killed while it makes a backup leaves no half-made copy in the list, and the
// next start removes what it left; a copy that did get its name is whole.
void TstBackups::copiaInterrompidaNuncaListadaERemovidaNoArranque()
{
    QFETCH(QStringList, finais);
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(engordar(t));
    const QString pasta = t.pasta() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(pasta));
    SegundoPrograma copiador(QStringLiteral("copias"), t.caminho(),
                             {{QStringLiteral("POS_SEGUNDO_MOMENTO"), MOMENTO.toString(Qt::ISODate)},
                              {QStringLiteral("POS_SEGUNDO_N"), QStringLiteral("1")}});
    QVERIFY2(copiador.iniciar(), qPrintable(copiador.erros()));
    copiador.enviar("vai");
    auto chegou = [&] {
        for (const QString &f : ficheiros(pasta)) {
            for (const QString &fim : finais) {
                if (f.endsWith(fim))
                    return true;
            }
        }
        return false;
    };
    QDeadlineTimer prazo(30000);
    while (!chegou() && !prazo.hasExpired())
        QThread::usleep(200);
    copiador.matar();
    QVERIFY(!ficheiros(pasta).isEmpty());

    // Looked at before anything opens them: a listed backup stands alone, with nothing of
    // it in a companion file.
    for (const QVariant &e : t.db()->listarBackupsQml()) {
        const QString caminho = e.toMap().value(QStringLiteral("caminho")).toString();
        for (const char *companheiro : {"-wal", "-shm", "-journal"})
            QVERIFY2(!QFile::exists(caminho + QLatin1String(companheiro)), qPrintable(caminho + QLatin1String(companheiro)));
    }
    auto soCopiasInteiras = [&] {
        for (const QVariant &e : t.db()->listarBackupsQml()) {
            const QString caminho = e.toMap().value(QStringLiteral("caminho")).toString();
            if (!noFicheiro(caminho, [](QSqlQuery &q) {
                    return q.exec(QStringLiteral("PRAGMA quick_check")) && q.next()
                           && q.value(0).toString() == QLatin1String("ok")
                           && q.exec(QStringLiteral("SELECT 1 FROM config")) && q.next();
                }))
                return false;
        }
        return true;
    };
    QVERIFY(soCopiasInteiras());

    // The next start of a program on this store.
    DatabaseManager seguinte;
    QVERIFY(seguinte.ligarSqlite(t.caminho()));
    QVERIFY(soCopiasInteiras());
    QStringList restos = ficheiros(pasta);
    for (const QVariant &e : t.db()->listarBackupsQml())
        restos.removeAll(e.toMap().value(QStringLiteral("nome")).toString());
    QCOMPARE(restos.join(QLatin1Char(' ')), QString());
    const QStringList pastaBd = ficheiros(t.pasta());
    for (const QString &f : pastaBd)
        QVERIFY2(f.startsWith(QLatin1String("loja.sqlite")) && !f.contains(QLatin1String("parcial")), qPrintable(f));
}

void TstBackups::listaSoDaPastaDosBackupsMaisRecentePrimeiro()
{
    BdTeste t;
    QVERIFY(t.ok());
    QStringList feitos;
    for (int i = 0; i < 3; ++i) {
        fixarRelogio(t.db(), MOMENTO.addSecs(i * 60));
        QString caminho;
        QString erro;
        QVERIFY2(t.db()->fazerBackupManual(QStringLiteral("dia"), &caminho, &erro), qPrintable(erro));
        feitos << caminho;
    }
    // The modification times decide the order, not the names: the first one is the newest.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    const QList<int> minutos{30, 10, 20};
    for (int i = 0; i < 3; ++i) {
        QFile f(feitos.at(i));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(base.addSecs(minutos.at(i) * 60), QFileDevice::FileModificationTime));
    }
    QVERIFY(escreverFicheiro(t.pasta() + QStringLiteral("/backups/notas.txt"), "não é um backup"));
    QDir(t.pasta()).mkpath(QStringLiteral("backups/pasta.sqlite"));
    QString copia;
    QString erro;
    QVERIFY(t.db()->copiaSegurancaTrocaLoja(&copia, &erro));

    const QVariantList lista = t.db()->listarBackupsQml();
    QCOMPARE(lista.size(), 3);
    const QList<int> ordem{0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        const QVariantMap e = lista.at(i).toMap();
        const QFileInfo esperado(feitos.at(ordem.at(i)));
        QCOMPARE(e.value(QStringLiteral("nome")).toString(), esperado.fileName());
        QCOMPARE(e.value(QStringLiteral("caminho")).toString(), esperado.absoluteFilePath());
        QCOMPARE(e.value(QStringLiteral("dataHora")).toString(),
                 base.addSecs(minutos.at(ordem.at(i)) * 60).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }
}

void TstBackups::listaSemPastaNaoACria()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.db()->listarBackupsQml().isEmpty());
    QVERIFY(!QFileInfo::exists(t.pasta() + QStringLiteral("/backups")));
    DatabaseManager semBase;
    QVERIFY(semBase.listarBackupsQml().isEmpty());
}

void TstBackups::reposicaoPoeOBackupEBloqueiaASincronizacao()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    const QString backup = backupAntesDeDepois(t);
    QVERIFY(!backup.isEmpty());
    // A backup kept on a write-protected medium still gives a store that can be written.
    QVERIFY(QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::ReadUser));

    fixarRelogio(t.db(), MOMENTO.addSecs(1));
    const QVariantMap r = t.db()->reporBackupQml(backup);
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), QString());

    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'Antes'")).toInt(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'Depois'")).toInt(), 0);
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("1"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("backup"));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO zonas (nome) VALUES ('Esplanada')")));
    // The replaced database stays in its safety copy; the backup itself is untouched.
    QVERIFY(ficheiroTemLinha(t.caminho() + QStringLiteral(".bak_20260301_231001"),
                             QStringLiteral("SELECT 1 FROM artigos WHERE designacao = 'Depois'")));
    // No temporary copy is left beside the store.
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*parcial*")}, QDir::Files), QStringList());
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstBackups::reposicaoFalhadaDeixaABaseAnterior_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("chaveErro");
    QTest::newRow("ficheiro inexistente") << QStringLiteral("inexistente") << QStringLiteral("erro.backup_nao_encontrado");
    QTest::newRow("não é base de dados") << QStringLiteral("texto") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("base sem tabelas") << QStringLiteral("vazia") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("bloqueio não se grava") << QStringLiteral("recusa") << QStringLiteral("erro.backup_invalido");
}

void TstBackups::reposicaoFalhadaDeixaABaseAnterior()
{
    QFETCH(QString, caso);
    QFETCH(QString, chaveErro);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QString escolhido = t.pasta() + QStringLiteral("/escolhido.sqlite");
    if (caso == QLatin1String("texto")) {
        QVERIFY(escreverFicheiro(escolhido, QByteArray("isto não é uma base de dados\n").repeated(200)));
    } else if (caso == QLatin1String("vazia")) {
        QVERIFY(escreverFicheiro(escolhido, QByteArray()));
    } else if (caso == QLatin1String("recusa")) {
        // A database of this program that opens and passes the check, but whose
        // configuration refuses every write: the blocked state cannot be stored in it.
        QString erro;
        QVERIFY(t.db()->fazerBackupManual(QStringLiteral("recusa"), &escolhido, &erro));
        QVERIFY(executarNoFicheiro(escolhido, QStringLiteral("CREATE TRIGGER recusa_ins BEFORE INSERT ON config "
                                                             "BEGIN SELECT RAISE(ABORT, 'só leitura'); END")));
        QVERIFY(executarNoFicheiro(escolhido, QStringLiteral("CREATE TRIGGER recusa_upd BEFORE UPDATE ON config "
                                                             "BEGIN SELECT RAISE(ABORT, 'só leitura'); END")));
    }
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Em uso')")));
    QVERIFY(t.db()->configSet(QStringLiteral("setup_concluido"), QStringLiteral("1")));
    const QMap<QString, QString> configAntes = configuracao(t);

    fixarRelogio(t.db(), MOMENTO.addSecs(5));
    QString erro;
    QVERIFY(!t.db()->reporBackup(escolhido, &erro));
    QCOMPARE(erro, I18n::t(chaveErro, {{QStringLiteral("caminho"), escolhido}}));

    // The previous database is the live one, open and writable.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'Em uso'")).toInt(), 1);
    QCOMPARE(configuracao(t), configAntes);
    QVERIFY(t.db()->configSet(QStringLiteral("depois_da_falha"), QStringLiteral("1")));
    // No temporary copy is left beside the store.
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*parcial*")}, QDir::Files), QStringList());
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

// A program dies right after the restored file has taken the live one's place (the first
// moment it is open again): the store it leaves is the restored one, with the sync already
// blocked, so the till can never push its old numbers again.
void TstBackups::reposicaoInterrompidaDepoisDaTrocaFicaBloqueada()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    const QString backup = backupAntesDeDepois(t);
    QVERIFY(!backup.isEmpty());
    t.db()->fechar();

    SegundoPrograma repositor(QStringLiteral("repor"), t.caminho(), {{QStringLiteral("POS_SEGUNDO_BACKUP"), backup}});
    repositor.iniciar();
    QVERIFY2(repositor.esperarFim() == 0, qPrintable(repositor.erros()));

    QVERIFY(ficheiroTemLinha(t.caminho(), QStringLiteral("SELECT 1 FROM artigos WHERE designacao = 'Antes'")));
    QVERIFY(!ficheiroTemLinha(t.caminho(), QStringLiteral("SELECT 1 FROM artigos WHERE designacao = 'Depois'")));
    QVERIFY(ficheiroTemLinha(t.caminho(), QStringLiteral("SELECT 1 FROM config WHERE chave = 'sync_bloqueado' "
                                                         "AND valor = '1'")));
    QVERIFY(ficheiroTemLinha(t.caminho(), QStringLiteral("SELECT 1 FROM config WHERE chave = 'sync_bloqueado_motivo' "
                                                         "AND valor = 'backup'")));
}

// A program that opens the store while another one replaces the file waits for the
// replacement and then works on the new file, never on the one replaced.
void TstBackups::programaQueAbreDuranteATrocaFicaComABaseNova()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.db()->configSet(QStringLiteral("teste_marca"), QStringLiteral("substituída")));
    QString novo;
    QString erro;
    QVERIFY2(t.db()->fazerBackupManual(QStringLiteral("novo"), &novo, &erro), qPrintable(erro));
    QVERIFY(executarNoFicheiro(novo, QStringLiteral("UPDATE config SET valor = 'nova' WHERE chave = 'teste_marca'")));
    t.db()->fechar();

    {
        // The store held as a restore holds it while it replaces the file.
        QSqlDatabase dono = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dono"));
        dono.setDatabaseName(t.caminho());
        QVERIFY(dono.open());
        QSqlQuery q(dono);
        QVERIFY(q.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
        q.finish();
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("COMMIT")));

        SegundoPrograma leitor(QStringLiteral("abrir"), t.caminho());
        QVERIFY2(leitor.iniciar(), qPrintable(leitor.erros()));
        // It has opened the file and waits for the lock.
        QTest::qWait(700);
        QFile::remove(t.caminho() + QStringLiteral("-journal"));
        QVERIFY(QFile::rename(novo, t.pasta() + QStringLiteral("/nova.sqlite")));
        QVERIFY(QFile::remove(t.caminho()));
        QVERIFY(QFile::rename(t.pasta() + QStringLiteral("/nova.sqlite"), t.caminho()));
        q.finish();
        dono.close();
        QCOMPARE(leitor.proximaLinha(), QStringLiteral("nova"));
        QCOMPARE(leitor.esperarFim(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dono"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstBackups teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_backups.moc"
