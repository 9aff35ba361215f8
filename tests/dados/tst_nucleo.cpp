// The data object's core: uids, the statement runner and its errors, closing, the script
// runner, a new store's provisioning and migrations, an older store brought up to date,
// the invokable interface, and a store file that cannot be read or provisioned, which is
// never opened nor changed. The program's start-up: tst_arranque.

#include "app/databasemanager.h"
#include "db/scriptsql.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/registolog.h"
#include "support/vendasteste.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList colunas(DatabaseManager *db, const QString &tabela)
{
    QStringList r;
    QSqlQuery q(db->baseDados());
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabela));
    while (q.next())
        r << q.value(1).toString();
    return r;
}

// Writes the file of an older database with the given statements, through a connection of
// its own that is gone again on return; warns with the statement that failed.
bool criarBaseAntiga(const QString &caminho, const QStringList &instrucoes)
{
    // Stays false if the file cannot be opened; the loop then leaves on its first pass, and the
    // caller gets false without any statement having been tried.
    bool ok = false;
    {
        // The connection and its query live in a block of their own because
        // QSqlDatabase::removeDatabase wants no copy of either left alive; with one still in scope
        // Qt warns that the connection is in use and its queries stop working.
        QSqlDatabase antiga = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("antiga"));
        antiga.setDatabaseName(caminho);
        // SQLite creates the file if it is missing and otherwise opens what is there, so the same
        // helper can build a file from nothing or alter an existing store, as
        // baseAntigaComUidsRepetidosMigraEVende does.
        ok = antiga.open();
        QSqlQuery q(antiga);
        for (const QString &sql : instrucoes) {
            if (!ok)
                break;
            // The first statement that fails ends the run. Those before it stay in the file, since
            // no transaction is opened here; callers wrap the call in QVERIFY and stop there.
            ok = q.exec(sql);
            if (!ok)
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
        // Lets go of the last statement before the connection closes, as an active statement can
        // hold the SQLite file open.
        q.finish();
        antiga.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("antiga"));
    return ok;
}

// The bytes of a working store with a few rows: the raw material of the damaged files.
QByteArray bytesDeUmaLoja()
{
    // The folder is deleted with everything in it when the function returns, so the store's bytes
    // are read into memory first.
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("loja.sqlite"));
    {
        // The manager is destroyed at the end of this block, before the file is read, so the bytes
        // are those left after the store's connection is gone.
        DatabaseManager db;
        // An empty array stands for a failed opening; the caller notices it through its check that
        // the store is larger than 8192 bytes.
        if (!db.ligarSqlite(caminho))
            return QByteArray();
        QSqlQuery q(db.baseDados());
        q.exec(QStringLiteral("INSERT INTO artigos (codigo, designacao, preco1) VALUES ('A', 'Artigo', 1)"));
    }
    return lerFicheiro(caminho);
}

// Whether this process is kept from writing a file its permissions make read-only (a
// privileged user is not, and then the read-only cases cannot be made).
bool permissoesValem(const QString &pasta)
{
    // The probe file is made in the very folder the caller is about to use, so the answer holds
    // for that file system as well as for the user.
    const QString sonda = pasta + QStringLiteral("/sonda");
    escreverFicheiro(sonda, "x");
    QFile::setPermissions(sonda, QFileDevice::ReadOwner);
    QFile f(sonda);
    // Append keeps the open from truncating the file. Nothing is written: whether the open
    // succeeds is already the answer.
    const bool escreveu = f.open(QIODevice::WriteOnly | QIODevice::Append);
    f.close();
    // Write permission goes back on before the removal because some platforms, Windows among them,
    // refuse to delete a read-only file.
    QFile::setPermissions(sonda, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(sonda);
    return !escreveu;
}
} // namespace

// Qt Test runs these private slots in the order they are declared and calls a slot ending in _data
// first, to fill the rows of the test with the same name. The tests build their stores in
// temporary folders. Managers register their connection under the shared name pos_connection, so
// where a test opens one file with two managers in turn, the first goes out of scope before the
// second opens.
class TstNucleo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uidTemFormaV4();
    void executarFalhaGuardaErro();
    void destruirSemLigacaoNaoRemoveNada();
    void destruirDepoisDeFecharLibertaNome();
    void scriptIgnoraComentariosEPontoEVirgula();
    void scriptErroCortaA120();
    void scriptErroCortaA120_data();
    void novaBaseProvisionaERegistaAsMigracoes();
    void segundaAberturaSoMarcaSetupSemLinha_data();
    void segundaAberturaSoMarcaSetupSemLinha();
    void baseAntigaRecebeColunasEmFalta();
    void baseAntigaComUidsRepetidosMigraEVende();
    void colunaJaExistenteNaoBloqueiaMigracao_data();
    void colunaJaExistenteNaoBloqueiaMigracao();
    void tabelaEmFaltaNaoRegistaMigracao();
    void migracaoFalhadaDesfazEPara();
    void invocaveisComValoresPorOmissao();
    void interfaceInvocavelCompleta();
    void baseIlegivelNaoEAbertaNemMudada_data();
    void baseIlegivelNaoEAbertaNemMudada();
    void provisionamentoFalhadoRecusaAbertura();
};

// Two calls must give different values in the canonical text form: groups of 8, 4, 4, 4 and 12
// lower-case hex digits, which make 32, plus 4 hyphens, 36 characters. The third group must begin
// with 4, the version digit of a random UUID.
void TstNucleo::uidTemFormaV4()
{
    const QString a = db_novoUid();
    const QString b = db_novoUid();
    QVERIFY(a != b);
    for (const QString &u : {a, b}) {
        QCOMPARE(u.size(), 36);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(u).hasMatch());
    }
}

// An empty statement is the simplest one sure to fail. The failure has to show in three places:
// the false result, ultimoErro() and a single log line. The log is created after the store is
// opened, so messages from the opening do not enter the count.
void TstNucleo::executarFalhaGuardaErro()
{
    BdTeste t;
    QVERIFY(t.ok());
    RegistoLog log;
    QSqlQuery q(t.db()->baseDados());
    QVERIFY(!t.db()->executar(q, QString()));
    QVERIFY(!t.db()->ultimoErro().isEmpty());
    QCOMPARE(log.contar(QStringLiteral("DB Query erro:")), 1);
    // The statement text follows the error on a line of its own, between quotes; for the empty
    // statement nothing stands between them.
    QVERIFY(log.linhas.last().contains(QStringLiteral("\nSQL: \"\"")));
    // A success leaves the last error as it was.
    const QString erro = t.db()->ultimoErro();
    QVERIFY(t.db()->executar(q, QStringLiteral("SELECT 1")));
    QCOMPARE(t.db()->ultimoErro(), erro);
}

