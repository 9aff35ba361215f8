// Series codes and revision letters, the local numbering and predecessor look-up of the
// hash chain, the tax-authority series register and the series web-service client.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "sales/clienteseriesat.h"
#include "support/bdteste.h"

#include <QDate>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTest>

namespace {

// Tests that go through serieAtual() need the year the clock gives, so expected codes are built
// from this prefix instead of a fixed one: 2026 gives "26".
QString anoCurto()
{
    // Without the padding 2005 would give "5" and every later part of the code would shift by one
    // place.
    return QString::number(QDate::currentDate().year() % 100).rightJustified(2, QLatin1Char('0'));
}

// A document row with only the columns the numbering and the chain read.
QString insertDoc(const QString &tabela, int tipo, const QString &type, const QString &serie,
                  int posto, int numero, int anulado, const QString &keyHex)
{
    // The values are pasted into the SQL text, so they must hold no quote, and keyHex must be an
    // even number of hex digits or the X'..' blob literal is invalid. docs rows also get a fixed
    // date and time.
    if (tabela == QLatin1String("docs"))
        return QStringLiteral("INSERT INTO docs (tipo_doc, doc_type, doc_serie, posto, numero, anulado, "
                              "d_doc, h_doc, key_bin) VALUES (%1, '%2', '%3', %4, %5, %6, "
                              "'2026-01-05', '12:00:00', X'%7')")
            .arg(tipo).arg(type, serie).arg(posto).arg(numero).arg(anulado).arg(keyHex);
    // Any table name other than docs ends up here, and the row then goes into consultas, which
    // takes no date or time.
    return QStringLiteral("INSERT INTO consultas (tipo_doc, doc_type, doc_serie, posto, numero, anulado, "
                          "key_bin) VALUES (%1, '%2', '%3', %4, %5, %6, X'%7')")
        .arg(tipo).arg(type, serie).arg(posto).arg(numero).arg(anulado).arg(keyHex);
}

} // namespace

// Qt Test runs the private slots in declaration order. Each test that needs a database builds its
// own BdTeste, so renamed or dropped tables in one test don't reach the next.
class TstSeries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A slot ending in _data is not run as a test: Qt Test pairs it by name with the slot that has
    // the same stem and runs that one once per row. Renaming one of the two breaks the pair.
    void letrasRevisao_data();
    void letrasRevisao();
    void codigoSerie_data();
    void codigoSerie();
    void serieDaConfiguracao_data();
    void serieDaConfiguracao();

    void numeracaoSemDocumentos();
    void numeracaoPorTipo();
    void proximoNumero();
    void proximoNumeroFalha();
    void documentoAnterior();
    void documentoAnteriorFalha();

    void registoCriadoNaPrimeiraEmissao();
    void codigoGuardadoEFalhaDeLeitura();
    void serieAtiva();
    void listarEGuardar();
    void listarRecriaTabela();
    void guardarFalha();
    void codigoValidacaoSoLetrasEAlgarismos_data();
    void codigoValidacaoSoLetrasEAlgarismos();
    void credenciais();

    void clienteWebService();
};

// The letters count like spreadsheet columns, with no zero digit: 0 to 25 take one letter, 26 to
// 701 two, and 702 starts the three-letter ones.
void TstSeries::letrasRevisao_data()
{
    // Column names and types must match the QFETCH lines of the test, since they are only checked
    // at run time.
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("letras");
    // Negative revisions fall back to the first letter instead of failing.
    QTest::newRow("-3") << -3 << "A";
    QTest::newRow("0") << 0 << "A";
    QTest::newRow("1") << 1 << "B";
    QTest::newRow("25") << 25 << "Z";
    // In plain base 26 this would be "BA". Here 26 - 26 = 0 is left after the one-letter codes,
    // and 0 written with two letters is "AA".
    QTest::newRow("26") << 26 << "AA";
    QTest::newRow("27") << 27 << "AB";
    QTest::newRow("51") << 51 << "AZ";
    QTest::newRow("52") << 52 << "BA";
    // The last two-letter code: 26 one-letter plus 26 * 26 = 676 two-letter codes make 702,
    // numbered 0 to 701.
    QTest::newRow("701") << 701 << "ZZ";
    QTest::newRow("702") << 702 << "AAA";
}

