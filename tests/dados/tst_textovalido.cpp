// Texts with a lone UTF-16 surrogate, from a script or from the central server: mended to
// U+FFFD where they enter, so what the database stores is the same text in valid UTF-8.
#include "app/databasemanager.h"
#include "app/textovalido.h"
#include "support/bdteste.h"
#include "support/servidorsyncfalso.h"
#include "sync/websyncclient.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTest>

#include <functional>

namespace {

// Feeds broken text straight to the mending functions, and then through each entry of a table of
// writers into a test database, where the stored bytes are compared with the mended text. ALTO and
// BAIXO open the high (D800 to DBFF) and low (DC00 to DFFF) surrogate ranges, so ALTO directly
// followed by BAIXO is a valid pair, U+10000, and either one elsewhere is alone. SUBSTITUTO is
// what a lone one has to become.
const QChar ALTO(0xD800);
const QChar BAIXO(0xDC00);
const QChar SUBSTITUTO(0xFFFD);
// U+1F600 as its surrogate pair: a whole pair is a character and stays.
const QString PAR = QString::fromUtf16(u"\U0001F600");

// A text as a script could hand it over: a lone high surrogate with a letter after it (the
// letter must survive), a lone low one, and a whole pair.
QString recebido()
{
    // The letters between ALTO and BAIXO matter: side by side the two would form a valid pair and
    // nothing would need mending.
    return QStringLiteral("abc") + ALTO + QStringLiteral("def") + BAIXO + QStringLiteral("g") + PAR;
}

// The expected form of recebido(): one U+FFFD for each lone unit, so both texts have 11 UTF-16
// units (3+1+3+1+1+2). recebido(), this text and RECEBIDO_JSON describe the same string and have
// to change together.
QString guardado()
{
    return QStringLiteral("abc") + SUBSTITUTO + QStringLiteral("def") + SUBSTITUTO + QStringLiteral("g") + PAR;
}

// The same text as a JSON string's escapes.
const char *const RECEBIDO_JSON = "abc\\ud800def\\uDC00g\\ud83d\\ude00";

// Calls a method by its name through Qt's meta-object system, so the argument types and their
// count are matched at run time, not by the compiler. Unused arguments stay empty and are ignored;
// gestaoSalvarUtilizadorQml needs all ten.
QVariantMap chamar(DatabaseManager *db, const char *metodo, QGenericArgument a1 = {}, QGenericArgument a2 = {},
                   QGenericArgument a3 = {}, QGenericArgument a4 = {}, QGenericArgument a5 = {},
                   QGenericArgument a6 = {}, QGenericArgument a7 = {}, QGenericArgument a8 = {},
                   QGenericArgument a9 = {}, QGenericArgument a10 = {})
{
    QVariantMap r;
    // When no method matches, r stays empty and its "ok" reads as false, so the entry fails
    // instead of passing unnoticed; the warning tells that case from a refusal by the method
    // itself.
    if (!QMetaObject::invokeMethod(db, metodo, Q_RETURN_ARG(QVariantMap, r), a1, a2, a3, a4, a5, a6, a7, a8, a9, a10))
        qWarning("%s not invoked", metodo);
    return r;
}

// One line of 1 x 2.5, so its total is 2.5. The sale's payment and the bill's total below repeat
// that amount and must follow any change to it.
QVariantList umItem(const QString &designacao)
{
    return {QVariantMap{{"artigo_id", 1}, {"codigo", "1"}, {"designacao", designacao}, {"preco_unit", 2.5},
                        {"iva", 23}, {"quantidade", 1}}};
}

// One way in for a text: it writes `texto` through that way; the query reads the stored
// value back as bytes.
struct Entrada {
    const char *nome;
    // True only when every call on the way reported success. The importarConfigJsonQml and pull
    // entries ignore `texto` and send RECEBIDO_JSON, because their text has to arrive as JSON
    // escapes.
    std::function<bool(BdTeste &, const QString &texto)> gravar;
    // Has to give one column and one row and carry no final semicolon, since the test wraps it in
    // parentheses as a scalar subquery. Several columns are joined with '|', and the test counts
    // those separators to know how many copies of the text to expect.
    const char *consulta;
};

const QList<Entrada> &entradas()
{
    // Built once, on the first call, and shared by the data function and the test, so an index
    // means the same entry in both. A new way in needs only a new element here.
    static const QList<Entrada> lista{
        {"configSet",
         [](BdTeste &t, const QString &texto) {
             // configSet returns a bool, not a map, so chamar() does not fit. Starting from false,
             // a call that never happened and a call that returned false both fail.
             bool ok = false;
             return QMetaObject::invokeMethod(t.db(), "configSet", Q_RETURN_ARG(bool, ok),
                                              Q_ARG(QString, QStringLiteral("nota")), Q_ARG(QString, texto))
                    && ok;
         },
         "SELECT valor FROM config WHERE chave = 'nota'"},
        {"gestaoSalvarComentarioQml",
         [](BdTeste &t, const QString &texto) {
             // The query reads the row with the highest id, so this relies on id 0 making the save
             // insert a row; the other gestaoSalvar entries that pass id 0 do the same.
             return chamar(t.db(), "gestaoSalvarComentarioQml", Q_ARG(int, 0), Q_ARG(QString, texto)).value("ok").toBool();
         },
         "SELECT descricao FROM comentarios ORDER BY id DESC LIMIT 1"},
        {"gestaoSalvarFamiliaQml",
         [](BdTeste &t, const QString &texto) {
             return chamar(t.db(), "gestaoSalvarFamiliaQml", Q_ARG(int, 0), Q_ARG(QString, texto),
                           Q_ARG(QString, QStringLiteral("#112233")))
                 .value("ok")
                 .toBool();
         },
         "SELECT nome FROM familias ORDER BY id DESC LIMIT 1"},
        {"gestaoSalvarUtilizadorQml",
         [](BdTeste &t, const QString &texto) {
             // The text goes in as the second and the tenth argument, and the query joins nome and
             // papel, so two copies are expected.
             return chamar(t.db(), "gestaoSalvarUtilizadorQml", Q_ARG(int, 0), Q_ARG(QString, texto),
                           Q_ARG(QString, QString()), Q_ARG(QString, QStringLiteral("86420")), Q_ARG(QString, QString()),
                           Q_ARG(bool, true), Q_ARG(bool, true), Q_ARG(bool, false), Q_ARG(bool, false),
                           Q_ARG(QString, texto))
                 .value("ok")
                 .toBool();
         },
         "SELECT nome || '|' || papel FROM utilizadores ORDER BY id DESC LIMIT 1"},
        {"gestaoSalvarSeccaoQml",
         [](BdTeste &t, const QString &texto) {
             return chamar(t.db(), "gestaoSalvarSeccaoQml", Q_ARG(int, 0), Q_ARG(QString, texto), Q_ARG(int, 0),
                           Q_ARG(int, 1), Q_ARG(bool, true))
                 .value("ok")
                 .toBool();
         },
         "SELECT nome FROM seccoes ORDER BY id DESC LIMIT 1"},
        {"gestaoSalvarImpressoraQml",
         [](BdTeste &t, const QString &texto) {
             return chamar(t.db(), "gestaoSalvarImpressoraQml", Q_ARG(int, 0), Q_ARG(QString, texto),
                           Q_ARG(QString, QStringLiteral("ecra")), Q_ARG(QString, QString()), Q_ARG(int, 1),
                           Q_ARG(bool, true), Q_ARG(bool, false))
                 .value("ok")
                 .toBool();
         },
         "SELECT nome FROM impressoras ORDER BY id DESC LIMIT 1"},
        {"gestaoSalvarArtigoQml",
         [](BdTeste &t, const QString &texto) {
             // Here the text sits inside a map instead of being an argument of its own, so mending
             // only plain string arguments would miss it.
             const QVariantMap dados{{"designacao", texto}, {"codigo", QStringLiteral("Z9")}, {"preco1", 1.0}};
             return chamar(t.db(), "gestaoSalvarArtigoQml", Q_ARG(QVariantMap, dados)).value("ok").toBool();
         },
         "SELECT designacao FROM artigos ORDER BY id DESC LIMIT 1"},
        {"caixaMovimentoQml",
         [](BdTeste &t, const QString &texto) {
             // The till is opened first, and && skips the movement if that fails. The movement is
             // written last, so the highest id in caixa is its row.
             return chamar(t.db(), "caixaAbrirQml", Q_ARG(int, 1), Q_ARG(double, 50.0)).value("ok").toBool()
                    && chamar(t.db(), "caixaMovimentoQml", Q_ARG(int, 1), Q_ARG(QString, QStringLiteral("Sangria")),
                              Q_ARG(double, 5.0), Q_ARG(QString, texto))
                           .value("ok")
                           .toBool();
         },
         "SELECT descricao FROM caixa ORDER BY id DESC LIMIT 1"},
        {"registarVendaRealQml",
         [](BdTeste &t, const QString &texto) {
             const QVariantList pagamentos{QVariantMap{{"metodo", "cash"}, {"valor", 2.5}, {"recebido", 2.5}}};
             // The text enters at three places: the item's designacao, nested in a list of maps,
             // and the sixth and eighth arguments. The query joins three columns to match, and the
             // sale has a single line, so the JOIN gives one row.
             return chamar(t.db(), "caixaAbrirQml", Q_ARG(int, 1), Q_ARG(double, 50.0)).value("ok").toBool()
                    && chamar(t.db(), "registarVendaRealQml", Q_ARG(int, 0), Q_ARG(QVariantList, umItem(texto)),
                              Q_ARG(QVariantList, pagamentos), Q_ARG(int, 1), Q_ARG(QVariantList, QVariantList()),
                              Q_ARG(QString, texto), Q_ARG(QString, QString()), Q_ARG(QString, texto))
                           .value("ok")
                           .toBool();
         },
         "SELECT l.designacao || '|' || d.nome_cf || '|' || d.cliente_morada FROM docs d "
         "JOIN doc_linhas l ON l.doc_id = d.id ORDER BY d.id DESC LIMIT 1"},
        {"registarConsultaQml",
         [](BdTeste &t, const QString &texto) {
             return chamar(t.db(), "caixaAbrirQml", Q_ARG(int, 1), Q_ARG(double, 50.0)).value("ok").toBool()
                    && chamar(t.db(), "registarConsultaQml", Q_ARG(int, 1), Q_ARG(QString, texto), Q_ARG(int, 1),
                              Q_ARG(QVariantList, umItem(texto)))
                           .value("ok")
                           .toBool();
         },
         "SELECT designacao FROM consulta_linhas ORDER BY id DESC LIMIT 1"},
        {"atualizarContaQml",
         [](BdTeste &t, const QString &texto) {
             // A failed opening leaves no conta_id, which toInt() turns into 0; the conta > 0 test
             // below then stops before updating a bill that does not exist.
             const int conta = chamar(t.db(), "contaAbrirOuCarregarQml", Q_ARG(int, 1), Q_ARG(int, 1))
                                   .value("conta_id")
                                   .toInt();
             bool ok = false;
             return conta > 0
                    && QMetaObject::invokeMethod(t.db(), "atualizarContaQml", Q_RETURN_ARG(bool, ok), Q_ARG(int, conta),
                                                 Q_ARG(QVariantList, umItem(texto)), Q_ARG(double, 2.5))
                    && ok;
         },
         // The bill's lines are kept as JSON; its text is what the sale will store.
         "SELECT json_extract(itens, '$[0].designacao') FROM contas_abertas ORDER BY id DESC LIMIT 1"},
        {"configurarZonasMesasIniciaisQml",
         [](BdTeste &t, const QString &texto) {
             const QVariantList zonas{QVariantMap{{"nome", texto}, {"mesas", 1}}};
             return chamar(t.db(), "configurarZonasMesasIniciaisQml", Q_ARG(QVariantList, zonas)).value("ok").toBool();
         },
         "SELECT nome FROM zonas ORDER BY id DESC LIMIT 1"},
        {"importarConfigJsonQml",
         [](BdTeste &t, const QString &) {
             const QString caminho = t.pasta() + QStringLiteral("/loja.json");
             QFile f(caminho);
             if (!f.open(QIODevice::WriteOnly))
                 return false;
             // The escapes go into the file as plain ASCII characters, and the lone surrogates
             // appear only when the JSON is parsed. They could not be written directly, as UTF-8
             // has no valid form for a lone surrogate.
             f.write(QByteArray(R"({"sync_servidor_url":"http://127.0.0.1:1","sync_api_key":"k","sync_loja_id":3,)")
                     + R"("loja_nome":")" + RECEBIDO_JSON + R"("})");
             // Closing flushes QFile's buffer; without it the import, which opens the file by its
             // path, could read it empty or cut short.
             f.close();
             return chamar(t.db(), "importarConfigJsonQml", Q_ARG(QString, caminho)).value("ok").toBool();
         },
         "SELECT valor FROM config WHERE chave = 'loja_nome'"},
        {"pull",
         [](BdTeste &t, const QString &) {
             LigacaoSyncTeste ligado(t.db());
             // One answer carries the text in two tables, as a family's nome and as a config
             // valor, so a single pull checks both and the query joins them.
             const QByteArray corpo = QByteArray(R"({"ok":true,"familias":[{"id":70,"uid":"f70","nome":")")
                                      + RECEBIDO_JSON + R"(","ativo":1}],"config":[{"chave":"nota","valor":")"
                                      + RECEBIDO_JSON + R"("}]})";
             // The answer has to be in place before puxarCatalogo() asks for it.
             ligado.servidor.responder(ServidorSyncFalso::PULL, RespostaSync::bruta(corpo, 200, "application/json"));
             QString erro;
             return ligado.ok() && ligado.cliente.puxarCatalogo(&erro);
         },
         "SELECT f.nome || '|' || c.valor FROM familias f, config c WHERE f.uid = 'f70' AND c.chave = 'nota'"},
    };
    return lista;
}

} // namespace

