// Named backups of the database file, their list and their restore.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/manutencaoteste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

namespace {

// Pinned clock for the tests. Backup names carry it to the second, so this value gives the suffix
// _20260301_231000, and one second more gives 231001.
const QDateTime MOMENTO(QDate(2026, 3, 1), QTime(23, 10, 0));

// Opening with WriteOnly truncates a file that is already there. A short write counts as failure,
// and empty data succeeds with a zero-byte file because 0 == 0.
bool escrever(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

// Runs a statement on a database file through a connection of its own.
bool executarNoFicheiro(const QString &caminho, const QString &sql)
{
    return noFicheiro(caminho, [&](QSqlQuery &q) { return q.exec(sql); });
}

} // namespace

// Makes, lists and restores backups through DatabaseManager and checks both the returned values
// and the files left on disk. The test bodies build their own BdTeste, so no database state passes
// between them and they do not depend on running order. Qt Test finds the private slots by itself,
// and a slot ending in _data fills the table for the slot of the same name. The clock is pinned
// wherever a time-stamped name is compared.
class TstBackups : public QObject
{
    Q_OBJECT

private slots:
    void nomeDoBackup_data();
    void nomeDoBackup();
    void mesmoNomeNoMesmoSegundoRecusado();
    void listaSoDaPastaDosBackupsMaisRecentePrimeiro();
    void listaSemPastaNaoACria();
    void reposicaoPoeOBackupEBloqueiaASincronizacao();
    void reposicaoFalhadaDeixaABaseAnterior_data();
    void reposicaoFalhadaDeixaABaseAnterior();
};

void TstBackups::nomeDoBackup_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("ficheiro");
    // Outer spaces are trimmed, the inner one becomes an underscore and the slash is dropped: "
    // caixa 1/3 " ends as caixa_13.
    QTest::newRow("barra e espaços") << QStringLiteral("  caixa 1/3 ") << QStringLiteral("caixa_13_20260301_231000.sqlite");
    // The accented letter is dropped, not replaced by a plain one, so "Março" becomes "Maro".
    QTest::newRow("acentos") << QStringLiteral("Fecho de Março") << QStringLiteral("Fecho_de_Maro_20260301_231000.sqlite");
    QTest::newRow("vazio") << QString() << QStringLiteral("backup_20260301_231000.sqlite");
    // Dots and slashes are all removed, which leaves nothing, so the name falls back to "backup"
    // just as for the empty text. The file therefore stays inside the backups folder.
    QTest::newRow("só pontuação") << QStringLiteral("../..") << QStringLiteral("backup_20260301_231000.sqlite");
}

void TstBackups::nomeDoBackup()
{
    QFETCH(QString, nome);
    QFETCH(QString, ficheiro);
    BdTeste t;
    QVERIFY(t.ok());
    // Has to come before the backup, because the expected file name contains this time.
    fixarRelogio(t.db(), MOMENTO);
    const QVariantMap r = t.db()->fazerBackupManualQml(nome);
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), QString());
    const QString caminho = r.value(QStringLiteral("caminho")).toString();
    // Compares the whole path, so a correct name in the wrong folder fails too.
    QCOMPARE(caminho, t.pasta() + QStringLiteral("/backups/") + ficheiro);
    // Opens the copy and looks for a known user: a file with the right name but without the data
    // would not pass.
    QVERIFY(ficheiroTemLinha(caminho, QStringLiteral("SELECT 1 FROM utilizadores WHERE nome = 'Gerente'")));
}

// Same name and same second lead to the same target path. The second backup has to be refused
// instead of replacing the first.
void TstBackups::mesmoNomeNoMesmoSegundoRecusado()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QString primeiro;
    QString erro;
    QVERIFY2(t.db()->fazerBackupManual(QStringLiteral("fecho"), &primeiro, &erro), qPrintable(erro));
    const QVariantMap r = t.db()->fazerBackupManualQml(QStringLiteral("fecho"));
    QVERIFY(!r.value(QStringLiteral("ok")).toBool());
    // The path comes back on failure as well, and it is that of the file already there.
    QCOMPARE(r.value(QStringLiteral("caminho")).toString(), primeiro);
    // The two-argument form of arg replaces both markers in one pass, so a percent sign inside the
    // first path is not taken for a marker.
    QCOMPARE(r.value(QStringLiteral("erro")).toString(),
             QStringLiteral("Falha ao copiar %1 para %2").arg(t.caminho(), primeiro));
}

