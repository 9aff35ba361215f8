// Configuration store, fiscal-module lock and the store-language invokable.
#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"

#include <QMetaObject>
#include <QTest>

namespace {
// One row in docs is enough to set the document lock. The text has no semicolon of its own,
// because existemDocumentos splits its preparation on that character and would cut the insert in
// two.
const QString kDocumento = QStringLiteral(
    "INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) "
    "VALUES (1, 1, '2024-01-01', '10:00:00', 'A', 'FS')");
}

// Each test declares a local BdTeste, so its rows, dropped tables and triggers belong to that
// test. The fiscal module and the language are read through static functions of AppFiscal and
// I18n, so they outlive the database and have to be set again by hand.
class TstConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void configStrLeExatamenteOGuardado_data();
    void configStrLeExatamenteOGuardado();
    void configBool_data();
    void configBool();
    void configSetInsereOuSubstitui();
    void semTabelaConfigDaDefeitosEFalhaEscrita();
    void invocavelComArgumentosOmitidos();

    void existemDocumentos_data();
    void existemDocumentos();
    void moduloFiscalBloqueadoComDocumentos();
    void moduloFiscalLivreGravaERecarrega();
    void moduloFiscalInfoDevolveOGuardado();
    void moduloFiscalEscritaFalhadaNaoEhSucesso();

    void idiomaGlobalInvocavel();
};

// Qt Test calls init before every test function and every data row. Loading without a database
// here keeps a module that an earlier test loaded, such as IE or mz, from being the starting point
// of the next.
void TstConfig::init()
{
    AppFiscal::carregar(nullptr);
}

// preparacao is the SQL that creates the row, and an empty one means that no row exists. The rule
// under test is that the default stands in for a missing row, not for a row whose value is empty
// or NULL.
void TstConfig::configStrLeExatamenteOGuardado_data()
{
    QTest::addColumn<QString>("preparacao");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("valor NULL: texto vazio, não o defeito")
        << "INSERT INTO config VALUES ('k', NULL)" << "PT" << "";
    QTest::newRow("sem linha: o defeito") << "" << "PT" << "PT";
    QTest::newRow("sem linha, defeito vazio") << "" << "" << "";
    QTest::newRow("espaços mantidos") << "INSERT INTO config VALUES ('k', ' MZ ')" << "PT" << " MZ ";
    QTest::newRow("texto vazio guardado") << "INSERT INTO config VALUES ('k', '')" << "PT" << "";
    QTest::newRow("número guardado como inteiro") << "INSERT INTO config VALUES ('k', 5)" << "" << "5";
    // The row is stored under 'K' while the test asks for 'k'. Getting "d" back shows that the
    // lookup does not fold case.
    QTest::newRow("chave noutra caixa não conta") << "INSERT INTO config VALUES ('K', 'x')" << "d" << "d";
}

void TstConfig::configStrLeExatamenteOGuardado()
{
    QFETCH(QString, preparacao);
    QFETCH(QString, def);
    QFETCH(QString, esperado);
    BdTeste t;
    QVERIFY(t.ok());
    // Both spellings are cleared first, so a row that the test schema may already hold cannot
    // answer in place of the one under test.
    t.sql(QStringLiteral("DELETE FROM config WHERE chave IN ('k', 'K')"));
    if (!preparacao.isEmpty())
        QVERIFY(t.sql(preparacao));
    const QString lido = t.db()->configStr(QStringLiteral("k"), def);
    // QCOMPARE treats a null QString and an empty one as equal, so the rows that expect "" do not
    // tell the two apart.
    QCOMPARE(lido, esperado);
}