// Qt Test runs each private slot as a test and, where a slot of the same name ending in _data
// exists, calls that first and repeats the test once for each row it added.
class TstTextoValido : public QObject
{
    Q_OBJECT

private slots:
    void textoValido_data();
    void textoValido();
    void valoresEJsonEmQualquerNivel();
    void jsonSemEscapesNaoEPercorrido();

    void entradasGuardamUtf8Valido_data();
    void entradasGuardamUtf8Valido();
};

void TstTextoValido::textoValido_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("sem surrogates") << QStringLiteral("Café €") << QStringLiteral("Café €");
    // QCOMPARE treats a null and an empty QString as equal, so this row accepts either as the
    // result.
    QTest::newRow("vazio") << QString() << QString();
    QTest::newRow("par inteiro") << PAR << PAR;
    QTest::newRow("alto antes de uma letra") << QStringLiteral("a") + ALTO + QStringLiteral("b")
                                             << QStringLiteral("a") + SUBSTITUTO + QStringLiteral("b");
    QTest::newRow("baixo sozinho") << QStringLiteral("a") + BAIXO << QStringLiteral("a") + SUBSTITUTO;
    QTest::newRow("alto no fim") << QStringLiteral("a") + ALTO << QStringLiteral("a") + SUBSTITUTO;
    // In the wrong order neither unit pairs with the other, so each gets its own U+FFFD. The
    // QString() around the first makes + join strings, as two QChar alone would not.
    QTest::newRow("par trocado") << QString(BAIXO) + ALTO << QString(SUBSTITUTO) + SUBSTITUTO;
    // Only the second high surrogate is followed by a low one. The first becomes U+FFFD and the
    // other two stay as U+10000, so a high surrogate must not be paired without looking at the
    // very next unit.
    QTest::newRow("dois altos e um baixo") << QString(ALTO) + ALTO + BAIXO << QString(SUBSTITUTO) + ALTO + BAIXO;
    QTest::newRow("misto") << recebido() << guardado();
}