void TstSeries::letrasRevisao()
{
    QFETCH(int, n);
    QFETCH(QString, letras);
    QCOMPARE(DatabaseManager::letrasRevisao(n), letras);
}

void TstSeries::codigoSerie_data()
{
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("loja");
    QTest::addColumn<int>("revisao");
    QTest::addColumn<QString>("codigo");
    // The code reads as year, store, till, revision: "26" + "03" + "01" + "A".
    QTest::newRow("2026 store 3") << 2026 << 3 << 0 << "260301A";
    QTest::newRow("revision 27") << 2026 << 3 << 27 << "260301AB";
    QTest::newRow("no store id") << 2026 << 0 << 0 << "260001A";
    // Two digits is a minimum width for the store, not a limit: 123 is kept whole, which makes the
    // code one character longer.
    QTest::newRow("store 123") << 2026 << 123 << 0 << "2612301A";
    QTest::newRow("year 2005") << 2005 << 7 << 0 << "050701A";
}

void TstSeries::codigoSerie()
{
    QFETCH(int, ano);
    QFETCH(int, loja);
    QFETCH(int, revisao);
    QFETCH(QString, codigo);
    // The till is fixed at 1, which is the "01" before the letters in each expected code.
    QCOMPARE(DatabaseManager::codigoSerie(ano, loja, 1, revisao), codigo);
}

void TstSeries::serieDaConfiguracao_data()
{
    // A null text means: no configuration row.
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("revisao");
    QTest::addColumn<QString>("resto"); // the code after the year
    // "" and QString() differ here: "" writes a row with an empty value, while the null QString()
    // leaves the row out.
    QTest::newRow("seed: empty store id") << "" << QString() << "0001A";
    QTest::newRow("missing rows") << QString() << QString() << "0001A";
    // Text that is not a number counts as store 0, giving "00" + "01" + "A".
    QTest::newRow("non-numeric store") << "abc" << "0" << "0001A";
    QTest::newRow("store 7") << "7" << "" << "0701A";
    QTest::newRow("store 123") << "123" << "-3" << "12301A";
    QTest::newRow("revision 25") << "3" << "25" << "0301Z";
    QTest::newRow("revision 26") << "3" << "26" << "0301AA";
    QTest::newRow("revision 701") << "3" << "701" << "0301ZZ";
    QTest::newRow("revision 702") << "3" << "702" << "0301AAA";
    QTest::newRow("revision not a number") << "3" << "x1" << "0301A";
    // The value does not fit an int, so the conversion yields 0 and the revision is A, the same as
    // for unreadable text.
    QTest::newRow("revision out of range") << "3" << "99999999999" << "0301A";
}

void TstSeries::serieDaConfiguracao()
{
    QFETCH(QString, loja);
    QFETCH(QString, revisao);
    QFETCH(QString, resto);
    BdTeste t;
    QVERIFY(t.ok());
    // Removes whatever a new database holds for these keys, so that a null column really tests a
    // missing row.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave IN ('sync_loja_id', 'serie_revisao')")));
    // isNull(), not isEmpty(): an empty store id must still be written, as it is a case of its
    // own.
    if (!loja.isNull())
        QVERIFY(t.db()->configSet(QStringLiteral("sync_loja_id"), loja));
    if (!revisao.isNull())
        QVERIFY(t.db()->configSet(QStringLiteral("serie_revisao"), revisao));

    // The expected code has the till as its last two digits before the letters, hence
    // serieAtual(1) for the "01" in each row.
    QCOMPARE(t.db()->serieAtual(1), anoCurto() + resto);
    QVERIFY(resto.endsWith(t.db()->serieLetraAtual()));
    // toInt() gives 0 for null, empty, non-numeric and overflowing text, so this checks that the
    // configured revision falls back in the same way.
    QCOMPARE(t.db()->serieLetraAtual(), DatabaseManager::letrasRevisao(revisao.toInt()));
}