// The stored text counts as true when it is "1" once outer spaces are gone: '1 ' gives true, '11'
// and 'sim' give false. The default matters just where there is no row, so most rows pair a false
// result with a default of true to show that it was not used.
void TstConfig::configBool_data()
{
    QTest::addColumn<QString>("preparacao");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("esperado");

    QTest::newRow("1") << "INSERT INTO config VALUES ('k', '1')" << false << true;
    QTest::newRow("1 com espaço") << "INSERT INTO config VALUES ('k', '1 ')" << false << true;
    QTest::newRow("0 com defeito true") << "INSERT INTO config VALUES ('k', '0')" << true << false;
    QTest::newRow("palavra com defeito true") << "INSERT INTO config VALUES ('k', 'sim')" << true << false;
    QTest::newRow("vazio com defeito true") << "INSERT INTO config VALUES ('k', '')" << true << false;
    // A NULL value is a row that exists, so it reads as empty text and gives false even with a
    // default of true.
    QTest::newRow("NULL com defeito true") << "INSERT INTO config VALUES ('k', NULL)" << true << false;
    QTest::newRow("11 não é 1") << "INSERT INTO config VALUES ('k', '11')" << false << false;
    QTest::newRow("sem linha, defeito true") << "" << true << true;
    QTest::newRow("sem linha, defeito false") << "" << false << false;
}

void TstConfig::configBool()
{
    QFETCH(QString, preparacao);
    QFETCH(bool, def);
    QFETCH(bool, esperado);
    BdTeste t;
    QVERIFY(t.ok());
    t.sql(QStringLiteral("DELETE FROM config WHERE chave = 'k'"));
    if (!preparacao.isEmpty())
        QVERIFY(t.sql(preparacao));
    QCOMPARE(t.db()->configBool(QStringLiteral("k"), def), esperado);
}

// Writes the same key twice and checks both the number of rows and the value. The count is what
// tells a replacement from a second insert, since reading the value alone could pass with two rows
// in the table.
void TstConfig::configSetInsereOuSubstitui()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();

    QVERIFY(db->configSet(QStringLiteral("chave_nova"), QStringLiteral("a")));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM config WHERE chave='chave_nova'")).toInt(), 1);

    QVERIFY(db->configSet(QStringLiteral("chave_nova"), QStringLiteral("b")));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM config WHERE chave='chave_nova'")).toInt(), 1);
    QCOMPARE(db->configStr(QStringLiteral("chave_nova")), QStringLiteral("b"));

    // Keys are compared exactly: another letter case is another key.
    QVERIFY(db->configSet(QStringLiteral("Chave_Nova"), QStringLiteral("c")));
    // The write to Chave_Nova must leave the first key at "b". A comparison that ignored case
    // would have overwritten it with "c".
    QCOMPARE(db->configStr(QStringLiteral("chave_nova")), QStringLiteral("b"));
    QCOMPARE(db->configStr(QStringLiteral("Chave_Nova")), QStringLiteral("c"));

    // A value with quotes and SQL in it is stored as plain text.
    const QString estranho = QStringLiteral("x'); DROP TABLE config; --");
    QVERIFY(db->configSet(QStringLiteral("estranho"), estranho));
    QCOMPARE(db->configStr(QStringLiteral("estranho")), estranho);
}

// With the table gone, reads fall back to the default passed in and a write returns false. A
// caller therefore learns of the failure from configSet's result.
void TstConfig::semTabelaConfigDaDefeitosEFalhaEscrita()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("DROP TABLE config")));
    DatabaseManager *db = t.db();
    // Taken after the table is dropped and before the three calls, so the comparison at the end
    // covers those calls and not the preparation. None of them may change the last error.
    const QString erroAntes = db->ultimoErro();

    QCOMPARE(db->configStr(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")), QStringLiteral("PT"));
    QCOMPARE(db->configBool(QStringLiteral("setup_concluido"), true), true);
    QVERIFY(!db->configSet(QStringLiteral("a"), QStringLiteral("b")));
    QCOMPARE(db->ultimoErro(), erroAntes);
}

// Calls by name, as QML does, with the default arguments left out. This works because moc
// registers an extra signature for each trailing argument that has a default; a method without
// that default would make invokeMethod return false.
void TstConfig::invocavelComArgumentosOmitidos()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QVERIFY(db->configSet(QStringLiteral("x"), QStringLiteral(" 1")));

    QString texto = QStringLiteral("não chamado");
    QVERIFY(QMetaObject::invokeMethod(db, "configStr", Q_RETURN_ARG(QString, texto),
                                      Q_ARG(QString, QStringLiteral("ausente"))));
    QCOMPARE(texto, QString());

    // Starts at the opposite of the expected result, so that false has to come from the call. The
    // next call then starts from false and has to produce true from the stored " 1", whose leading
    // space is ignored.
    bool valor = true;
    QVERIFY(QMetaObject::invokeMethod(db, "configBool", Q_RETURN_ARG(bool, valor),
                                      Q_ARG(QString, QStringLiteral("ausente"))));
    QCOMPARE(valor, false);
    QVERIFY(QMetaObject::invokeMethod(db, "configBool", Q_RETURN_ARG(bool, valor),
                                      Q_ARG(QString, QStringLiteral("x"))));
    QCOMPARE(valor, true);
}