void TstTextoValido::textoValido()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // The :: is needed: inside this class the plain name finds the test slot, which takes no
    // argument.
    const QString r = ::textoValido(texto);
    QCOMPARE(r, esperado);
    // A lone surrogate does not survive toUtf8(), so the round trip shows that the result encodes
    // without loss.
    QCOMPARE(QString::fromUtf8(r.toUtf8()), esperado);
}

void TstTextoValido::valoresEJsonEmQualquerNivel()
{
    // Puts the text in a map key, in a list, in a string list within that list and in a nested
    // map, with a number among them that has to come through unchanged.
    const QVariantMap mapa{{recebido(), QVariantList{recebido(), 7, QStringList{recebido()}}},
                           {QStringLiteral("m"), QVariantMap{{QStringLiteral("x"), recebido()}}}};
    const QVariantMap esperado{{guardado(), QVariantList{guardado(), 7, QStringList{guardado()}}},
                               {QStringLiteral("m"), QVariantMap{{QStringLiteral("x"), guardado()}}}};
    QCOMPARE(mapaValido(mapa), esperado);

    QJsonParseError erro;
    // With T for the escaped text, this is {"T":["T",{"k":"T"},1]}: a key, an array element and a
    // value one object deeper.
    const QByteArray json = QByteArray("{\"") + RECEBIDO_JSON + "\":[\"" + RECEBIDO_JSON + "\",{\"k\":\"" + RECEBIDO_JSON
                            + "\"},1]}";
    const QJsonDocument d = lerJsonValido(json, &erro);
    QCOMPARE(erro.error, QJsonParseError::NoError);
    const QJsonObject o = d.object();
    // Comparing the whole key list also shows that the unmended key is not left beside the mended
    // one.
    QCOMPARE(o.keys(), QStringList{guardado()});
    const QJsonArray a = o.value(guardado()).toArray();
    QCOMPARE(a.at(0).toString(), guardado());
    QCOMPARE(a.at(1).toObject().value(QStringLiteral("k")).toString(), guardado());
    QCOMPARE(a.at(2).toInt(), 1);
}