void TstSeries::numeracaoSemDocumentos()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.db()->configSet(QStringLiteral("sync_loja_id"), QStringLiteral("3")));
    // With no documents both tables still appear, each with an empty map, so a reader of the
    // result finds the keys either way.
    const QVariantMap esperado{{QStringLiteral("doc_serie"), anoCurto() + QStringLiteral("0301A")},
                               {QStringLiteral("docs"), QVariantMap()},
                               {QStringLiteral("consultas"), QVariantMap()}};
    QCOMPARE(t.db()->numeracaoLocalInfo(1), esperado);

    // Also reachable by name without the till argument.
    QVariantMap porNome;
    // The call by name passes no till and must equal the result for till 1, so the default
    // argument has to stay equivalent to 1. Only invokable methods can be found this way.
    QVERIFY(QMetaObject::invokeMethod(t.db(), "numeracaoLocalInfo", Q_RETURN_ARG(QVariantMap, porNome)));
    QCOMPARE(porNome, esperado);
}

void TstSeries::numeracaoPorTipo()
{
    BdTeste t;
    QVERIFY(t.ok());
    // numeracaoLocalInfo() reports on the current series only, so the rows must carry the code the
    // manager itself computes today.
    const QString s = t.db()->serieAtual(1);
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", s, 1, 1, 0, "01")));
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", s, 1, 2, 1, "02")));
    QVERIFY(t.sql(insertDoc("docs", 2, "FR", s, 1, 1, 0, "03")));
    // Its number 9 is higher than any other FS, so it would show up in the result if the series
    // filter were lost.
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", "OUTRA", 1, 9, 0, "04")));
    QVERIFY(t.sql(insertDoc("consultas", 10, "CM", s, 1, 4, 0, "05")));

    const QVariantMap info = t.db()->numeracaoLocalInfo(1);
    QCOMPARE(info.value("doc_serie").toString(), s);
    // The cancelled FS 2 still counts; the other series does not.
    QCOMPARE(info.value("docs").toMap(), (QVariantMap{{"1", 2}, {"2", 1}}));
    // Keys are the tipo_doc as text and values the highest number used: 4 here, though only one
    // row exists, so it is not a row count.
    QCOMPARE(info.value("consultas").toMap(), (QVariantMap{{"10", 4}}));

    // Only the two numbered tables may be named.
    QCOMPARE(t.db()->numeracaoPorTipo(QStringLiteral("docs; DROP TABLE docs"), s), QVariantMap());
    // Three documents of the current series plus the one of OUTRA: the statement hidden in the
    // table name was not run. A table name cannot be a bound parameter, so it has to be checked
    // against a list.
    QVERIFY(t.valor("SELECT COUNT(*) FROM docs").toInt() == 4);
}