// Destroying a manager that never connected must be silent. Any line at all fails the test,
// including a warning from Qt's SQL module about a connection name.
void TstNucleo::destruirSemLigacaoNaoRemoveNada()
{
    RegistoLog log;
    {
        DatabaseManager db;
    }
    QVERIFY(log.linhas.isEmpty());
}

// Closing and releasing the name are two steps: after fechar() the name pos_connection is still
// registered, and it goes only with the destructor. The second manager then opens the same file,
// which shows that neither the name nor the file is still held.
void TstNucleo::destruirDepoisDeFecharLibertaNome()
{
    QTemporaryDir dir;
    {
        DatabaseManager db;
        QVERIFY(db.ligarSqlite(dir.filePath(QStringLiteral("a.sqlite"))));
        db.fechar();
        QVERIFY(QSqlDatabase::contains(QStringLiteral("pos_connection")));
    }
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("pos_connection")));
    DatabaseManager outro;
    QVERIFY(outro.ligarSqlite(dir.filePath(QStringLiteral("a.sqlite"))));
}

void TstNucleo::scriptIgnoraComentariosEPontoEVirgula()
{
    // The semicolon inside the comment must not end a statement: a split on semicolons alone would
    // also return the piece after "fim". The terminating semicolon is not part of the returned
    // statement.
    QCOMPARE(db_dividirScriptSql(QStringLiteral("SELECT 1; -- fim; mais\n")), QStringList{QStringLiteral("SELECT 1")});
    // Comments, blank lines and lone semicolons leave no empty entries behind. This matters
    // because executing an empty statement is an error, as executarFalhaGuardaErro shows.
    QCOMPARE(db_dividirScriptSql(QStringLiteral("-- só comentário\n\n  ;;\n")), QStringList());
    // The last statement counts even without a closing semicolon, and a comment between two
    // statements belongs to neither of them.
    QCOMPARE(db_dividirScriptSql(QStringLiteral("CREATE TABLE a (x INT); -- c\nINSERT INTO a VALUES (1)")),
             (QStringList{QStringLiteral("CREATE TABLE a (x INT)"), QStringLiteral("INSERT INTO a VALUES (1)")}));

    BdTeste t;
    // Filled beforehand to show that a successful run does not touch the caller's error text. An
    // empty script is such a success: there is nothing to run.
    QString erro = QStringLiteral("intacto");
    QVERIFY(db_executarScriptSql(t.db()->baseDados(), QString(), &erro));
    QCOMPARE(erro, QStringLiteral("intacto"));
    // The runner stops at the first failing statement and does not undo the earlier ones: z1
    // exists afterwards and z2 was never created. A caller that needs all or nothing must open its
    // own transaction around it.
    QVERIFY(!db_executarScriptSql(t.db()->baseDados(),
                                  QStringLiteral("CREATE TABLE z1 (a INT); SELEC x; CREATE TABLE z2 (a INT)"), &erro));
    QVERIFY(erro.endsWith(QStringLiteral(" — SQL: SELEC x")));
    QVERIFY(t.valor(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='z1'")).toInt() == 1);
    QVERIFY(t.valor(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='z2'")).toInt() == 0);
}

// The expected length is the smaller of the statement's length and 120: 200 gives 120, 120 stays
// 120, and 30 stays 30. The middle row guards the boundary itself.
void TstNucleo::scriptErroCortaA120_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("esperado");
    QTest::newRow("200 caracteres") << 200 << 120;
    QTest::newRow("exatamente 120") << 120 << 120;
    QTest::newRow("curto") << 30 << 30;
}

void TstNucleo::scriptErroCortaA120()
{
    QFETCH(int, tamanho);
    QFETCH(int, esperado);
    BdTeste t;
    // This text has 39 characters. For 200 the loop adds 161 letters; for 30 it adds none and
    // truncate cuts the text inside the table name, which still names a table that does not exist.
    // The statement therefore fails at each length and ends in no blank that trimming could
    // remove.
    QString instrucao = QStringLiteral("SELECT x FROM tabela_inexistente WHERE ");
    while (instrucao.size() < tamanho)
        instrucao += QLatin1Char('a');
    instrucao.truncate(tamanho);
    QString erro;
    QVERIFY(!db_executarScriptSql(t.db()->baseDados(), instrucao, &erro));
    // The separator is 8 characters long: a space, the dash, a space, the four of "SQL:" and a
    // last space. What follows it is the quoted part of the statement, free of the driver's own
    // message.
    const QString sufixo = erro.mid(erro.indexOf(QStringLiteral(" — SQL: ")) + 8);
    QCOMPARE(sufixo.size(), esperado);
    QCOMPARE(sufixo, instrucao.left(esperado));
}

// A new store gets a record for versions 1 to 24, one each and without gaps. Adding a migration
// means raising both the loop bound and the number of expected log lines here.
void TstNucleo::novaBaseProvisionaERegistaAsMigracoes()
{
    QTemporaryDir dir;
    RegistoLog log;
    DatabaseManager db;
    QVERIFY(db.ligarSqlite(dir.filePath(QStringLiteral("loja.sqlite"))));
    QSqlQuery q(db.baseDados());
    // The inner query sorts the versions before group_concat joins them; applied directly to the
    // table, group_concat would promise no order. Comparing the joined text catches a missing, an
    // extra and a repeated version at once.
    QVERIFY(q.exec(QStringLiteral("SELECT group_concat(versao) FROM (SELECT versao FROM schema_migrations ORDER BY versao)")));
    QVERIFY(q.next());
    QStringList esperadas;
    for (int v = 1; v <= 24; ++v)
        esperadas << QString::number(v);
    QCOMPARE(q.value(0).toString(), esperadas.join(QLatin1Char(',')));
    // Set-up pending, written with the rest of the new database.
    QVERIFY(q.exec(QStringLiteral("SELECT group_concat(valor) FROM config WHERE chave='setup_concluido'")) && q.next());
    // As group_concat joins the values of all matching rows, a plain "0" also shows that there is
    // exactly one set-up row; two rows would give something like "0,0", and none would give an
    // empty value.
    QCOMPARE(q.value(0).toString(), QStringLiteral("0"));
    QCOMPARE(log.contar(QStringLiteral("DB: loja.sqlite vazio em")), 1);
    QCOMPARE(log.contar(QStringLiteral("DB: schema + seed inicial criados com sucesso.")), 1);
    QCOMPARE(log.contar(QStringLiteral(") aplicada.")), 24);
    // The spaces inside the brackets are part of the logged line. contains() on the list compares
    // whole lines, so this pins the complete wording, while the counts above look for a fragment.
    QVERIFY(log.linhas.contains(QStringLiteral("DB: migration 3 ( contas_abertas.atualizado_em ) aplicada.")));
}

// A first start closed before the wizard was finished keeps the set-up pending; a
// database from before the set-up state was written (no row) is taken as set up.
void TstNucleo::segundaAberturaSoMarcaSetupSemLinha_data()
{
    QTest::addColumn<bool>("semLinha");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("primeiro arranque por concluir") << false << "0";
    QTest::newRow("instalação antiga sem linha") << true << "1";
}

// The first manager provisions the store and the test then ages it by dropping three indexes and,
// in one row, the set-up entry. The second opening must repair the indexes and settle the set-up
// state without treating the file as new.
void TstNucleo::segundaAberturaSoMarcaSetupSemLinha()
{
    QFETCH(bool, semLinha);
    QFETCH(QString, esperado);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("loja.sqlite"));
    {
        DatabaseManager db;
        QVERIFY(db.ligarSqlite(caminho));
        // A database from before the performance indexes gets them at its next open.
        QSqlQuery q(db.baseDados());
        QVERIFY(q.exec(QStringLiteral("DROP INDEX idx_docs_cadeia")));
        QVERIFY(q.exec(QStringLiteral("DROP INDEX idx_anulacoes_criado")));
        QVERIFY(q.exec(QStringLiteral("DROP INDEX idx_caixa_posto_momento")));
        if (semLinha)
            QVERIFY(q.exec(QStringLiteral("DELETE FROM config WHERE chave='setup_concluido'")));
    }
    RegistoLog log;
    DatabaseManager db;
    QVERIFY(db.ligarSqlite(caminho));
    {
        QSqlQuery q(db.baseDados());
        // Three of these eight names were dropped above and five were left alone, so a count of 8
        // means the missing ones are back and the others are still there.
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN "
                                      "('idx_docs_cadeia', 'idx_docs_posto_datahora', 'idx_consultas_cadeia', "
                                      "'idx_consultas_conta', 'idx_anulacoes_criado', 'idx_caixasessao_posto_abertura', "
                                      "'idx_caixasessao_posto_fecho', 'idx_caixa_posto_momento')")) && q.next());
        QCOMPARE(q.value(0).toInt(), 8);
    }
    QCOMPARE(log.contar(QStringLiteral("vazio em")), 0);
    // No migration line is logged although the indexes were created again: that repair belongs to
    // every opening and does not depend on the records in schema_migrations, which were complete.
    QCOMPARE(log.contar(QStringLiteral("DB: migration")), 0);
    QSqlQuery q(db.baseDados());
    QVERIFY(q.exec(QStringLiteral("SELECT valor FROM config WHERE chave='setup_concluido'")) && q.next());
    // An existing "0" is kept, so an unfinished wizard is not skipped. Only the absence of the row
    // leads to "1".
    QCOMPARE(q.value(0).toString(), esperado);
}