void TstConfig::existemDocumentos_data()
{
    QTest::addColumn<QString>("preparacao");
    QTest::addColumn<bool>("esperado");

    QTest::newRow("tabela vazia") << "" << false;
    QTest::newRow("um documento") << kDocumento << true;
    // The preparation is two statements joined by a semicolon. A cancelled document still counts,
    // so cancelling everything does not free the fiscal module.
    QTest::newRow("documento anulado conta") << kDocumento + QStringLiteral(";UPDATE docs SET anulado=1") << true;
    // The lock must hold when the count cannot be read.
    QTest::newRow("tabela em falta: bloqueia") << "DROP TABLE docs" << true;
}

void TstConfig::existemDocumentos()
{
    QFETCH(QString, preparacao);
    QFETCH(bool, esperado);
    BdTeste t;
    QVERIFY(t.ok());
    // SkipEmptyParts makes an empty preparation run nothing, while the cancelled row gives two
    // statements, the insert and then the update, run in that order.
    for (const QString &instrucao : preparacao.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        QVERIFY(t.sql(instrucao));
    QCOMPARE(t.db()->existemDocumentos(), esperado);
    // The map handed to QML has to agree with existemDocumentos, also when docs is missing and the
    // answer is a precaution rather than a count.
    QCOMPARE(t.db()->moduloFiscalInfoQml().value(QStringLiteral("bloqueado")).toBool(), esperado);
}

void TstConfig::moduloFiscalBloqueadoComDocumentos()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("UPDATE config SET valor='PT' WHERE chave='fiscal_modulo'")));
    QVERIFY(t.sql(kDocumento));
    // Loads PT into AppFiscal before the attempt, so the checks below can show that a refusal
    // changes neither the stored value nor the module in use.
    AppFiscal::carregar(t.db());

    const QVariantMap r = t.db()->definirModuloFiscalQml(QStringLiteral("IE"));
    QCOMPARE(r.value(QStringLiteral("ok")).toBool(), false);
    // The refusal is reported as the fixed code "bloqueado", not as a translated sentence, so a
    // caller can compare against it.
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), QStringLiteral("bloqueado"));
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), QStringLiteral("PT"));
    QCOMPARE(AppFiscal::modulo(), QStringLiteral("PT"));
    QCOMPARE(AppFiscal::marca(), QStringLiteral("Corvalinte"));

    // An unreadable documents table keeps the lock too.
    QVERIFY(t.sql(QStringLiteral("DROP TABLE docs")));
    QCOMPARE(t.db()->definirModuloFiscalQml(QStringLiteral("IE")).value(QStringLiteral("ok")).toBool(), false);
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), QStringLiteral("PT"));
}

void TstConfig::moduloFiscalLivreGravaERecarrega()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(!t.db()->existemDocumentos());

    const QVariantMap r = t.db()->definirModuloFiscalQml(QStringLiteral("IE"));
    // Compares the whole map, so a success that also carried an erro entry would fail here.
    QCOMPARE(r, (QVariantMap{{QStringLiteral("ok"), true}}));
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), QStringLiteral("IE"));
    // The test does not call AppFiscal::carregar itself. The new module is in force because
    // definirModuloFiscalQml reloads it after the write.
    QCOMPARE(AppFiscal::modulo(), QStringLiteral("IE"));
    QCOMPARE(AppFiscal::moeda(), QStringLiteral("€"));
    QCOMPARE(AppFiscal::marca(), QStringLiteral("CorvalinteIE"));

    // Stored as passed: not trimmed, not upper-cased.
    QVERIFY(t.db()->definirModuloFiscalQml(QStringLiteral(" mz")).value(QStringLiteral("ok")).toBool());
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), QStringLiteral(" mz"));
    // The store keeps " mz" with its space, while AppFiscal drops the space when it loads and
    // leaves the letters in lower case.
    QCOMPARE(AppFiscal::modulo(), QStringLiteral("mz"));
}