// The next number is the highest one used plus 1, counted apart for each combination of table,
// series, tipo_doc and till.
void TstSeries::proximoNumero()
{
    BdTeste t;
    QVERIFY(t.ok());
    QSqlDatabase &db = t.db()->baseDados();
    const QString s = QStringLiteral("260301A");
    QString erro;

    QCOMPARE(DatabaseManager::proximoNumeroDocumento(db, "docs", s, 1, 1, &erro), 1);
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", s, 1, 1, 0, "01")));
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", s, 1, 2, 0, "02")));
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", s, 1, 3, 1, "03"))); // cancelled, highest
    // Cancelled number 3 is not given out again: the answer is 3 + 1 = 4, not 3.
    QCOMPARE(DatabaseManager::proximoNumeroDocumento(db, "docs", s, 1, 1, &erro), 4);
    // FR shares the series code but is numbered apart.
    QCOMPARE(DatabaseManager::proximoNumeroDocumento(db, "docs", s, 2, 1, &erro), 1);
    // Another till and another series start at 1.
    QCOMPARE(DatabaseManager::proximoNumeroDocumento(db, "docs", s, 1, 2, &erro), 1);
    QCOMPARE(DatabaseManager::proximoNumeroDocumento(db, "docs", "260301B", 1, 1, &erro), 1);
    QCOMPARE(DatabaseManager::proximoNumeroDocumento(db, "consultas", s, 10, 1, &erro), 1);
    QVERIFY(t.sql(insertDoc("consultas", 10, "CM", s, 1, 7, 0, "07")));
    // Numbers 1 to 6 don't exist, yet the answer is 7 + 1 = 8: gaps are not filled.
    QCOMPARE(DatabaseManager::proximoNumeroDocumento(db, "consultas", s, 10, 1, &erro), 8);
    QVERIFY(erro.isEmpty());
}

// Failure is reported as -1 with a text in erro, so callers must test for it before using the
// number.
void TstSeries::proximoNumeroFalha()
{
    BdTeste t;
    QVERIFY(t.ok());
    QSqlDatabase &db = t.db()->baseDados();
    QString erro;
    // utilizadores is not one of the numbered tables, so the call is refused.
    QCOMPARE(DatabaseManager::proximoNumeroDocumento(db, "utilizadores", "260301A", 1, 1, &erro), -1);
    QVERIFY(!erro.isEmpty());

    // Cleared so that the check below sees the text of the second failure and not what the first
    // one left.
    erro.clear();
    QVERIFY(t.sql("ALTER TABLE docs RENAME TO docs_velhos"));
    // Must come before the call that logs. It also acts as a check, as Qt Test fails the test if
    // no such warning arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^DB Query erro:"));
    QCOMPARE(DatabaseManager::proximoNumeroDocumento(db, "docs", "260301A", 1, 1, &erro), -1);
    QVERIFY(erro.contains("docs"));
}

// The argument after the series is the tipo_doc and the next one the number of the new document;
// the result is the key of the document before it.
void TstSeries::documentoAnterior()
{
    BdTeste t;
    QVERIFY(t.ok());
    QSqlDatabase &db = t.db()->baseDados();
    const QString s = QStringLiteral("260301A");
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", s, 1, 1, 0, "a1")));
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", s, 1, 2, 1, "a2"))); // cancelled later
    QVERIFY(t.sql(insertDoc("docs", 2, "FR", s, 1, 5, 0, "b5")));
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", "260301B", 1, 7, 0, "c7")));

    QByteArray chave;
    QString erro;
    // The cancelled FS 2 stays the predecessor of FS 3: the chain does not fork.
    QVERIFY(DatabaseManager::chaveDocumentoAnterior(db, "docs", "FS", s, 1, 3, &chave, &erro));
    QCOMPARE(chave, QByteArray::fromHex("a2"));
    QVERIFY(DatabaseManager::chaveDocumentoAnterior(db, "docs", "FS", s, 1, 2, &chave, &erro));
    QCOMPARE(chave, QByteArray::fromHex("a1"));
    // First of its chain: no predecessor, not an error.
    QVERIFY(DatabaseManager::chaveDocumentoAnterior(db, "docs", "FS", s, 1, 1, &chave, &erro));
    // chave still held a1 from the previous call, so this also shows that the output is emptied
    // when there is no predecessor.
    QVERIFY(chave.isEmpty());
    QVERIFY(DatabaseManager::chaveDocumentoAnterior(db, "docs", "FR", s, 2, 1, &chave, &erro));
    // FR 5 exists but comes after number 1, so it must not be taken as its predecessor.
    QVERIFY(chave.isEmpty());
    QVERIFY(DatabaseManager::chaveDocumentoAnterior(db, "docs", "FR", s, 2, 6, &chave, &erro));
    QCOMPARE(chave, QByteArray::fromHex("b5"));

    // Cancelled rows stay in the chain in consultas too, and that chain is separate from the one
    // in docs.
    QVERIFY(t.sql(insertDoc("consultas", 10, "CM", s, 1, 1, 1, "d1")));
    QVERIFY(DatabaseManager::chaveDocumentoAnterior(db, "consultas", "CM", s, 10, 2, &chave, &erro));
    QCOMPARE(chave, QByteArray::fromHex("d1"));
    QVERIFY(erro.isEmpty());
}

