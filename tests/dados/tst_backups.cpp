// Named backups of the database file, their list and their restore.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/textovalido.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/manutencaoteste.h"
#include "support/paginaslidas.h"
#include "support/segundoprograma.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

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
    void copiaEmPassosComEscritasPeloMeio_data();
    void copiaEmPassosComEscritasPeloMeio();
    void copiaTerminaComOutroProgramaAVender_data();
    void copiaTerminaComOutroProgramaAVender();
    void copiaInterrompidaNuncaListadaERemovidaNoArranque_data();
    void copiaInterrompidaNuncaListadaERemovidaNoArranque();
    void listaSoDaPastaDosBackupsMaisRecentePrimeiro();
    void listaSemPastaNaoACria();
    void reposicaoPoeOBackupEBloqueiaASincronizacao();
    void reposicaoFalhadaDeixaABaseAnterior_data();
    void reposicaoFalhadaDeixaABaseAnterior();
    void reposicaoComOWalAoLado_data();
    void reposicaoComOWalAoLado();
    void reposicaoSemCopiaDeSegurancaNadaMuda();
    void reposicaoInterrompidaDepoisDaTrocaFicaBloqueada();
    void programaQueAbreDuranteATrocaFicaComABaseNova();
    void caminhosDeReposicaoDeFora_data();
    void caminhosDeReposicaoDeFora();
    void arranqueSoRemoveCopiasDaSuaForma_data();
    void arranqueSoRemoveCopiasDaSuaForma();
    void lojaComNomeDeCopiaNuncaSeApaga_data();
    void lojaComNomeDeCopiaNuncaSeApaga();
};

void TstBackups::nomeDoBackup_data()
{
    // The file's name as made, or empty when the backup is refused with a message.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("ficheiro");
    QTest::newRow("barra e espaços") << QStringLiteral("  caixa 1/3 ") << QStringLiteral("caixa_13_20260301_231000.sqlite");
    QTest::newRow("acentos") << QStringLiteral("Fecho de Março") << QStringLiteral("Fecho_de_Maro_20260301_231000.sqlite");
    QTest::newRow("vazio") << QString() << QStringLiteral("backup_20260301_231000.sqlite");
    QTest::newRow("só pontuação") << QStringLiteral("../..") << QStringLiteral("backup_20260301_231000.sqlite");
    // Names from outside (a script): mended and cleaned, never taking the program down.
    const QString fim = QStringLiteral("_20260301_231000.sqlite");
    QTest::newRow("surrogate alto sozinho") << QStringLiteral("fecho") + QChar(0xD800) << QStringLiteral("fecho") + fim;
    QTest::newRow("surrogate baixo sozinho") << QChar(0xDC00) + QStringLiteral("fecho") << QStringLiteral("fecho") + fim;
    QTest::newRow("par invertido") << QStringLiteral("a") + QChar(0xDE00) + QChar(0xD83D) + QStringLiteral("b")
                                   << QStringLiteral("ab") + fim;
    QTest::newRow("emoji inteiro") << QStringLiteral("fecho 😀") << QStringLiteral("fecho_") + fim;
    QTest::newRow("só surrogates") << QString(QChar(0xD800)) + QChar(0xD800) << QStringLiteral("backup") + fim;
    QTest::newRow("nulo e controlo") << QStringLiteral("a") + QChar(0) + QStringLiteral("b\n\t") << QStringLiteral("ab") + fim;
    QTest::newRow("caminho") << QStringLiteral("../../etc/passwd") << QStringLiteral("etcpasswd") + fim;
    QTest::newRow("barras do windows") << QStringLiteral("C:\\x\\y") << QStringLiteral("Cxy") + fim;
    QTest::newRow("longo demais") << QString(400, QLatin1Char('a')) << QString();
}

void TstBackups::nomeDoBackup()
{
    QFETCH(QString, nome);
    QFETCH(QString, ficheiro);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    const QVariantMap r = t.db()->fazerBackupManualQml(nome);
    const QString pasta = t.pasta() + QStringLiteral("/backups");
    if (ficheiro.isEmpty()) {
        QVERIFY(!r.value(QStringLiteral("ok")).toBool());
        QVERIFY(!r.value(QStringLiteral("erro")).toString().isEmpty());
        QCOMPARE(ficheiros(pasta), QStringList());
        return;
    }
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), QString());
    QCOMPARE(ficheiros(pasta), QStringList{ficheiro});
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