// An older database: no seccoes table and no records from entry 10 on; the artigos
// table lacks apagado.
void TstNucleo::baseAntigaRecebeColunasEmFalta()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("loja.sqlite"));
    // config holds no row at all, which is why the last check of this test expects the set-up to
    // be marked as done. The records for entries 1 to 9 are added below, so the opening has to
    // carry on from entry 10.
    QStringList antiga{
        QStringLiteral("CREATE TABLE config (chave VARCHAR(60) PRIMARY KEY, valor TEXT)"),
        QStringLiteral("CREATE TABLE artigos (id INTEGER PRIMARY KEY, codigo VARCHAR(50), designacao VARCHAR(255), "
                       "flg_venda TINYINT(1) NOT NULL DEFAULT 1, seccao_id INTEGER)"),
        QStringLiteral("CREATE TABLE schema_migrations (versao INTEGER PRIMARY KEY, descricao TEXT, "
                       "aplicada_em TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)")};
    for (int v = 1; v <= 9; ++v)
        antiga << QStringLiteral("INSERT INTO schema_migrations (versao) VALUES (%1)").arg(v);
    QVERIFY(criarBaseAntiga(caminho, antiga));

    DatabaseManager db;
    QVERIFY(db.ligarSqlite(caminho));
    // The whole list is compared, so the order of the columns counts as well as their presence.
    // seccoes was not in the file, so its columns, uid and sync_pendente included, come from the
    // opening.
    QCOMPARE(colunas(&db, QStringLiteral("seccoes")),
             (QStringList{QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("impressora_id"), QStringLiteral("ordem"),
                          QStringLiteral("ativo"), QStringLiteral("uid"), QStringLiteral("sync_pendente")}));
    QVERIFY(colunas(&db, QStringLiteral("artigos")).contains(QStringLiteral("apagado")));
    QSqlQuery q(db.baseDados());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='idx_seccoes_uid'")) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    // Entry 21 must be recorded with the time it was applied; a record without one fails here.
    QVERIFY(q.exec(QStringLiteral("SELECT aplicada_em FROM schema_migrations WHERE versao=21")) && q.next());
    QVERIFY(!q.value(0).toString().isEmpty());
    QVERIFY(q.exec(QStringLiteral("SELECT valor FROM config WHERE chave='setup_concluido'")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("1"));
}