void TstSeries::documentoAnteriorFalha()
{
    BdTeste t;
    QVERIFY(t.ok());
    QSqlDatabase &db = t.db()->baseDados();
    QVERIFY(t.sql(insertDoc("docs", 1, "FS", "260301A", 1, 1, 0, "a1")));
    QVERIFY(t.sql("ALTER TABLE docs RENAME COLUMN key_bin TO chave_antiga"));
    // Filled with junk to prove that a failed look-up clears the output and leaves no stale key
    // behind.
    QByteArray chave("lixo");
    QString erro;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^DB Query erro:"));
    // False is what tells an error from the first document of a chain, as the key is empty in both
    // cases. A caller that looked only at the key would start a new chain after a read error.
    QVERIFY(!DatabaseManager::chaveDocumentoAnterior(db, "docs", "FS", "260301A", 1, 2, &chave, &erro));
    QVERIFY(!erro.isEmpty());
    QVERIFY(chave.isEmpty());
}

void TstSeries::registoCriadoNaPrimeiraEmissao()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    const QString s = QStringLiteral("260301A");
    QString erro;

    // No row exists yet: the call inserts one with the provisional code and returns that code.
    QCOMPARE(db->codValidacaoSerie(1, "FS", s, 1, &erro), QStringLiteral("FA12FA1"));
    QVERIFY(erro.isEmpty());
    const QList<QVariantList> linhas =
        t.linhas("SELECT tipo_doc, doc_type, doc_serie, posto, cod_validacao, ano, ativa FROM series_at");
    QCOMPARE(linhas.size(), 1);
    // The year stored is that of the clock, not one taken from the series code, and a new row
    // starts out active.
    QCOMPARE(linhas.at(0), (QVariantList{1, "FS", s, 1, "FA12FA1", QDate::currentDate().year(), 1}));

    // The second FS of the series finds its row; another type gets its own.
    QCOMPARE(db->codValidacaoSerie(1, "FS", s, 1, &erro), QStringLiteral("FA12FA1"));
    QCOMPARE(t.valor("SELECT COUNT(*) FROM series_at").toInt(), 1);
    // The series code is the same, so tipo_doc must be part of what identifies a row.
    QCOMPARE(db->codValidacaoSerie(2, "FR", s, 1, &erro), QStringLiteral("FA12FA1"));
    QCOMPARE(t.valor("SELECT COUNT(*) FROM series_at").toInt(), 2);
    QCOMPARE(DatabaseManager::textoAtcud(QStringLiteral("FA12FA1"), 12), QStringLiteral("FA12FA1-12"));

    // Inside a rolled-back issue the new row goes away with it.
    QVERIFY(db->baseDados().transaction());
    QCOMPARE(db->codValidacaoSerie(10, "CM", s, 1, &erro), QStringLiteral("FA12FA1"));
    QVERIFY(db->baseDados().rollback());
    QCOMPARE(t.valor("SELECT COUNT(*) FROM series_at WHERE tipo_doc = 10").toInt(), 0);
}