void TstConfig::moduloFiscalInfoDevolveOGuardado()
{
    BdTeste t;
    QVERIFY(t.ok());
    // This builds a string that is empty but not null. Qt SQL binds a null QString as NULL, and
    // the case wanted here is a stored empty text.
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QString(QLatin1String(""))));
    AppFiscal::carregar(t.db());

    const QVariantMap info = t.db()->moduloFiscalInfoQml();
    QCOMPARE(info.value(QStringLiteral("atual")).toString(), QString());
    QCOMPARE(info.value(QStringLiteral("bloqueado")).toBool(), false);
    // The information map returns the stored text as it is, here empty, while AppFiscal falls back
    // to PT for the same value. With the row deleted, the map gives PT as well.
    QCOMPARE(AppFiscal::modulo(), QStringLiteral("PT"));

    QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave='fiscal_modulo'")));
    QCOMPARE(t.db()->moduloFiscalInfoQml().value(QStringLiteral("atual")).toString(), QStringLiteral("PT"));
}

void TstConfig::moduloFiscalEscritaFalhadaNaoEhSucesso()
{
    BdTeste t;
    QVERIFY(t.ok());
    AppFiscal::carregar(t.db());
    // Writes to config fail while reads of docs still work.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON config "
                                 "BEGIN SELECT RAISE(ABORT, 'só leitura'); END")));

    // The trigger fires on an UPDATE, including the update half of an upsert, but SQLite does not
    // fire it for INSERT OR REPLACE. The test thus depends on the write reaching the existing
    // fiscal_modulo row as an update.
    const QVariantMap r = t.db()->definirModuloFiscalQml(QStringLiteral("NL"));
    QCOMPARE(r.value(QStringLiteral("ok")).toBool(), false);
    QVERIFY(!r.value(QStringLiteral("erro")).toString().isEmpty());
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), QStringLiteral("PT"));
    // The module in memory must not run ahead of the store: since the write failed, NL is not
    // loaded.
    QCOMPARE(AppFiscal::modulo(), QStringLiteral("PT"));
}

void TstConfig::idiomaGlobalInvocavel()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    I18n::carregarIdiomaGlobal(db);
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("pt"));

    // Unknown codes are ignored, not failures.
    for (const QString &codigo : {QStringLiteral("fr"), QStringLiteral("EN"), QString()}) {
        QVERIFY(db->definirIdiomaGlobalQml(codigo));
        QCOMPARE(I18n::linguaAtual(), QStringLiteral("pt"));
        // Reading with the default "ausente" shows that no idioma row was written. An unknown code
        // returns true but leaves both the table and the current language alone.
        QCOMPARE(db->configStr(QStringLiteral("idioma"), QStringLiteral("ausente")), QStringLiteral("ausente"));
    }

    QVERIFY(db->definirIdiomaGlobalQml(QStringLiteral("en")));
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("en"));
    QCOMPARE(db->configStr(QStringLiteral("idioma")), QStringLiteral("en"));

    // A failed write is reported and leaves the language as it was.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON config "
                                 "BEGIN SELECT RAISE(ABORT, 'só leitura'); END")));
    // The earlier successful write of "en" is needed here. It creates the idioma row, so that
    // writing "nl" is an update and the trigger can refuse it.
    QVERIFY(!db->definirIdiomaGlobalQml(QStringLiteral("nl")));
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("en"));
    QCOMPARE(db->configStr(QStringLiteral("idioma")), QStringLiteral("en"));

    // The language is held by I18n and not by the database, so it is loaded again without one
    // before the test ends.
    I18n::carregarIdiomaGlobal(nullptr);
}

QTEST_GUILESS_MAIN(TstConfig)
#include "tst_config.moc"