// A store of an older shape whose uids repeat: artigos without the columns of entries 13,
// 21 and 24 and with one uid on two articles, and comments and order cancellations that
// share uids, with no index over them and no record from entry 10 on. Every entry is
// then recorded, the later repeats of a value get uids of their own, and the till sells.
void TstNucleo::baseAntigaComUidsRepetidosMigraEVende()
{
    BdTeste t;
    QVERIFY(t.ok());
    // The store BdTeste made is complete and current. It is closed before another connection
    // changes it, so that the manager holds nothing of the old shape when it opens the file again.
    t.db()->fechar();
    // Turns the current store back into an older one. The indexes on uid go first, because with
    // them in place the repeated values could not be inserted. Rows with a NULL uid are added too,
    // since SQLite lets any number of NULLs into a unique index and they must not be treated as
    // repeats. Deleting the records from 10 on makes those entries pending again.
    QVERIFY(criarBaseAntiga(
        t.caminho(),
        {QStringLiteral("DROP INDEX idx_artigos_uid"), QStringLiteral("DROP INDEX idx_comentarios_uid"),
         QStringLiteral("DROP INDEX idx_anulacoes_uid"),
         QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, iva, uid) VALUES "
                        "(1, 'CAF', 'Café', 0.80, 23, 'repetido'), (2, 'AGU', 'Água', 1.00, 23, 'repetido'), "
                        "(3, 'BOL', 'Bolo', 2.50, 23, NULL)"),
         QStringLiteral("ALTER TABLE artigos DROP COLUMN apagado"), QStringLiteral("ALTER TABLE artigos DROP COLUMN flg_compra"),
         QStringLiteral("ALTER TABLE artigos DROP COLUMN iva_compra"),
         QStringLiteral("ALTER TABLE artigos DROP COLUMN stock_minimo"),
         QStringLiteral("ALTER TABLE artigos DROP COLUMN iva_codigo"),
         QStringLiteral("ALTER TABLE artigos DROP COLUMN iva_compra_codigo"),
         QStringLiteral("INSERT INTO comentarios (id, descricao, uid) VALUES (1, 'Sem sal', 'c-1'), (2, 'Bem passado', 'c-1')"),
         QStringLiteral("INSERT INTO pedido_anulacoes (id, mesa_id, artigo_id, qtd, uid) VALUES "
                        "(1, 1, 1, 1, 'a-1'), (2, 1, 2, 1, 'a-1'), (3, 1, 3, 1, 'a-1'), (4, 1, 3, 1, NULL), (5, 1, 3, 1, NULL)"),
         QStringLiteral("DELETE FROM schema_migrations WHERE versao >= 10")}));

    {
        RegistoLog log;
        QVERIFY(t.db()->ligarSqlite(t.caminho()));
        QCOMPARE(log.contar(QStringLiteral("falhou")), 0);
        // Of the five cancellations three carry a-1. The first keeps it, so rows 2 and 3 are
        // reported and the two NULL rows are not: two lines.
        QCOMPARE(log.contar(QStringLiteral("DB: migration 10 — pedido_anulacoes.uid a-1 repetido: a linha")), 2);
        QCOMPARE(log.contar(QStringLiteral("DB: migration 23 — comentarios.uid c-1 repetido: a linha 2 passa a")), 1);
    }
    QCOMPARE(t.valor(QStringLiteral("SELECT group_concat(versao) FROM (SELECT versao FROM schema_migrations ORDER BY versao)"))
                 .toString(),
             QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24"));
    // The earliest row keeps its uid, each later one has a new uid of its own; no row is lost.
    const QList<QVariantList> anulacoes = t.linhas(QStringLiteral("SELECT uid FROM pedido_anulacoes ORDER BY id"));
    QCOMPARE(anulacoes.size(), 5);
    QCOMPARE(anulacoes.at(0).at(0).toString(), QStringLiteral("a-1"));
    QCOMPARE(anulacoes.at(1).at(0).toString().size(), 36);
    QCOMPARE(anulacoes.at(2).at(0).toString().size(), 36);
    QVERIFY(anulacoes.at(1).at(0) != anulacoes.at(2).at(0));
    QVERIFY(anulacoes.at(3).at(0).isNull() && anulacoes.at(4).at(0).isNull());
    // The comparison in the query yields 1 or 0. The first comment keeps its 3-character uid; the
    // second has one of 36 characters, the length of a generated uid.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, descricao, uid = 'c-1', LENGTH(uid) FROM comentarios ORDER BY id")),
             (QStringList{QStringLiteral("1|Sem sal|1|3"), QStringLiteral("2|Bem passado|0|36")}));
    // Both unique indexes exist again, which is possible only once the repeats have been given
    // other values.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                    "('idx_anulacoes_uid', 'idx_comentarios_uid')")).toInt(),
             2);
    // Entry 12 found its test column: recorded, nothing of it run, the articles as they were.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, uid, apagado, flg_compra, iva_codigo IS NULL FROM artigos ORDER BY id")),
             (QStringList{QStringLiteral("1|repetido|0|0|1"), QStringLiteral("2|repetido|0|0|1"),
                          QStringLiteral("3|NULL|0|0|1")}));
    // Reads the articles through the manager's own method, so the columns put back by the
    // migrations are exercised by the program's code and not just by the test's SQL.
    QCOMPARE(t.db()->artigos(true).size(), 3);

    QVERIFY(abrirCaixaTeste(t));
    // A sale after the migration shows that the brought-up-to-date store works and not merely
    // opens. Two coffees at 0.80 make 1.60, the amount of the payment line, with 2.00 as its
    // second figure. Price and rate match the row inserted for article 1. As nothing was sold
    // before, the document gets number 1.
    const DocumentoEmitido venda = t.db()->registarVendaReal(
        0, {linhaTeste(1, QStringLiteral("CAF"), QStringLiteral("Café"), 0.80, 23, 2)},
        {parcelaTeste(QStringLiteral("cash"), 1.60, 2.00)}, 1, {}, QString(), QString(), QString(), QString(), QString());
    QVERIFY2(venda.ok, qPrintable(venda.erro));
    QCOMPARE(venda.numero, 1);

    // The next open finds everything recorded.
    RegistoLog log;
    // The manager is still connected from the previous opening; calling ligarSqlite again without
    // fechar() is allowed and goes through the whole opening once more.
    QVERIFY(t.db()->ligarSqlite(t.caminho()));
    QCOMPARE(log.contar(QStringLiteral("DB: migration")), 0);
}

// Entry 12 tests artigos.uid and also adds sync_pendente with a unique index on uid.
void TstNucleo::colunaJaExistenteNaoBloqueiaMigracao_data()
{
    QTest::addColumn<QString>("colunaAntiga");
    QTest::addColumn<bool>("entradaCorre"); // the entry's statements run
    // Only the second column there: the entry runs and adds uid alone, with its index.
    QTest::newRow("já tem a segunda coluna") << "sync_pendente TINYINT(1) NOT NULL DEFAULT 0" << true;
    // The test column there: the entry is recorded as it stands, nothing of it runs.
    QTest::newRow("já tem a coluna de teste") << "uid VARCHAR(36)" << false;
}