void TstSeries::codigoGuardadoEFalhaDeLeitura()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QVERIFY(t.sql("INSERT INTO series_at (tipo_doc, doc_type, doc_serie, posto, cod_validacao, ano) "
                  "VALUES (1, 'FS', '260301A', 1, 'JJ37MHWZ', 2026)"));
    QString erro;
    // A stored code wins over the provisional one.
    QCOMPARE(db->codValidacaoSerie(1, "FS", "260301A", 1, &erro), QStringLiteral("JJ37MHWZ"));

    // A register that cannot be read never yields the placeholder.
    QVERIFY(t.sql("ALTER TABLE series_at RENAME COLUMN cod_validacao TO codigo"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^DB Query erro:"));
    // An empty string, not FA12FA1, marks the failure. Returning the provisional code here would
    // put a wrong code on documents whose series has a real one.
    QCOMPARE(db->codValidacaoSerie(1, "FS", "260301A", 1, &erro), QString());
    QVERIFY(!erro.isEmpty());
    QCOMPARE(db->ultimoErro(), erro);
}

void TstSeries::serieAtiva()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    // A series without a row counts as active, since the row is only created when its first
    // document is issued.
    QVERIFY(db->serieAtAtiva(1, "260301A", 1)); // no row yet
    QVERIFY(t.sql("INSERT INTO series_at (tipo_doc, doc_type, doc_serie, posto, ano, ativa) VALUES "
                  "(1, 'FS', '260301A', 1, 2026, 0), (2, 'FR', '260301A', 1, 2026, 2), "
                  "(10, 'CM', '260301A', 1, 2026, 1)"));
    QVERIFY(!db->serieAtAtiva(1, "260301A", 1));
    QVERIFY(!db->serieAtAtiva(2, "260301A", 1)); // only 1 counts as active
    QVERIFY(db->serieAtAtiva(10, "260301A", 1));
    // Till 1 has an inactive row for this type and series, but till 2 has none and so falls under
    // the missing-row rule.
    QVERIFY(db->serieAtAtiva(1, "260301A", 2)); // another till's series

    QVERIFY(t.sql("DROP TABLE series_at"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^DB Query erro:"));
    // The opposite choice to codValidacaoSerie(), which returns no code when the register cannot
    // be read.
    QVERIFY(db->serieAtAtiva(1, "260301A", 1)); // a broken register does not stop selling
}

void TstSeries::listarEGuardar()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    // The ids run against the expected order, so a list in insertion or id order would fail below.
    QVERIFY(t.sql("INSERT INTO series_at (id, tipo_doc, doc_type, doc_serie, posto, cod_validacao, ano, ativa) "
                  "VALUES (1, 1, 'FS', '250301A', 1, 'OLD1', 2025, 1), "
                  "(2, 2, 'FR', '260301B', 1, 'X2', 2026, 1), "
                  "(3, 1, 'FS', '260301A', 2, 'X3', 2026, 2), "
                  "(4, 1, 'FS', '260301A', 1, 'X4', 2026, 0)"));

    // Newest year first, then series code and till ascending.
    const QList<SerieAt> lista = db->listarSeriesAt();
    QCOMPARE(lista.size(), 4);
    QCOMPARE(lista.at(0).id, 4); // 2026, 260301A, till 1
    QCOMPARE(lista.at(1).id, 3); // 2026, 260301A, till 2
    QCOMPARE(lista.at(2).id, 2); // 2026, 260301B
    QCOMPARE(lista.at(3).id, 1); // 2025
    QVERIFY(!lista.at(0).ativa);
    QVERIFY(!lista.at(1).ativa); // stored 2
    QVERIFY(lista.at(2).ativa);

    const QVariantList qml = db->listarSeriesAtQml();
    QCOMPARE(qml.size(), 4);
    // The whole map is compared, so a key added to or dropped from what QML receives fails here.
    // tipo_doc is not among them.
    const QVariantMap primeira{{"id", 4}, {"doc_type", "FS"}, {"doc_serie", "260301A"}, {"posto", 1},
                               {"ano", 2026}, {"cod_validacao", "X4"}, {"ativa", false}};
    QCOMPARE(qml.at(0).toMap(), primeira);

    const QVariantMap ok{{"ok", true}, {"erro", QString()}};
    // The code is trimmed before it is stored, and the active flag is written in the same call.
    QCOMPARE(db->guardarSerieAtQml(4, QStringLiteral("  AB12CD34  "), true), ok);
    // A blank code puts the provisional one back, so the row never ends up without a code.
    QCOMPARE(db->guardarSerieAtQml(2, QStringLiteral("   "), false), ok);
    QCOMPARE(db->guardarSerieAtQml(99, QStringLiteral("ZZ"), true), ok); // no such row: nothing changes
    // Row 3 keeps its raw 2: listing it as inactive did not rewrite the stored value.
    QCOMPARE(t.linhas("SELECT id, cod_validacao, ativa FROM series_at ORDER BY id"),
             (QList<QVariantList>{{1, "OLD1", 1}, {2, "FA12FA1", 0}, {3, "X3", 2}, {4, "AB12CD34", 1}}));
    // The saved code is what the next document of this series will get.
    QCOMPARE(db->codValidacaoSerie(1, "FS", "260301A", 1), QStringLiteral("AB12CD34"));
}

void TstSeries::listarRecriaTabela()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql("DROP TABLE series_at"));
    // Listing creates the missing table and returns an empty list. Saving and serieAtAtiva() don't
    // do this and report or log the error instead.
    QVERIFY(t.db()->listarSeriesAt().isEmpty());
    QCOMPARE(t.valor("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'series_at'").toInt(), 1);
    // The recreated table is the register: a first document registers its series.
    QCOMPARE(t.db()->codValidacaoSerie(1, "FS", "260301A", 1), QStringLiteral("FA12FA1"));
    QCOMPARE(t.db()->listarSeriesAt().size(), 1);
}