void TstBackups::listaSoDaPastaDosBackupsMaisRecentePrimeiro()
{
    BdTeste t;
    QVERIFY(t.ok());
    QStringList feitos;
    for (int i = 0; i < 3; ++i) {
        // One minute per turn keeps the three files apart although they share the name "dia":
        // 231000, 231100 and 231200.
        fixarRelogio(t.db(), MOMENTO.addSecs(i * 60));
        QString caminho;
        QString erro;
        QVERIFY2(t.db()->fazerBackupManual(QStringLiteral("dia"), &caminho, &erro), qPrintable(erro));
        feitos << caminho;
    }
    // The modification times decide the order, not the names: the first one is the newest.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    // Minutes after base for files 0, 1 and 2. Newest first is 30, 20, 10, hence files 0, 2, 1 in
    // the list; sorting by name, newest first, would give 2, 1, 0 and fail.
    const QList<int> minutos{30, 10, 20};
    for (int i = 0; i < 3; ++i) {
        QFile f(feitos.at(i));
        // setFileTime needs an open file, and ReadWrite keeps the content where WriteOnly would
        // truncate the backup.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(base.addSecs(minutos.at(i) * 60), QFileDevice::FileModificationTime));
    }
    // First of three things the list has to leave out: a file in the right folder without the
    // .sqlite ending.
    QVERIFY(escrever(t.pasta() + QStringLiteral("/backups/notas.txt"), "não é um backup"));
    // A directory with the right ending, which a filter on names alone would let through.
    QDir(t.pasta()).mkpath(QStringLiteral("backups/pasta.sqlite"));
    QString copia;
    QString erro;
    // The safety copy is placed beside the database, not in the backups folder, so the count below
    // stays at three.
    QVERIFY(t.db()->copiaSegurancaTrocaLoja(&copia, &erro));

    const QVariantList lista = t.db()->listarBackupsQml();
    QCOMPARE(lista.size(), 3);
    const QList<int> ordem{0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        const QVariantMap e = lista.at(i).toMap();
        const QFileInfo esperado(feitos.at(ordem.at(i)));
        QCOMPARE(e.value(QStringLiteral("nome")).toString(), esperado.fileName());
        QCOMPARE(e.value(QStringLiteral("caminho")).toString(), esperado.absoluteFilePath());
        // The text stops at the minute, so the seconds of base do not show.
        QCOMPARE(e.value(QStringLiteral("dataHora")).toString(),
                 base.addSecs(minutos.at(ordem.at(i)) * 60).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }
}

// Reading the list must have no side effect: with no backups folder the answer is empty and the
// folder still does not exist afterwards.
void TstBackups::listaSemPastaNaoACria()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.db()->listarBackupsQml().isEmpty());
    QVERIFY(!QFileInfo::exists(t.pasta() + QStringLiteral("/backups")));
    // A manager on which no database was opened has to answer with an empty list too.
    DatabaseManager semBase;
    QVERIFY(semBase.listarBackupsQml().isEmpty());
}

// Two articles mark the two states: 'Antes' is in the backup, 'Depois' is written after it. Once
// the restore is done the first must be found and the second gone.
void TstBackups::reposicaoPoeOBackupEBloqueiaASincronizacao()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Antes')")));
    QString backup;
    QString erro;
    QVERIFY2(t.db()->fazerBackupManual(QStringLiteral("antes"), &backup, &erro), qPrintable(erro));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Depois')")));
    // A backup kept on a write-protected medium still gives a store that can be written.
    QVERIFY(QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::ReadUser));

    // The restore runs one second later, and the safety copy it makes carries that time, 231001,
    // as checked below.
    fixarRelogio(t.db(), MOMENTO.addSecs(1));
    const QVariantMap r = t.db()->reporBackupQml(backup);
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), QString());

    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'Antes'")).toInt(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'Depois'")).toInt(), 0);
    // Both keys are read through the live connection, so the block has to be stored in the
    // restored database and not in the one it replaced.
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("1"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("backup"));
    // This insert fails if the restored file took over the read-only permissions given to the
    // backup above.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO zonas (nome) VALUES ('Esplanada')")));
    // The replaced database stays in its safety copy; the backup itself is untouched.
    QVERIFY(ficheiroTemLinha(t.caminho() + QStringLiteral(".bak_20260301_231001"),
                             QStringLiteral("SELECT 1 FROM artigos WHERE designacao = 'Depois'")));
    // The working file beside the database has to be gone, and the mark of exclusive work
    // released, or later operations would be refused.
    QVERIFY(!QFile::exists(t.caminho() + QStringLiteral(".repor")));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstBackups::reposicaoFalhadaDeixaABaseAnterior_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("chaveErro");
    QTest::newRow("ficheiro inexistente") << QStringLiteral("inexistente") << QStringLiteral("erro.backup_nao_encontrado");
    QTest::newRow("não é base de dados") << QStringLiteral("texto") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("base sem tabelas") << QStringLiteral("vazia") << QStringLiteral("erro.backup_invalido");
    QTest::newRow("bloqueio não se grava") << QStringLiteral("recusa") << QStringLiteral("erro.backup_religar_falhou");
}