// The old column is put straight into the CREATE TABLE text. Neither row may stop the later
// entries: whether entry 12 runs or is merely recorded, iva_codigo must arrive with a later one,
// and entries 12, 13, 21 and 24 must all have their record.
void TstNucleo::colunaJaExistenteNaoBloqueiaMigracao()
{
    QFETCH(QString, colunaAntiga);
    QFETCH(bool, entradaCorre);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("loja.sqlite"));
    QVERIFY(criarBaseAntiga(caminho, {QStringLiteral("CREATE TABLE config (chave VARCHAR(60) PRIMARY KEY, valor TEXT)"),
                                      QStringLiteral("CREATE TABLE artigos (id INTEGER PRIMARY KEY, %1)").arg(colunaAntiga)}));
    DatabaseManager db;
    QVERIFY(db.ligarSqlite(caminho));
    const QStringList c = colunas(&db, QStringLiteral("artigos"));
    QVERIFY(c.contains(QStringLiteral("uid")));
    // In the row where the entry runs, sync_pendente was there from the start and must not be
    // added twice, which SQLite would refuse. In the other row it stays absent, as the test column
    // alone decides and the rest of the entry is not looked at.
    QCOMPARE(c.contains(QStringLiteral("sync_pendente")), entradaCorre);
    QVERIFY(c.contains(QStringLiteral("iva_codigo")));
    QSqlQuery q(db.baseDados());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'idx_artigos_uid'")) && q.next());
    // The index on uid belongs to the entry's statements, so it exists only when they ran: 1 in
    // the first row, 0 in the second.
    QCOMPARE(q.value(0).toInt(), entradaCorre ? 1 : 0);
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM schema_migrations WHERE versao IN (12, 13, 21, 24)")) && q.next());
    QCOMPARE(q.value(0).toInt(), 4);
}

void TstNucleo::tabelaEmFaltaNaoRegistaMigracao()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("loja.sqlite"));
    // There is no schema_migrations table in this file, so no version counts as applied and the
    // opening has to create the table before it can record anything.
    QVERIFY(criarBaseAntiga(caminho, {QStringLiteral("CREATE TABLE config (chave VARCHAR(60) PRIMARY KEY, valor TEXT)"),
                                      QStringLiteral("CREATE TABLE artigos (id INTEGER PRIMARY KEY, seccao_id INTEGER)")}));
    DatabaseManager db;
    QVERIFY(db.ligarSqlite(caminho));
    QSqlQuery q(db.baseDados());
    // Only config and artigos exist: the column entries of missing tables are neither run
    // nor recorded (they wait for their table); seccoes and impressoras come with entry 10.
    QVERIFY(q.exec(QStringLiteral("SELECT group_concat(versao) FROM (SELECT versao FROM schema_migrations ORDER BY versao)")) && q.next());
    // The gaps are the point: 7, 9 or 11, for instance, are left out and yet later entries are
    // applied. A missing table passes over one entry, whereas a failing entry stops the run, as
    // migracaoFalhadaDesfazEPara shows. Code that took the highest recorded version as the state
    // of the store would lose the waiting entries.
    QCOMPARE(q.value(0).toString(), QStringLiteral("6,8,10,12,13,14,15,19,21,22,23,24"));
}

// artigos is a view here, so the last statement of entry 10 (an index on artigos) fails
// after its tables were created: the entry is undone whole, nothing after it runs, and
// the next open tries the same entry first again.
void TstNucleo::migracaoFalhadaDesfazEPara()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("loja.sqlite"));
    // SQLite refuses an index on a view, and that is what makes the last statement fail.
    // utilizadores is a real table so that a later entry, the one adding email, would have
    // something to work on if the run went on by mistake.
    QVERIFY(criarBaseAntiga(caminho,
                            {QStringLiteral("CREATE TABLE config (chave VARCHAR(60) PRIMARY KEY, valor TEXT)"),
                             QStringLiteral("CREATE VIEW artigos AS SELECT 1 AS id, 1 AS flg_venda, NULL AS seccao_id"),
                             QStringLiteral("CREATE TABLE utilizadores (id INTEGER PRIMARY KEY, nome VARCHAR(80))")}));

    // The second pass opens the same file with a new manager and expects exactly the same outcome.
    // Had the first pass recorded entry 10 or left one of its tables behind, the log or the counts
    // would differ.
    for (int abertura = 1; abertura <= 2; ++abertura) {
        RegistoLog log;
        DatabaseManager db;
        // A failed migration does not make the opening fail: the store is usable in its older
        // shape. Failed provisioning is treated otherwise, see
        // provisionamentoFalhadoRecusaAbertura.
        QVERIFY(db.ligarSqlite(caminho));
        QCOMPARE(log.contar(QStringLiteral("DB: migration 10 ( tabelas da comanda de produção "
                                           "(seccoes/impressoras/mesa_comandas_enviadas/pedido_anulacoes) ) falhou —")),
                 1);
        // Matches an applied and a failed entry 17 alike, so zero means it was not even tried.
        QCOMPARE(log.contar(QStringLiteral("DB: migration 17")), 0);
        QSqlQuery q(db.baseDados());
        QVERIFY(q.exec(QStringLiteral("SELECT group_concat(versao) FROM (SELECT versao FROM schema_migrations ORDER BY versao)")) && q.next());
        // Entries finished before the failure keep their records, so undoing reaches back only to
        // the start of the failing entry. Version 7 is here and not in
        // tabelaEmFaltaNaoRegistaMigracao, whose file has no utilizadores table.
        QCOMPARE(q.value(0).toString(), QStringLiteral("6,7,8"));
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('seccoes', 'impressoras')")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(!colunas(&db, QStringLiteral("utilizadores")).contains(QStringLiteral("email")));
    }
}