void TstSeries::guardarFalha()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql("DROP TABLE series_at"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^DB Query erro:"));
    // The table stays missing, so the update fails and the database's text, which names it,
    // reaches QML in erro.
    const QVariantMap r = t.db()->guardarSerieAtQml(1, QStringLiteral("X"), true);
    QCOMPARE(r.value("ok").toBool(), false);
    QVERIFY(r.value("erro").toString().contains("series_at"));
}

void TstSeries::codigoValidacaoSoLetrasEAlgarismos_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("guardado"); // empty: refused, the row keeps its code

    QTest::newRow("letras e algarismos") << "JJ37MHWZ" << "JJ37MHWZ";
    // Outer spaces go, but the case is kept: no conversion to upper case.
    QTest::newRow("espacos a volta") << "  AB12cd34 " << "AB12cd34";
    // Empty input is accepted and replaced, unlike the refused rows, whose expected value is
    // empty.
    QTest::newRow("vazio da o provisorio") << "" << "FA12FA1";
    QTest::newRow("asterisco") << "AB*CD" << "";
    // In the QR text * separates fields and : follows the field letter, so this code would bring
    // in a field of its own.
    QTest::newRow("campo do QR") << "AB*O:0.01" << "";
    QTest::newRow("dois pontos") << "AB:12" << "";
    QTest::newRow("espaco no meio") << "AB 12" << "";
    // textoAtcud() joins code and number with a hyphen, so one inside the code would blur where
    // the number starts.
    QTest::newRow("hifen") << "AB-12" << "";
    // Unicode counts this as a letter, so the check must be limited to plain A to Z and not rely
    // on QChar::isLetter().
    QTest::newRow("letra acentuada") << "ÁB12" << "";
}