// Plain JSON comes back exactly as the parser gives it; a backslash before "ud800" that
// is itself escaped is no surrogate.
void TstTextoValido::jsonSemEscapesNaoEPercorrido()
{
    const QByteArray json = "{\"a\":\"Caf\\u00e9 \\\\ud800\",\"b\":[1,2]}";
    QJsonParseError erro;
    const QJsonDocument d = lerJsonValido(json, &erro);
    QCOMPARE(erro.error, QJsonParseError::NoError);
    QCOMPARE(d, QJsonDocument::fromJson(json));
    QCOMPARE(d.object().value(QStringLiteral("a")).toString(), QStringLiteral("Café \\ud800"));
    // A cut-short document gives a null result, and the error argument may be left out.
    QVERIFY(lerJsonValido("[").isNull());
}

void TstTextoValido::entradasGuardamUtf8Valido_data()
{
    QTest::addColumn<int>("indice");
    // Only the index travels as test data; the test looks the entry up again in the same list.
    for (int i = 0; i < entradas().size(); ++i)
        QTest::newRow(entradas().at(i).nome) << i;
}

// Through every way in, the text arrives stored as the mended text in valid UTF-8, its
// letter after the lone surrogate kept.
void TstTextoValido::entradasGuardamUtf8Valido()
{
    QFETCH(int, indice);
    const Entrada &e = entradas().at(indice);
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(e.gravar(t, recebido()));
    // The cast to BLOB returns the bytes as stored. Read as text, they would be decoded into a
    // QString first, which could hide invalid UTF-8.
    const QByteArray bytes = t.valor(QStringLiteral("SELECT CAST((%1) AS BLOB)").arg(QLatin1String(e.consulta))).toByteArray();
    QString esperado = guardado();
    // The sale's query has two '|' separators, so partes is 3 and the loop adds two more copies; a
    // query without any gives 1 and the loop does not run. The text itself must therefore hold no
    // '|'.
    const int partes = QString::fromLatin1(e.consulta).count(QStringLiteral("'|'")) + 1;
    for (int i = 1; i < partes; ++i)
        esperado += QLatin1Char('|') + guardado();
    QCOMPARE(bytes, esperado.toUtf8());
}

// Starts a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TstTextoValido)
#include "tst_textovalido.moc"