// The scriptable interface of the data object, entry by entry: signature, result type and
// parameter names. An overload with trailing defaults is one entry per argument left off.
void TstNucleo::interfaceInvocavelCompleta()
{
    // One expected entry. The signature is in Qt's normalised form, without spaces, const or
    // reference marks; parameter names are joined by commas, and an empty text means no
    // parameters. The names are checked too, so renaming a parameter in the header fails the test
    // even if the types stay.
    struct Entrada {
        const char *assinatura;
        const char *resultado;
        const char *parametros;
    };
    // The rows follow the order in which the meta-object lists the methods, as they are compared
    // by position. A method with default arguments takes consecutive rows, the full form first and
    // then one argument fewer each time: caixaAbrirQml(int,double,int), then
    // caixaAbrirQml(int,double). A new invokable method needs its rows at the matching place.
    static const Entrada tabela[] = {
        {"mesasQml()", "QVariantList", ""},
        {"familias()", "QVariantList", ""},
        {"artigosQml(bool)", "QVariantList", "so_ativos"},
        {"artigosQml()", "QVariantList", ""},
        {"casasDecimaisUnidadeQml(QString)", "int", "unidade"},
        {"caminhoImagemQml(QString)", "QString", "nome"},
        {"contaAbrirOuCarregarQml(int,int)", "QVariantMap", "mesa_id,operador_id"},
        {"atualizarContaQml(int,QVariantList,double)", "bool", "conta_id,itens,total"},
        {"autenticarQml(QString)", "QVariantMap", "pin"},
        {"operadorPodeGerirUtilizadores(int)", "bool", "operadorId"},
        {"operadorPodePermissao(int,QString)", "bool", "operadorId,chave"},
        {"tQml(QString,QVariantMap)", "QString", "chave,vars"},
        {"tQml(QString)", "QString", "chave"},
        {"linguaAtualQml()", "QString", ""},
        {"marcaQml()", "QString", ""},
        {"gestaoEstatisticasQml()", "QVariantMap", ""},
        {"listarUtilizadoresQml()", "QVariantList", ""},
        {"gestaoSalvarUtilizadorQml(int,QString,QString,QString,QString,bool,bool,bool,bool,QString)", "QVariantMap", "id,nome,email,pinCode,idioma,ativo,usaPos,gestorPos,superUser,papel"},
        {"gestaoEliminarUtilizadorQml(int)", "QVariantMap", "id"},
        {"gestaoDocumentosQml(QString)", "QVariantList", "data"},
        {"gestaoLinhasDocQml(int)", "QVariantList", "doc_id"},
        {"prepararReimpressaoQml(int)", "QVariantMap", "doc_id"},
        {"presetsNumerarioQml()", "QVariantList", ""},
        {"registarVendaRealQml(int,QVariantList,QVariantList,int,QVariantList,QString,QString,QString,QString,QString)", "QVariantMap", "conta_id,itens,pagamentos,operador_id,consulta_ids,nome_cf,contribuinte,morada,cod_postal,localidade"},
        {"registarVendaRealQml(int,QVariantList,QVariantList,int,QVariantList,QString,QString,QString,QString)", "QVariantMap", "conta_id,itens,pagamentos,operador_id,consulta_ids,nome_cf,contribuinte,morada,cod_postal"},
        {"registarVendaRealQml(int,QVariantList,QVariantList,int,QVariantList,QString,QString,QString)", "QVariantMap", "conta_id,itens,pagamentos,operador_id,consulta_ids,nome_cf,contribuinte,morada"},
        {"registarVendaRealQml(int,QVariantList,QVariantList,int,QVariantList,QString,QString)", "QVariantMap", "conta_id,itens,pagamentos,operador_id,consulta_ids,nome_cf,contribuinte"},
        {"registarVendaRealQml(int,QVariantList,QVariantList,int,QVariantList,QString)", "QVariantMap", "conta_id,itens,pagamentos,operador_id,consulta_ids,nome_cf"},
        {"registarVendaRealQml(int,QVariantList,QVariantList,int,QVariantList)", "QVariantMap", "conta_id,itens,pagamentos,operador_id,consulta_ids"},
        {"registarVendaRealQml(int,QVariantList,QVariantList,int)", "QVariantMap", "conta_id,itens,pagamentos,operador_id"},
        {"registarConsultaQml(int,QString,int,QVariantList,int)", "QVariantMap", "mesa_id,mesa_nome,operador_id,itens,conta_aberta_id"},
        {"registarConsultaQml(int,QString,int,QVariantList)", "QVariantMap", "mesa_id,mesa_nome,operador_id,itens"},
        {"prepararReciboQml(QString,QString,QVariantList,QVariantList,QVariantMap)", "QVariantMap", "mesa_nome,operador_nome,itens,pagamentos,venda"},
        {"caixaAbertaQml(int)", "bool", "posto"},
        {"caixaAbertaQml()", "bool", ""},
        {"caixaEstadoQml(int)", "QVariantMap", "posto"},
        {"caixaEstadoQml()", "QVariantMap", ""},
        {"caixaAbrirQml(int,double,int)", "QVariantMap", "operador_id,fundo,posto"},
        {"caixaAbrirQml(int,double)", "QVariantMap", "operador_id,fundo"},
        {"caixaFecharQml(int,double,bool,int)", "QVariantMap", "operador_id,saldoContado,comContagem,posto"},
        {"caixaFecharQml(int,double,bool)", "QVariantMap", "operador_id,saldoContado,comContagem"},
        {"caixaMovimentoQml(int,QString,double,QString,int)", "QVariantMap", "operador_id,tipo,valor,motivo,posto"},
        {"caixaMovimentoQml(int,QString,double,QString)", "QVariantMap", "operador_id,tipo,valor,motivo"},
        {"prepararCaixaReciboAberturaQml(int,QString,double)", "QVariantMap", "sessaoId,operadorNome,fundo"},
        {"prepararCaixaReciboFechoQml(int,QString,QString,double,bool,double,double,int)", "QVariantMap", "sessaoId,abertaPor,fechadaPor,saldoEsperado,comContagem,saldoContado,diferenca,posto"},
        {"prepararCaixaReciboFechoQml(int,QString,QString,double,bool,double,double)", "QVariantMap", "sessaoId,abertaPor,fechadaPor,saldoEsperado,comContagem,saldoContado,diferenca"},
        {"prepararCaixaReciboMovimentoQml(int,QString,QString,double,QString,double)", "QVariantMap", "sessaoId,tipo,operadorNome,valor,motivo,saldoApos"},
        {"relatorioVendasQml(QString,QString,int)", "QVariantMap", "de,ate,posto"},
        {"relatorioVendasQml(QString,QString)", "QVariantMap", "de,ate"},
        {"relatorioVendasDiarioQml(QString,QString,int)", "QVariantList", "de,ate,posto"},
        {"relatorioVendasDiarioQml(QString,QString)", "QVariantList", "de,ate"},
        {"imprimirTextoQml(QString,QString)", "QVariantMap", "destino,texto"},
        {"configBool(QString,bool)", "bool", "chave,def"},
        {"configBool(QString)", "bool", "chave"},
        {"configStr(QString,QString)", "QString", "chave,def"},
        {"configStr(QString)", "QString", "chave"},
        {"configSet(QString,QString)", "bool", "chave,valor"},
        {"moduloFiscalInfoQml()", "QVariantMap", ""},
        {"definirModuloFiscalQml(QString)", "QVariantMap", "modulo"},
        {"definirIdiomaGlobalQml(QString)", "bool", "codigo"},
        {"moedaQml()", "QString", ""},
        {"moedaSufQml()", "QString", ""},
        {"taxaIvaPorCodigoQml(QString)", "double", "codigo"},
        {"categoriasIvaQml()", "QVariantList", ""},
        {"syncContarPendentesQml()", "QVariantMap", ""},
        {"syncResumoTabelasQml()", "QVariantList", ""},
        {"importarConfigJsonQml(QString,bool,bool)", "QVariantMap", "caminhoOuUrl,forcarTroca,manterDadosLocais"},
        {"importarConfigJsonQml(QString,bool)", "QVariantMap", "caminhoOuUrl,forcarTroca"},
        {"importarConfigJsonQml(QString)", "QVariantMap", "caminhoOuUrl"},
        {"limparMovimentosLocaisQml()", "QVariantMap", ""},
        {"fazerBackupManualQml(QString)", "QVariantMap", "nome"},
        {"listarBackupsQml()", "QVariantList", ""},
        {"reporBackupQml(QString)", "QVariantMap", "caminho"},
        {"desbloquearSincronismoQml(int)", "QVariantMap", "operadorId"},
        {"desbloquearComResetQml(int)", "QVariantMap", "operadorId"},
        {"listarSeccoesInfoQml()", "QVariantList", ""},
        {"listarImpressorasInfoQml()", "QVariantList", ""},
        {"gestaoSalvarSeccaoQml(int,QString,int,int,bool)", "QVariantMap", "id,nome,impressora_id,ordem,ativo"},
        {"gestaoEliminarSeccaoQml(int)", "bool", "id"},
        {"gestaoSalvarImpressoraQml(int,QString,QString,QString,int,bool,bool)", "QVariantMap", "id,nome,tipo,destino,ordem,ativo,porDefeito"},
        {"gestaoEliminarImpressoraQml(int)", "bool", "id"},
        {"testarImpressoraQml(QString)", "QVariantMap", "destino"},
        {"listarZonasInfoQml()", "QVariantList", ""},
        {"listarMesasInfoQml()", "QVariantList", ""},
        {"configurarZonasMesasIniciaisQml(QVariantList)", "QVariantMap", "zonas"},
        {"gestaoArtigosQml()", "QVariantList", ""},
        {"gestaoFamiliasQml()", "QVariantList", ""},
        {"familiasSimplesQml()", "QVariantList", ""},
        {"proximoCodigoArtigoQml()", "QString", ""},
        {"gestaoSalvarArtigoQml(QVariantMap)", "QVariantMap", "dados"},
        {"gestaoEliminarArtigoQml(int)", "bool", "id"},
        {"gestaoSalvarFamiliaQml(int,QString,QString)", "QVariantMap", "id,nome,cor"},
        {"gestaoEliminarFamiliaQml(int)", "bool", "id"},
        {"gestaoComentariosQml()", "QVariantList", ""},
        {"gestaoSalvarComentarioQml(int,QString)", "QVariantMap", "id,descricao"},
        {"gestaoEliminarComentarioQml(int)", "bool", "id"},
        {"taxasIvaQml()", "QVariantList", ""},
        {"comandaEnviadaLimpar(int)", "void", "mesa_id"},
        {"enviarComandaSeccaoQml(int,QString,int,QString,QVariantList)", "QVariantMap", "mesa_id,mesa_nome,operador_id,operador_nome,itens"},
        {"enviarComandaBalcaoQml(QString,QString,QVariantList)", "QVariantMap", "mesa_nome,operador_nome,itens"},
        {"serieLetraAtual()", "QString", ""},
        {"numeracaoLocalInfo(int)", "QVariantMap", "posto"},
        {"numeracaoLocalInfo()", "QVariantMap", ""},
        {"listarSeriesAtQml()", "QVariantList", ""},
        {"guardarSerieAtQml(int,QString,bool)", "QVariantMap", "id,codValidacao,ativa"},
        {"atCredenciaisConfiguradas()", "bool", ""},
        {"atUtilizadorConfigurado()", "QString", ""},
    };
    const QMetaObject *mo = &DatabaseManager::staticMetaObject;
    const int n = int(sizeof(tabela) / sizeof(tabela[0]));
    // The number is written out so that a change to the table has to be made on purpose in two
    // places.
    QCOMPARE(n, 107);
    // methodOffset() is the index of the first method the class itself adds, so inherited ones are
    // left out. Signals and slots count in methodCount() too: one declared directly in
    // DatabaseManager would break this equality.
    QCOMPARE(mo->methodCount() - mo->methodOffset(), n);
    for (int i = 0; i < n; ++i) {
        const QMetaMethod m = mo->method(mo->methodOffset() + i);
        // Accepts only methods marked invokable; a signal or a slot at this position has another
        // type and fails.
        QCOMPARE(m.methodType(), QMetaMethod::Method);
        QCOMPARE(m.methodSignature(), QByteArray(tabela[i].assinatura));
        QCOMPARE(QByteArray(m.typeName()), QByteArray(tabela[i].resultado));
        QCOMPARE(m.parameterNames().join(','), QByteArray(tabela[i].parametros));
    }
    // The notices come from the base class, outside the interface's range.
    QVERIFY(mo->superClass()->indexOfSignal("catalogoAlterado()") >= 0);
}