// The validation code becomes every document's ATCUD, printed and in the QR text: only
// the letters and digits the tax authority issues are stored.
void TstSeries::codigoValidacaoSoLetrasEAlgarismos()
{
    QFETCH(QString, codigo);
    QFETCH(QString, guardado);
    BdTeste t;
    QVERIFY(t.ok());
    // Loads the language before any message is made, so that the expected and the returned text
    // come from the same translations.
    I18n::carregarIdiomaGlobal(t.db());
    QVERIFY(t.sql("INSERT INTO series_at (id, tipo_doc, doc_type, doc_serie, posto, cod_validacao, ano, ativa) "
                  "VALUES (1, 1, 'FS', '260301A', 1, 'OLD1', 2026, 1)"));
    QString erro;
    // The row starts active and the call asks for inactive, so a refused code must also leave the
    // flag at 1: nothing is saved in part.
    const bool ok = t.db()->guardarSerieAt(1, codigo, false, &erro);
    QCOMPARE(ok, !guardado.isEmpty());
    if (ok) {
        QCOMPARE(t.linhas("SELECT cod_validacao, ativa FROM series_at"), (QList<QVariantList>{{guardado, 0}}));
        return;
    }
    // The message quotes the code after trimming, as it was checked.
    QCOMPARE(erro, I18n::t(QStringLiteral("fis.at_cod_validacao_invalido"),
                           {{QStringLiteral("codigo"), codigo.trimmed()}}));
    QCOMPARE(t.linhas("SELECT cod_validacao, ativa FROM series_at"), (QList<QVariantList>{{"OLD1", 1}}));
    const QVariantMap r = t.db()->guardarSerieAtQml(1, codigo, false);
    QCOMPARE(r.value("ok").toBool(), false);
    QCOMPARE(r.value("erro").toString(), erro);
}

void TstSeries::credenciais()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QVERIFY(t.sql("DELETE FROM config WHERE chave IN ('at_password_enc', 'at_utilizador')"));
    // With the rows missing the answers are false and an empty user, not an error.
    QVERIFY(!db->atCredenciaisConfiguradas());
    QCOMPARE(db->atUtilizadorConfigurado(), QString());

    QVERIFY(db->configSet(QStringLiteral("at_password_enc"), QString()));
    QVERIFY(!db->atCredenciaisConfiguradas());
    QVERIFY(db->configSet(QStringLiteral("at_password_enc"), QStringLiteral(" ")));
    // No user is stored at this point, so the password entry alone decides whether credentials
    // count as configured.
    QVERIFY(db->atCredenciaisConfiguradas()); // not trimmed
    QVERIFY(db->configSet(QStringLiteral("at_utilizador"), QStringLiteral("509999999/1")));
    QCOMPARE(db->atUtilizadorConfigurado(), QStringLiteral("509999999/1"));
}

void TstSeries::clienteWebService()
{
    ATSeriesWebService cliente;
    // The result has the same five keys as any caller reads: -1 stands for no result code, and the
    // reason is in erro.
    const QVariantMap esperado{{"ok", false},
                               {"codValidacao", QString()},
                               {"erro", I18n::t(QStringLiteral("fis.at_ws_erro_sem_openssl"))},
                               {"codResultOper", -1},
                               {"msgResultOper", QString()}};
    // The environment makes no difference: all three, the empty one included, end in the same
    // error.
    for (const char *ambiente : {"producao", "teste", ""}) {
        const QVariantMap r = cliente.registarSerieQml(
            QString::fromLatin1(ambiente), "509999999/1", "segredo", "/cert.pfx", "pfx", "/at.pem",
            "260301A", "N", "SI", "FS", 1, "2026-01-05", 0, "PI");
        QCOMPARE(r, esperado);
    }
    // Guards the comparisons above: if the message were empty, they would pass without any reason
    // being given to the user.
    QVERIFY(!esperado.value("erro").toString().isEmpty());
    // Decryption gives an empty string for filled and for empty arguments alike.
    QCOMPARE(cliente.decifrarPassword("c2VncmVkbw==", "a2V5a2V5a2V5a2V5"), QString());
    QCOMPARE(cliente.decifrarPassword(QString(), QString()), QString());
}

// Runs the tests under QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstSeries)
#include "tst_series.moc"