void TstBackups::copiaEmPassosComEscritasPeloMeio_data()
{
    QTest::addColumn<QString>("escrita");
    QTest::newRow("sem escritas") << QString();
    QTest::newRow("deste programa") << QStringLiteral("este");
    QTest::newRow("doutro programa") << QStringLiteral("outro");
}

// A backup is copied by SQLite from the program's connection a batch of pages at a time,
// and says how far it has come after every batch, up to every page of the store. A row
// written between two batches, through this program's connection or by another program,
// is in the copy, and the copy is whole: never half of one state and half of another.
void TstBackups::copiaEmPassosComEscritasPeloMeio()
{
    QFETCH(QString, escrita);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    if (!PaginasLidas(t.db()->baseDados()).disponivel())
        QSKIP("the SQLite driver does not share its library");
    QVERIFY(engordar(t));
    const int paginas = t.valor(QStringLiteral("PRAGMA page_count")).toInt();

    QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro_programa"));
    outro.setDatabaseName(t.caminho());
    QVERIFY(outro.open());
    QList<QPair<qint64, qint64>> passos;
    bool escrito = false;
    t.db()->definirProgressoCopias([&](qint64 feitas, qint64 total) {
        passos.append({feitas, total});
        if (escrita.isEmpty() || passos.size() != 1)
            return;
        QSqlQuery q(escrita == QLatin1String("este") ? t.db()->baseDados() : outro);
        escrito = q.exec(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('A meio da cópia')"));
    });
    QString backup;
    QString erro;
    const bool feito = t.db()->fazerBackupManual(QStringLiteral("passos"), &backup, &erro);
    t.db()->definirProgressoCopias({});
    outro.close();
    outro = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro_programa"));
    QVERIFY2(feito, qPrintable(erro));
    QCOMPARE(escrito, !escrita.isEmpty());

    // Forty megabytes take several batches; the last one has every page of the store.
    QVERIFY2(passos.size() >= 3, qPrintable(QString::number(passos.size())));
    QCOMPARE(passos.last().first, passos.last().second);
    QVERIFY(passos.last().second >= paginas);
    QVERIFY(noFicheiro(backup, [&](QSqlQuery &q) {
        return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == QLatin1String("ok")
               && q.exec(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'A meio da cópia'")) && q.next()
               && q.value(0).toInt() == (escrita.isEmpty() ? 0 : 1)
               && q.exec(QStringLiteral("SELECT COUNT(*) FROM lastro")) && q.next() && q.value(0).toInt() == 40;
    }));
}

void TstBackups::copiaTerminaComOutroProgramaAVender_data()
{
    QTest::addColumn<bool>("aCadaPasso");
    QTest::newRow("uma venda entre cada dois passos") << true;
    QTest::newRow("vendas sem parar") << false;
}

// Another program sells while a backup is copied, and each of its sales makes SQLite start
// the copy again from the first page. The copy still ends, within a bound of steps that its
// size sets and not how often the other program sells (after a few such restarts the rest
// goes in one step), holds every sale acknowledged before it began, and is one whole state
// of the store.
void TstBackups::copiaTerminaComOutroProgramaAVender()
{
    QFETCH(bool, aCadaPasso);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    if (!PaginasLidas(t.db()->baseDados()).disponivel())
        QSKIP("the SQLite driver does not share its library");
    QVERIFY(prontaParaVender(t));
    QVERIFY(engordar(t));

    // The steps of the same copy with nobody writing.
    int passos = 0;
    t.db()->definirProgressoCopias([&](qint64, qint64) { ++passos; });
    QString backup;
    QString erro;
    QVERIFY2(t.db()->fazerBackupManual(QStringLiteral("sozinha"), &backup, &erro), qPrintable(erro));
    const int passosSozinha = passos;
    QVERIFY2(passosSozinha >= 3, qPrintable(QString::number(passosSozinha)));
    // At worst every restart comes at the last step, and the one step after them.
    const int limite = 3 * passosSozinha + 1;

    SegundoPrograma outro(aCadaPasso ? QStringLiteral("aberto") : QStringLiteral("vendedor"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_ARTIGO"), QStringLiteral("1")},
                           {QStringLiteral("POS_SEGUNDO_N"), QStringLiteral("1000000")}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    if (aCadaPasso) {
        const QString venda = outro.pedir("vender");
        QVERIFY2(venda.startsWith(QLatin1String("ok ")), qPrintable(venda));
    } else {
        outro.enviar("vai");
        QTRY_VERIFY_WITH_TIMEOUT(contar(t, QStringLiteral("docs")) >= 3, 30000);
    }
    const int vendasAntes = contar(t, QStringLiteral("docs"));
    passos = 0;
    bool parado = false;
    t.db()->definirProgressoCopias([&](qint64, qint64) {
        ++passos;
        // Past the bound the other program stops, so that a copy that would never end
        // fails here instead of hanging.
        if (passos > limite && !parado) {
            parado = true;
            if (!aCadaPasso)
                outro.matar();
        }
        if (aCadaPasso && !parado)
            outro.pedir("vender");
    });
    const bool feito = t.db()->fazerBackupManual(QStringLiteral("ocupada"), &backup, &erro);
    t.db()->definirProgressoCopias({});
    if (aCadaPasso)
        QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    else
        outro.matar();
    QVERIFY2(feito, qPrintable(erro));
    QVERIFY2(passos <= limite, qPrintable(QStringLiteral("%1 passos, %2 sem ninguém a vender").arg(passos).arg(passosSozinha)));
    const int vendasDepois = contar(t, QStringLiteral("docs"));
    QVERIFY(vendasDepois > vendasAntes);
    int vendasNaCopia = -1;
    QVERIFY(noFicheiro(backup, [&](QSqlQuery &q) {
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
            return false;
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM docs")) || !q.next())
            return false;
        vendasNaCopia = q.value(0).toInt();
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM lastro")) && q.next() && q.value(0).toInt() == 40;
    }));
    QVERIFY2(vendasNaCopia >= vendasAntes && vendasNaCopia <= vendasDepois,
             qPrintable(QStringLiteral("%1 na cópia, %2 antes, %3 depois").arg(vendasNaCopia).arg(vendasAntes).arg(vendasDepois)));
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

namespace {

// Swaps text `de` for `para` in the stored definition of the table or index `objeto` of the
// database file, leaving its rows and index entries as they are.
bool trocarDefinicao(const QString &ficheiro, const char *objeto, const char *de, const char *para)
{
    return noFicheiro(ficheiro, [&](QSqlQuery &q) {
        return q.exec(QStringLiteral("PRAGMA writable_schema = ON"))
               && q.exec(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, '%1', '%2') WHERE name = '%3'")
                             .arg(QLatin1String(de), QLatin1String(para), QLatin1String(objeto)))
               && q.numRowsAffected() == 1;
    });
}

} // namespace

void TstBackups::reposicaoFalhadaDeixaABaseAnterior_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("chaveErro");
    QTest::newRow("ficheiro inexistente") << QStringLiteral("inexistente") << QStringLiteral("erro.backup_nao_encontrado");
    QTest::newRow("não é base de dados") << QStringLiteral("texto") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("primeiros 4 KB escritos por cima") << QStringLiteral("cabecalho") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("base sem tabelas") << QStringLiteral("vazia") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("bloqueio não se grava") << QStringLiteral("recusa") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("índice da numeração em desacordo") << QStringLiteral("indice") << QStringLiteral("erro.backup_invalido");
    // Faults of small tables and of the file as a whole, beside those of the largest table.
    QTest::newRow("zona sem nome") << QStringLiteral("nulo") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("sessão de caixa fora da regra") << QStringLiteral("regra") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("página de uma tabela danificada") << QStringLiteral("pagina") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("página que nenhuma tabela usa") << QStringLiteral("sobra") << QStringLiteral("erro.backup_invalido");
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
    } else if (caso == QLatin1String("cabecalho")) {
        QString erro;
        QVERIFY(t.db()->fazerBackupManual(QStringLiteral("cabecalho"), &escolhido, &erro));
        QFile f(escolhido);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(QByteArray(4096, 'x')), qint64(4096));
        f.close();
    } else if (caso == QLatin1String("recusa")) {
        // A database of this program that opens and passes the check, but whose
        // configuration refuses every write: the blocked state cannot be stored in it.
        QString erro;
        QVERIFY(t.db()->fazerBackupManual(QStringLiteral("recusa"), &escolhido, &erro));
        QVERIFY(executarNoFicheiro(escolhido, QStringLiteral("CREATE TRIGGER recusa_ins BEFORE INSERT ON config "
                                                             "BEGIN SELECT RAISE(ABORT, 'só leitura'); END")));
        QVERIFY(executarNoFicheiro(escolhido, QStringLiteral("CREATE TRIGGER recusa_upd BEFORE UPDATE ON config "
                                                             "BEGIN SELECT RAISE(ABORT, 'só leitura'); END")));
    } else if (caso == QLatin1String("indice")) {
        // A backup whose numbering index misses a document's number: the quick check
        // passes, the series' last number read through the index is 2 while the table
        // holds 3, and the till would issue 3 again. The index is left behind by hand, its
        // definition swapped while the number changes.
        QString erro;
        QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) "
                                     "VALUES (1, 1, '2026-03-01', '12:00:00', 'A', 'FS'), "
                                     "(1, 2, '2026-03-01', '12:01:00', 'A', 'FS')")));
        QVERIFY(t.db()->fazerBackupManual(QStringLiteral("indice"), &escolhido, &erro));
        QVERIFY(trocarDefinicao(escolhido, "idx_docs_serie", "numero)", "h_doc)"));
        QVERIFY(executarNoFicheiro(escolhido, QStringLiteral("UPDATE docs SET numero = 3 WHERE numero = 2")));
        QVERIFY(trocarDefinicao(escolhido, "idx_docs_serie", "h_doc)", "numero)"));
        QVERIFY(noFicheiro(escolhido, [](QSqlQuery &q) {
            return q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() && q.value(0).toString() == QLatin1String("ok")
                   && q.exec(QStringLiteral("SELECT MAX(numero) FROM docs INDEXED BY idx_docs_serie "
                                            "WHERE doc_serie = 'A' AND tipo_doc = 1 AND posto = 1"))
                   && q.next() && q.value(0).toInt() == 2;
        }));
    } else if (caso == QLatin1String("nulo")) {
        // A zone without a name, in a column that requires one: written while the
        // definition allowed it.
        QString erro;
        QVERIFY(t.db()->fazerBackupManual(QStringLiteral("nulo"), &escolhido, &erro));
        QVERIFY(trocarDefinicao(escolhido, "zonas", "VARCHAR(80) NOT NULL", "VARCHAR(80)"));
        QVERIFY(executarNoFicheiro(escolhido, QStringLiteral("INSERT INTO zonas (nome) VALUES (NULL)")));
        QVERIFY(trocarDefinicao(escolhido, "zonas", "VARCHAR(80)", "VARCHAR(80) NOT NULL"));
    } else if (caso == QLatin1String("regra")) {
        // A cash session in a state its table's CHECK rule refuses.
        QString erro;
        QVERIFY(t.db()->fazerBackupManual(QStringLiteral("regra"), &escolhido, &erro));
        QVERIFY(noFicheiro(escolhido, [](QSqlQuery &q) {
            return q.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"))
                   && q.exec(QStringLiteral("INSERT INTO caixa_sessao (estado) VALUES ('perdida')"));
        }));
    } else if (caso == QLatin1String("pagina") || caso == QLatin1String("sobra")) {
        QString erro;
        QVERIFY(t.sql(QStringLiteral("INSERT INTO zonas (nome) VALUES ('Sala')")));
        QVERIFY(t.db()->fazerBackupManual(caso, &escolhido, &erro));
        qint64 raiz = 0;
        qint64 pagina = 0;
        QVERIFY(noFicheiro(escolhido, [&](QSqlQuery &q) {
            if (!q.exec(QStringLiteral("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                                       "WHERE name = 'zonas'"))
                || !q.next())
                return false;
            raiz = q.value(0).toLongLong();
            pagina = q.value(1).toLongLong();
            return raiz > 1 && pagina > 0;
        }));
        QFile f(escolhido);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (caso == QLatin1String("pagina")) {
            // The zones' page no longer reads as a page of a table.
            QVERIFY(f.seek((raiz - 1) * pagina));
            QCOMPARE(f.write(QByteArray(16, char(0xff))), qint64(16));
        } else {
            // One page more, counted in the header, that no table, index or free list holds.
            QVERIFY(f.seek(28));
            QByteArray n = f.read(4);
            const quint32 paginas = (quint8(n[0]) << 24 | quint8(n[1]) << 16 | quint8(n[2]) << 8 | quint8(n[3])) + 1;
            for (int i = 0; i < 4; ++i)
                n[i] = char(paginas >> (24 - 8 * i));
            QVERIFY(f.seek(28));
            QCOMPARE(f.write(n), qint64(4));
            QCOMPARE(f.size(), (paginas - 1) * pagina);
            QVERIFY(f.resize(paginas * pagina));
        }
        f.close();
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
    // Nothing changed, and nothing is left beside the store: neither a temporary copy nor
    // the safety copy of the store as it still is.
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*parcial*"), QStringLiteral("*.bak_*")}, QDir::Files),
             QStringList());
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstBackups::reposicaoComOWalAoLado_data()
{
    // Documents the other program writes, then whether it moves them into the file, then
    // documents it writes after that (kept only in its WAL).
    QTest::addColumn<int>("noFicheiro");
    QTest::addColumn<int>("soNoWal");
    QTest::newRow("as últimas vendas só no WAL") << 20 << 10;
    QTest::newRow("nada passado ao ficheiro") << 0 << 30;
    QTest::newRow("WAL vazio") << 30 << 0;
}

// A backup folder copied from a running store holds the file and its WAL, with the last
// sales only in the WAL. The restore puts back all that SQLite reads there (the WAL's
// sales included), and the backup's files are only read: not a byte of them changes, and
// nothing appears beside them.
void TstBackups::reposicaoComOWalAoLado()
{
    QFETCH(int, noFicheiro);
    QFETCH(int, soNoWal);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Em uso')")));

    // Another store, open in another program that writes its documents.
    const QString origem = t.pasta() + QStringLiteral("/outra/loja.sqlite");
    QVERIFY(QDir().mkpath(QFileInfo(origem).absolutePath()));
    SegundoPrograma outro(QStringLiteral("aberto"), origem);
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    const auto escrever = [&](int de, int n) {
        for (int i = de; i < de + n; ++i) {
            const QString r = outro.pedir(QStringLiteral("sql INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, "
                                                         "doc_type) VALUES (1, %1, '2026-03-01', '12:00:00', 'A', 'FS')")
                                              .arg(i + 1)
                                              .toUtf8());
            if (r != QLatin1String("ok"))
                return false;
        }
        return true;
    };
    QVERIFY(escrever(0, noFicheiro));
    if (noFicheiro > 0)
        QCOMPARE(outro.pedir("sql PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("ok"));
    QVERIFY(escrever(noFicheiro, soNoWal));

    // The folder copied while that program runs.
    const QString backup = t.pasta() + QStringLiteral("/backups/pasta.sqlite");
    QVERIFY(QDir().mkpath(QFileInfo(backup).absolutePath()));
    QVERIFY(QFile::copy(origem, backup));
    QVERIFY(QFile::copy(origem + QStringLiteral("-wal"), backup + QStringLiteral("-wal")));
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    const QByteArray ficheiroAntes = lerFicheiro(backup);
    const QByteArray walAntes = lerFicheiro(backup + QStringLiteral("-wal"));
    QCOMPARE(walAntes.isEmpty(), soNoWal == 0);

    const QVariantMap r = t.db()->reporBackupQml(backup);
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(contar(t, QStringLiteral("docs")), noFicheiro + soNoWal);
    QCOMPARE(t.valor(QStringLiteral("SELECT MAX(numero) FROM docs")).toInt(), noFicheiro + soNoWal);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'Em uso'")).toInt(), 0);
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("1"));

    QVERIFY(lerFicheiro(backup) == ficheiroAntes);
    QVERIFY(lerFicheiro(backup + QStringLiteral("-wal")) == walAntes);
    QCOMPARE(ficheiros(QFileInfo(backup).absolutePath()),
             (QStringList{QStringLiteral("pasta.sqlite"), QStringLiteral("pasta.sqlite-wal")}));
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*parcial*")}, QDir::Files), QStringList());
}

// A sound backup is checked while the live store is kept in its safety copy: when the
// live store cannot be kept (gone bad), the restore says so and changes nothing, and no
// copy of either is left.
void TstBackups::reposicaoSemCopiaDeSegurancaNadaMuda()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    const QString backup = backupAntesDeDepois(t);
    QVERIFY(!backup.isEmpty());
    QVERIFY(danificarLoja(t));
    const QMap<QString, QString> configAntes = configuracao(t);

    fixarRelogio(t.db(), MOMENTO.addSecs(1));
    QString erro;
    QVERIFY(!t.db()->reporBackup(backup, &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.copia_invalida"),
                           {{QStringLiteral("caminho"), t.caminho() + QStringLiteral(".bak_20260301_231001")},
                            {QStringLiteral("erro"), QStringLiteral("NULL value in notas.texto")}}));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'Depois'")).toInt(), 1);
    QCOMPARE(configuracao(t), configAntes);
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*.bak_*"), QStringLiteral("*parcial*")}, QDir::Files),
             QStringList());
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

void TstBackups::caminhosDeReposicaoDeFora_data()
{
    // The path, relative to the data folder unless it begins with "/"; the key of the
    // message the restore must give.
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("chave");
    const QString naoEncontrado = QStringLiteral("erro.backup_nao_encontrado");
    const QString invalido = QStringLiteral("erro.backup_invalido");
    QTest::newRow("surrogate sozinho") << QStringLiteral("backups/fecho") + QChar(0xD800) + QStringLiteral(".sqlite")
                                       << naoEncontrado;
    QTest::newRow("vazio") << QString() << QStringLiteral("erro.backup_nao_encontrado");
    QTest::newRow("pasta") << QStringLiteral("backups") << naoEncontrado;
    QTest::newRow("nulo") << QStringLiteral("loja") + QChar(0) + QStringLiteral(".sqlite") << naoEncontrado;
    QTest::newRow("longo demais") << QString(5000, QLatin1Char('b')) << naoEncontrado;
    QTest::newRow("a própria loja") << QStringLiteral("loja.sqlite") << invalido;
    QTest::newRow("a própria loja por outro caminho") << QStringLiteral("backups/../loja.sqlite") << invalido;
    QTest::newRow("o wal da loja") << QStringLiteral("loja.sqlite-wal") << invalido;
    QTest::newRow("texto") << QStringLiteral("notas.txt") << invalido;
}

// A restore path from outside never takes the program down nor touches the live store: the
// restore refuses with a message, and the store stays as it was, open and writable.
void TstBackups::caminhosDeReposicaoDeFora()
{
    QFETCH(QString, caminho);
    QFETCH(QString, chave);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(QDir(t.pasta()).mkpath(QStringLiteral("backups")));
    QVERIFY(escreverFicheiro(t.pasta() + QStringLiteral("/notas.txt"), QByteArray("nada").repeated(500)));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Em uso')")));
    const QString escolhido = caminho.isEmpty() || caminho.startsWith(QLatin1Char('/')) ? caminho
                                                                                          : t.pasta() + QLatin1Char('/') + caminho;
    const QVariantMap r = t.db()->reporBackupQml(escolhido);
    QVERIFY(!r.value(QStringLiteral("ok")).toBool());
    const QString erro = r.value(QStringLiteral("erro")).toString();
    QCOMPARE(erro, I18n::t(chave, {{QStringLiteral("caminho"), textoValido(escolhido)}}));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'Em uso'")).toInt(), 1);
    QVERIFY(t.sql(QStringLiteral("INSERT INTO zonas (nome) VALUES ('Depois')")));
    QVERIFY(!t.db()->configBool(QStringLiteral("sync_bloqueado")));
}

void TstBackups::arranqueSoRemoveCopiasDaSuaForma_data()
{
    // Files made in the data folder before the next start, and those of them that start
    // must leave; every other one must be gone. "*" marks a lock file held by a running
    // program.
    QTest::addColumn<QStringList>("feitos");
    QTest::addColumn<QStringList>("ficam");
    const QString copia = QStringLiteral("backups/fecho_20260301_231000.sqlite.0123456789ab.parcial");
    QTest::newRow("cópia interrompida com companheiros")
        << QStringList{copia, copia + QStringLiteral("-journal"), copia + QStringLiteral(".lock")} << QStringList{};
    QTest::newRow("cópia cuja trava está viva")
        << QStringList{copia, copia + QStringLiteral(".lock*")} << QStringList{copia, copia + QStringLiteral(".lock")};
    QTest::newRow("cópia sem trava") << QStringList{copia} << QStringList{copia};
    // Names that only look like a copy, or a lock alone: every file stays.
    auto ficamTodos = [](const char *linha, const QStringList &feitos) { QTest::newRow(linha) << feitos << feitos; };
    ficamTodos("maiúsculas", {QStringLiteral("backups/Fecho01.PARCIAL.sqlite"), QStringLiteral("backups/Fecho01")});
    ficamTodos("relatório", {QStringLiteral("Relatorio.Parcial.pdf"), QStringLiteral("Relator")});
    ficamTodos("sem marca", {QStringLiteral("caixa.parcial"), QStringLiteral("caixa.parcial.lock")});
    ficamTodos("marca em maiúsculas", {QStringLiteral("x.0123456789AB.parcial"), QStringLiteral("x.0123456789AB.parcial.lock")});
    ficamTodos("marca curta", {QStringLiteral("x.0123456789a.parcial"), QStringLiteral("x.0123456789a.parcial.lock")});
    ficamTodos("sufixo depois",
               {QStringLiteral("x.0123456789ab.parcial.sqlite"), QStringLiteral("x.0123456789ab.parcial.sqlite.lock")});
}

// The next start removes what a killed copy left, and nothing that only looks like it.
void TstBackups::arranqueSoRemoveCopiasDaSuaForma()
{
    QFETCH(QStringList, feitos);
    QFETCH(QStringList, ficam);
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(QDir(t.pasta()).mkpath(QStringLiteral("backups")));
    std::unique_ptr<SegundoPrograma> dono;
    QStringList todos;
    for (QString f : feitos) {
        if (f.endsWith(QLatin1Char('*'))) {
            f.chop(1);
            // The maker's lock: the program holds "<its path>.lock".
            QString feito = t.pasta() + QLatin1Char('/') + f;
            feito.chop(5);
            dono = std::make_unique<SegundoPrograma>(QStringLiteral("trava_vazia"), feito);
            QVERIFY2(dono->iniciar(), qPrintable(dono->erros()));
        } else {
            QVERIFY(escreverFicheiro(t.pasta() + QLatin1Char('/') + f, "x"));
        }
        todos << f;
    }
    DatabaseManager seguinte;
    QVERIFY(seguinte.ligarSqlite(t.caminho()));
    for (const QString &f : std::as_const(todos))
        QVERIFY2(QFile::exists(t.pasta() + QLatin1Char('/') + f) == ficam.contains(f), qPrintable(f));
    if (dono)
        QVERIFY(dono->terminar());
}

void TstBackups::lojaComNomeDeCopiaNuncaSeApaga_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("caixa.parcial") << QStringLiteral("caixa.parcial");
    QTest::newRow("forma de cópia, trava deixada") << QStringLiteral("caixa.0123456789ab.parcial");
}

// A store whose file name looks like a copy (even with a lock file beside it) is opened,
// never removed, at every start.
void TstBackups::lojaComNomeDeCopiaNuncaSeApaga()
{
    QFETCH(QString, nome);
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString caminho = pasta.filePath(nome);
    QVERIFY(escreverFicheiro(caminho + QStringLiteral(".lock"), QByteArray()));
    for (int abertura = 0; abertura < 2; ++abertura) {
        DatabaseManager db;
        QVERIFY2(db.ligarSqlite(caminho), qPrintable(db.ultimoErro()));
        QVERIFY(db.configSet(QStringLiteral("marca_%1").arg(abertura), QStringLiteral("1")));
        QVERIFY(db.configBool(QStringLiteral("marca_0")));
    }
    QVERIFY(QFile::exists(caminho));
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