void TstBackups::reposicaoFalhadaDeixaABaseAnterior()
{
    QFETCH(QString, caso);
    QFETCH(QString, chaveErro);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    // For "inexistente" no branch below creates this file, so the path stays without one.
    QString escolhido = t.pasta() + QStringLiteral("/escolhido.sqlite");
    if (caso == QLatin1String("texto")) {
        // 31 bytes of UTF-8 repeated 200 times make 6200, well past the 100-byte SQLite header, so
        // the refusal is due to the content and not to a file too short to judge.
        QVERIFY(escrever(escolhido, QByteArray("isto não é uma base de dados\n").repeated(200)));
    } else if (caso == QLatin1String("vazia")) {
        // SQLite opens a zero-byte file as a valid database without tables. Opening it is
        // therefore not enough as a check; the tables have to be looked for.
        QVERIFY(escrever(escolhido, QByteArray()));
    } else if (caso == QLatin1String("recusa")) {
        // A database of this program that opens and passes the check, but whose
        // configuration refuses every write: the blocked state cannot be stored in it.
        QString erro;
        // Overwrites escolhido with the path of a real backup, which the triggers are then added
        // to.
        QVERIFY(t.db()->fazerBackupManual(QStringLiteral("recusa"), &escolhido, &erro));
        // Inserts and updates are both blocked, since a configuration value may be stored by
        // either, depending on whether its key exists.
        QVERIFY(executarNoFicheiro(escolhido, QStringLiteral("CREATE TRIGGER recusa_ins BEFORE INSERT ON config "
                                                             "BEGIN SELECT RAISE(ABORT, 'só leitura'); END")));
        QVERIFY(executarNoFicheiro(escolhido, QStringLiteral("CREATE TRIGGER recusa_upd BEFORE UPDATE ON config "
                                                             "BEGIN SELECT RAISE(ABORT, 'só leitura'); END")));
    }
    // Written after the backup of the "recusa" case, so finding this row later shows that the
    // previous database is back.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Em uso')")));
    QVERIFY(t.db()->configSet(QStringLiteral("setup_concluido"), QStringLiteral("1")));
    // Taken after the last change, so that comparing the whole map later also reveals a block flag
    // left behind by the failed restore.
    const QMap<QString, QString> configAntes = configuracao(t);

    fixarRelogio(t.db(), MOMENTO.addSecs(5));
    QString erro;
    QVERIFY(!t.db()->reporBackup(escolhido, &erro));
    // The message for "recusa" takes no path; the others name the chosen file.
    if (caso == QLatin1String("inexistente"))
        QCOMPARE(erro, I18n::t(chaveErro, {{QStringLiteral("caminho"), escolhido}}));
    else if (caso == QLatin1String("recusa"))
        QCOMPARE(erro, I18n::t(chaveErro));
    else
        QCOMPARE(erro, I18n::t(chaveErro, {{QStringLiteral("caminho"), escolhido}}));

    // The previous database is the live one, open and writable.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE designacao = 'Em uso'")).toInt(), 1);
    // Has to run before the next configSet, which adds a key of its own.
    QCOMPARE(configuracao(t), configAntes);
    QVERIFY(t.db()->configSet(QStringLiteral("depois_da_falha"), QStringLiteral("1")));
    QVERIFY(!QFile::exists(t.caminho() + QStringLiteral(".repor")));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

// Runs on QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstBackups)
#include "tst_backups.moc"
