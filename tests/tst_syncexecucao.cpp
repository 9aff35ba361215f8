// The sync run against a real HTTP peer: the ping and the store's history check, the
// numbering check, the blocked state, the order of the steps and the one signal per run.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/servidorsyncfalso.h"
#include "sync/websyncclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Documents and consultations numbered at the till in its current series: type 1 up to
// 5, and consultations of type 9 up to 2.
bool numeracaoLocal(BdTeste &t)
{
    // numeracao() puts this same serieAtual(1) value into the server's reply, so the rows and the
    // reply speak of one series whatever the database uses.
    const QString serie = t.db()->serieAtual(1);
    // Both loops test ok before each insert, so the first failure stops the seeding and reaches
    // the caller as false.
    bool ok = true;
    // The statement uses %1 twice and arg(n) fills both places: n = 3 gives numero 3 and uid 'd3'.
    for (int n = 1; ok && n <= 5; ++n)
        ok = t.sql(QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                  "VALUES (1, %1, '2025-01-01', '10:00:00', '%2', 'FS', 'd%1')")
                       .arg(n)
                       .arg(serie));
    // %2 stands before %1 here, but the arg order still holds, because QString::arg replaces the
    // lowest-numbered marker first, not the leftmost one.
    for (int n = 1; ok && n <= 2; ++n)
        ok = t.sql(QStringLiteral("INSERT INTO consultas (tipo_doc, doc_type, doc_serie, numero, uid) "
                                  "VALUES (9, 'CM', '%2', %1, 'c%1')")
                       .arg(n)
                       .arg(serie));
    return ok;
}

} // namespace

// Each test creates its own fake server and client, so prepared replies and request counts do not
// carry over from one row to the next. The _data slots fill the table that Qt Test feeds to the
// slot of the same name, one run per row.
class TstSyncExecucao : public QObject
{
    Q_OBJECT

private slots:
    void pingRespostas_data();
    void pingRespostas();
    void pingNaoConfiguradoNaoContacta();
    void lojaVazia_data();
    void lojaVazia();
    void numeracao_data();
    void numeracao();
    void numeracaoSemBdNaoPergunta();
};

void TstSyncExecucao::pingRespostas_data()
{
    // QFETCH finds these columns by name and type at run time, so a rename here must be made in
    // pingRespostas() too. The values in each row follow the column order.
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("erro");
    // This is the fallback text for a refusal that brings no usable text of its own, and for a
    // body that cannot be read as a reply.
    const QString inesperada = I18n::t(QStringLiteral("sync.erro_resposta_inesperada"));
    QTest::newRow("ok") << 200 << QByteArray(R"({"ok":true})") << true << QString();
    // A text sent by the server takes precedence over the fallback message.
    QTest::newRow("recusa com texto") << 200 << QByteArray(R"({"ok":false,"erro":"loja suspensa"})") << false
                                      << QStringLiteral("loja suspensa");
    QTest::newRow("recusa sem texto") << 200 << QByteArray(R"({"ok":false})") << false << inesperada;
    // Only a JSON true is a success; the number 1 is not converted.
    QTest::newRow("ok numerico") << 200 << QByteArray(R"({"ok":1})") << false << inesperada;
    // This is valid JSON, but not an object, so it has no ok field to read.
    QTest::newRow("array") << 200 << QByteArray("[]") << false << inesperada;
    QTest::newRow("vazio") << 200 << QByteArray() << false << inesperada;
    // A numeric erro is treated as absent, so the user does not get a bare "7" as the message.
    QTest::newRow("erro nao texto") << 200 << QByteArray(R"({"ok":false,"erro":7})") << false << inesperada;
}

void TstSyncExecucao::pingRespostas()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, corpo);
    QFETCH(bool, ok);
    QFETCH(QString, erro);
    BdTeste t;
    // Declared after t, so it is destroyed before the database its client was given.
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::bruta(corpo, estado, "application/json"));
    QString obtido;
    QCOMPARE(ligado.cliente.ping(&obtido), ok);
    // In the success row the expected text is empty, so a successful ping must not leave a message
    // behind.
    QCOMPARE(obtido, erro);
    const QList<PedidoSync> pedidos = ligado.servidor.pedidos(ServidorSyncFalso::PING);
    // One request per ping, even after a refusal: the client does not retry. A failed comparison
    // also leaves the function here, before at(0) could read an empty list.
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).metodo, QByteArray("GET"));
    QVERIFY(pedidos.at(0).consulta.isEmpty());
}