// Calls configStr by name with the last argument left off, as a script does. It works because the
// meta-object holds an entry of its own for the shorter form. The key does not exist, so the
// default of the omitted argument comes back, an empty text.
void TstNucleo::invocaveisComValoresPorOmissao()
{
    BdTeste t;
    QVERIFY(t.ok());
    const QMetaObject *mo = t.db()->metaObject();
    // Makes sure the helper hands out a DatabaseManager itself; an object of a derived class would
    // report another name.
    QCOMPARE(QString::fromLatin1(mo->className()), QStringLiteral("DatabaseManager"));
    QString valor;
    // invokeMethod returns false if no entry fits the name and the given arguments. As valor is
    // empty beforehand, it is this check that shows the call took place.
    QVERIFY(QMetaObject::invokeMethod(t.db(), "configStr", Q_RETURN_ARG(QString, valor),
                                      Q_ARG(QString, QStringLiteral("chave_que_nao_existe"))));
    QCOMPARE(valor, QString());
}

// The text in caso selects a branch of the test. The first five rows damage the bytes; the last
// three leave a good store and take away the permission or the lock needed to write it.
void TstNucleo::baseIlegivelNaoEAbertaNemMudada_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("bytes aleatorios") << "aleatorio";
    QTest::newRow("ficheiro de texto") << "texto";
    QTest::newRow("cabecalho estragado") << "cabecalho";
    QTest::newRow("truncado a meio da primeira pagina") << "truncado";
    QTest::newRow("truncado a meio") << "metade";
    QTest::newRow("ficheiro so de leitura") << "ficheiroLeitura";
    QTest::newRow("pasta so de leitura") << "pastaLeitura";
    QTest::newRow("trinco de outro programa") << "trinco";
}