void TstSyncExecucao::pingNaoConfiguradoNaoContacta()
{
    BdTeste t;
    ServidorSyncFalso servidor;
    // The server really listens, so the final check on its requests shows that the client held
    // back, not that a connection failed.
    QVERIFY(servidor.iniciar());
    WebSyncClient cliente(t.db());
    // Only the second argument is empty, and that alone makes the client count as not configured.
    cliente.configurar(servidor.url(), QString(), LigacaoSyncTeste::LOJA);
    QString erro;
    QVERIFY(!cliente.ping(&erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_nao_configurado")));
    // Starts as true so that the check below proves the call wrote false. The name follows the
    // other rule: on failure it keeps what the caller had.
    bool vazia = true;
    QString nome = QStringLiteral("intacto");
    // Cleared so that the message left by ping() cannot satisfy the comparison after the second
    // call.
    erro.clear();
    QVERIFY(!cliente.lojaVaziaNoServidor(&vazia, &nome, &erro));
    QVERIFY(!vazia);
    QCOMPARE(nome, QStringLiteral("intacto"));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_nao_configurado")));
    QVERIFY(servidor.pedidos().isEmpty());
}

// The shop counts as empty only when the count is the number 0. A missing count, a null or the
// text "0" gives false, while the call itself still succeeds.
void TstSyncExecucao::lojaVazia_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("vazia");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("erro");
    QTest::newRow("sem documentos") << QByteArray(R"({"ok":true,"loja":"Café Central","docs_no_servidor":0})")
                                    << true << true << QStringLiteral("Café Central") << QString();
    QTest::newRow("com documentos") << QByteArray(R"({"ok":true,"loja":"Café Central","docs_no_servidor":12})")
                                    << true << false << QStringLiteral("Café Central") << QString();
    QTest::newRow("contagem ausente") << QByteArray(R"({"ok":true,"loja":"X"})") << true << false
                                      << QStringLiteral("X") << QString();
    // Without a loja field a successful call still writes the name, so "intacto" is replaced by an
    // empty string.
    QTest::newRow("contagem em texto") << QByteArray(R"({"ok":true,"docs_no_servidor":"0"})") << true << false
                                       << QString() << QString();
    QTest::newRow("contagem nula") << QByteArray(R"({"ok":true,"docs_no_servidor":null})") << true << false
                                   << QString() << QString();
    // The refusal is decided before the count is used: docs_no_servidor is 0, yet vazia is false
    // and the name stays untouched.
    QTest::newRow("recusa") << QByteArray(R"({"ok":false,"erro":"chave inválida","docs_no_servidor":0})") << false
                            << false << QStringLiteral("intacto") << QStringLiteral("chave inválida");
}

void TstSyncExecucao::lojaVazia()
{
    QFETCH(QByteArray, corpo);
    QFETCH(bool, ok);
    QFETCH(bool, vazia);
    QFETCH(QString, nome);
    QFETCH(QString, erro);
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::bruta(corpo, 200, "application/json"));

    // Starts at the opposite of the expected value, so a call that forgets to write its result
    // fails the comparison.
    bool obtidaVazia = !vazia;
    QString obtidoNome = QStringLiteral("intacto");
    QString obtidoErro;
    QCOMPARE(ligado.cliente.lojaVaziaNoServidor(&obtidaVazia, &obtidoNome, &obtidoErro), ok);
    QCOMPARE(obtidaVazia, vazia);
    QCOMPARE(obtidoNome, nome);
    QCOMPARE(obtidoErro, erro);

    QVariantMap mapa;
    // Called by name through the meta-object, as QML would do it, so the test also fails if the
    // method stops being invokable or changes its return type.
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "lojaVaziaNoServidorQml", Q_RETURN_ARG(QVariantMap, mapa)));
    QCOMPARE(mapa.value(QStringLiteral("ok")).toBool(), ok);
    QCOMPARE(mapa.value(QStringLiteral("vazia")).toBool(), vazia);
    // The map has no earlier value to preserve, so a refusal gives an empty name here, where the
    // pointer version leaves "intacto".
    QCOMPARE(mapa.value(QStringLiteral("nomeLoja")).toString(), ok ? nome : QString());
    QCOMPARE(mapa.value(QStringLiteral("erro")).toString(), erro);
    // value() on a missing key reads as false or as empty text and could pass the checks above in
    // the refusal row; the size shows that all four entries are there.
    QCOMPARE(mapa.size(), 4);
}

// The till stands at 5 for documents of type 1 and at 2 for consultations of type 9. A divergence
// means that the server holds a higher number in the same series.
void TstSyncExecucao::numeracao_data()
{
    QTest::addColumn<QByteArray>("resposta"); // "%S" stands for the till's current series
    QTest::addColumn<bool>("divergente");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("iguais") << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"1":5},"consultas":{"9":2}})")
                            << false << false;
    // 5 at the till against 4 on the server is no divergence; only the server being ahead counts.
    QTest::newRow("caixa acima") << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"1":4},"consultas":{}})")
                                << false << false;
    // 6 is above the till's 5. The reply has no consultas object, and that is not an error.
    QTest::newRow("documento acima") << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"1":6}})") << true
                                     << false;
    QTest::newRow("consulta acima") << QByteArray(R"({"ok":true,"doc_serie":"%S","consultas":{"9":3}})") << true
                                    << false;
    // The till has no row of type 2, so its last number counts as 0 and the server's 3 is above
    // it.
    QTest::newRow("tipo que a caixa nunca numerou")
        << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"2":3}})") << true << false;
    // Read as a number "99" would exceed 5, but text counts as 0 and stays below it.
    QTest::newRow("numero em texto conta 0")
        << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"1":"99"}})") << false << false;
    // 500 is far above 5, but numbers of different series are not comparable, so the check ends
    // without divergence or warning. A reply with no series is treated alike.
    QTest::newRow("outra serie") << QByteArray(R"({"ok":true,"doc_serie":"990101Z","docs":{"1":500}})") << false
                                 << false;
    QTest::newRow("sem serie") << QByteArray(R"({"ok":true,"docs":{"1":500}})") << false << false;
    // A refused reply is not searched for numbers: 500 raises no divergence, only the warning that
    // the check failed.
    QTest::newRow("recusa") << QByteArray(R"({"ok":false,"doc_serie":"%S","docs":{"1":500}})") << false << true;
    QTest::newRow("nao json") << QByteArray("<html>") << false << true;
}

void TstSyncExecucao::numeracao()
{
    QFETCH(QByteArray, resposta);
    QFETCH(bool, divergente);
    QFETCH(bool, aviso);
    BdTeste t;
    QVERIFY(numeracaoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    resposta.replace("%S", t.db()->serieAtual(1).toUtf8());
    ligado.servidor.responder(ServidorSyncFalso::VERIFICAR_NUMERACAO,
                              RespostaSync::bruta(resposta, 200, "application/json"));
    // Both outputs start with wrong values: the flag is inverted and the old text must be cleared
    // when there is no warning.
    bool obtido = !divergente;
    QString textoAviso = QStringLiteral("antigo");
    // True is expected in every row, also for a refusal or for HTML. A check that could not be
    // made is told through the warning, not through the return value.
    QVERIFY(ligado.cliente.verificarNumeracao(&obtido, &textoAviso));
    QCOMPARE(obtido, divergente);
    QCOMPARE(textoAviso, aviso ? I18n::t(QStringLiteral("gestao.sync_verificacao_numeracao_falhou")) : QString());
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::VERIFICAR_NUMERACAO), 1);
}

void TstSyncExecucao::numeracaoSemBdNaoPergunta()
{
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    WebSyncClient cliente(nullptr);
    // The connection values are filled in, so it is the null database that keeps the client from
    // asking.
    cliente.configurar(servidor.url(), QStringLiteral("k"), 1);
    bool divergente = true;
    QString aviso = QStringLiteral("antigo");
    // With no local numbers to compare, the call succeeds and resets both outputs.
    QVERIFY(cliente.verificarNumeracao(&divergente, &aviso));
    QVERIFY(!divergente);
    QVERIFY(aviso.isEmpty());
    QVERIFY(servidor.pedidos().isEmpty());
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it
// for the test to link.
QTEST_MAIN(TstSyncExecucao)
#include "tst_syncexecucao.moc"