// A file that exists but cannot be read or written is never taken for a new store: the
// open fails with the database's own error, nothing is provisioned and the file keeps
// every byte.
void TstNucleo::baseIlegivelNaoEAbertaNemMudada()
{
    QFETCH(QString, caso);
    QTemporaryDir dir;
    // The store gets a folder of its own below the temporary one, so that write permission can be
    // taken from it without touching the folder QTemporaryDir has to clean up.
    const QString pasta = dir.filePath(QStringLiteral("dados"));
    QVERIFY(QDir().mkpath(pasta));
    const QString caminho = pasta + QStringLiteral("/loja.sqlite");
    const QByteArray loja = bytesDeUmaLoja();
    // Catches a store that could not be made, which comes back empty, and makes sure that the cuts
    // below really remove something.
    QVERIFY(loja.size() > 8192);

    QByteArray conteudo = loja;
    if (caso == QLatin1String("aleatorio")) {
        conteudo.clear();
        // A xorshift generator with a fixed start value: the 20000 bytes look random but are the
        // same in each run, so a failure can be repeated. quint32 keeps the shifts within 32 bits,
        // and the low byte of each state is used.
        quint32 x = 2463534242u;
        for (int i = 0; i < 20000; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            conteudo.append(char(x & 0xff));
        }
    } else if (caso == QLatin1String("texto")) {
        // The text has 33 bytes and is repeated 200 times, 6600 in all: long enough that the file
        // cannot be rejected merely for being shorter than a database header.
        conteudo = QByteArray("Lista de compras\nBatatas\nCebolas\n").repeated(200);
    } else if (caso == QLatin1String("cabecalho")) {
        // An SQLite file begins with a header of 100 bytes. Just these are replaced, by the
        // pattern 11, 48, 85 and so on, while the pages after them remain those of a good store.
        for (int i = 0; i < 100; ++i)
            conteudo[i] = char((i * 37 + 11) & 0xff);
    } else if (caso == QLatin1String("truncado")) {
        // Ends inside the first page, so the header is whole but the page that describes the
        // tables is not.
        conteudo = loja.left(3000);
    } else if (caso == QLatin1String("metade")) {
        // Here the header and the first page survive and pages further on are gone, so a check of
        // the file's beginning alone would not find the damage.
        conteudo = loja.left(loja.size() / 2);
    }
    QVERIFY(escreverFicheiro(caminho, conteudo));

    QSqlDatabase outro;
    const QString nomeOutro = QStringLiteral("outro_programa");
    if (caso == QLatin1String("ficheiroLeitura") || caso == QLatin1String("pastaLeitura")) {
        // Asked while the folder can still be written, because the probe has to create and delete
        // a file in it. Skipping leaves out this row alone; the other rows still run.
        if (!permissoesValem(pasta))
            QSKIP("this user writes read-only files anyway; the case cannot be made here");
        QVERIFY(QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // In this case the file gets its write permission back and the folder loses it instead.
        // SQLite keeps its journal files beside the database, so a writable file in such a folder
        // still cannot be written to.
        if (caso == QLatin1String("pastaLeitura")) {
            QVERIFY(QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QVERIFY(QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
    } else if (caso == QLatin1String("trinco")) {
        // Another program holds the store's write lock for longer than the busy time-out.
        outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeOutro);
        outro.setDatabaseName(caminho);
        QVERIFY(outro.open());
        QSqlQuery q(outro);
        // In WAL mode a reader is not held up by a writer, so the store can still be read while it
        // is locked. BEGIN IMMEDIATE takes the write lock at once, and the update leaves the
        // transaction with a change that is not committed. The query ends with this branch, but
        // the transaction stays open on the connection.
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(QStringLiteral("UPDATE artigos SET preco1 = 2")));
    }
    // Taken after the set-up and not from conteudo, because switching to WAL can itself change the
    // header of the file. From here on no byte may differ.
    const QByteArray antes = lerFicheiro(caminho);

    RegistoLog log;
    // Starts as true, so the check below can pass only if ligarSqlite really returned false.
    bool ligou = true;
    QString erro;
    {
        DatabaseManager db;
        ligou = db.ligarSqlite(caminho);
        // The error is copied out before the manager is destroyed; the block ends before the lock
        // is released, so the failed opening is over by then.
        erro = db.ultimoErro();
    }
    // Valid only in the lock case. The order matters: roll back, close, overwrite the variable
    // with an empty connection to drop the last reference, and only then remove the name.
    if (outro.isValid()) {
        QSqlQuery(outro).exec(QStringLiteral("ROLLBACK"));
        outro.close();
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeOutro);
    }
    // Permissions come back before the first check, because a failing QVERIFY returns at once and
    // would leave a folder QTemporaryDir cannot delete. In the other cases these calls change
    // nothing that matters.
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QVERIFY(!ligou);
    QVERIFY2(!erro.trimmed().isEmpty(), "the driver's error is kept");
    // The line about an empty store would mean the file had been taken for a new one and
    // provisioning had begun.
    QCOMPARE(log.contar(QStringLiteral("vazio em")), 0);
    QCOMPARE(log.contar(QStringLiteral("DB: Erro ao ligar (SQLite):")), 1);
    QVERIFY(lerFicheiro(caminho) == antes);
}

// A store whose provisioning fails (here a view stands where a table must be) is no
// open store either.
void TstNucleo::provisionamentoFalhadoRecusaAbertura()
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("loja.sqlite"));
    // The file holds a view and no table, so it is readable and still has to be provisioned.
    // Tables and views share their names in SQLite, which is why the table artigos cannot be
    // created.
    QVERIFY(criarBaseAntiga(caminho, {QStringLiteral("CREATE VIEW artigos AS SELECT 1 AS id")}));
    RegistoLog log;
    DatabaseManager db;
    QVERIFY(!db.ligarSqlite(caminho));
    QVERIFY(!db.ultimoErro().isEmpty());
    QCOMPARE(log.contar(QStringLiteral("DB: falha a criar schema inicial")), 1);
    // The manager lets go of the file before a separate connection looks at it, so the reader sees
    // what was really left in the file and not the state of an open transaction.
    db.fechar();
    QSqlDatabase leitor = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitor"));
    leitor.setDatabaseName(caminho);
    QVERIFY(leitor.open());
    {
        QSqlQuery q(leitor);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")) && q.next());
        // The view the test made is still there but is not counted, as the query asks for tables
        // only.
        QCOMPARE(q.value(0).toInt(), 0); // rolled back whole
    }
    leitor.close();
    leitor = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("leitor"));
}

QTEST_GUILESS_MAIN(TstNucleo)
#include "tst_nucleo.moc"
