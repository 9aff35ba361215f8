// Commands to the central server against a real HTTP peer: the new series, the store
// profile and the zone and table commands, with their bodies and replies.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/servidorsyncfalso.h"
#include "sync/websyncclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {

using Comando = std::function<bool(WebSyncClient &, QString *)>;
// An invokable twin called through the meta-object system, as the scriptable interface does.
using Gemeo = std::function<QVariantMap(WebSyncClient &)>;

// Calls an invokable method by name with up to seven arguments. Arguments left at their default
// are empty and end the list, so one helper serves methods of different lengths. The types named
// in Q_ARG must match the method's parameters, as they are checked at run time and not by the
// compiler.
QVariantMap invocar(WebSyncClient &c, const char *nome, QGenericArgument a = {}, QGenericArgument b = {},
                    QGenericArgument d = {}, QGenericArgument e = {}, QGenericArgument f = {},
                    QGenericArgument g = {}, QGenericArgument h = {})
{
    QVariantMap mapa;
    // A name or argument list that matches no method leaves the map empty. The extra key makes the
    // comparison in the test fail with a visible cause.
    if (!QMetaObject::invokeMethod(&c, nome, Q_RETURN_ARG(QVariantMap, mapa), a, b, d, e, f, g, h))
        mapa.insert(QStringLiteral("invocado"), false);
    return mapa;
}

} // namespace

// The test table stores its cells by meta type, so std::function types must be declared before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Comando)
Q_DECLARE_METATYPE(Gemeo)

class TstSyncComandos : public QObject
{
    Q_OBJECT

private slots:
    void corposDasZonasEMesas_data();
    void corposDasZonasEMesas();
    void idDaCriacao_data();
    void idDaCriacao();
    void recusaDasZonasEMesas();
    void novaSerie_data();
    void novaSerie();
    void perfilDaLoja_data();
    void perfilDaLoja();
    void naoConfiguradoNadaEnvia();
    void gemeosPuxamDepois_data();
    void gemeosPuxamDepois();
    void gemeoNaoConfiguradoNaoPuxa();
};

// Each row pairs one call with the whole JSON object it must send, so an extra field fails the
// comparison just as a missing one does.
void TstSyncComandos::corposDasZonasEMesas_data()
{
    QTest::addColumn<Comando>("comando");
    QTest::addColumn<QJsonObject>("corpo");
    // The name goes out with its outer spaces, since these commands do not trim. The null pointer
    // shows that a caller may do without the new id.
    QTest::newRow("zona nova") << Comando([](WebSyncClient &c, QString *e) {
        return c.zonaCriar(QStringLiteral(" Sala "), 2, nullptr, e);
    }) << objeto(R"({"acao":"nova_zona","nome":" Sala ","ordem":2})");
    // An inactive zone is sent as an explicit false; leaving the field out would not tell the
    // server to deactivate it.
    QTest::newRow("zona editada inativa") << Comando([](WebSyncClient &c, QString *e) {
        return c.zonaEditar(5, QStringLiteral("Esplanada"), 3, false, e);
    }) << objeto(R"({"acao":"editar_zona","id":5,"nome":"Esplanada","ordem":3,"ativo":false})");
    QTest::newRow("zona apagada") << Comando([](WebSyncClient &c, QString *e) { return c.zonaApagar(5, e); })
                                  << objeto(R"({"acao":"apagar_zona","id":5})");
    // Zone 0 means no zone, and the body then has no zona_id at all, rather than a 0 or a null.
    QTest::newRow("mesa sem zona") << Comando([](WebSyncClient &c, QString *e) {
        return c.mesaCriar(QStringLiteral("M1"), 4, 0, 1, true, nullptr, e);
    }) << objeto(R"({"acao":"nova_mesa","nome":"M1","lugares":4,"ordem":1,"multi_conta":true})");
    // A negative zone is treated like 0 and is left out as well.
    QTest::newRow("mesa zona negativa") << Comando([](WebSyncClient &c, QString *e) {
        return c.mesaCriar(QStringLiteral("M2"), 2, -1, 0, false, nullptr, e);
    }) << objeto(R"({"acao":"nova_mesa","nome":"M2","lugares":2,"ordem":0,"multi_conta":false})");
    // With a real zone the field appears: the arguments 6, 3, 2 become lugares 6, zona_id 3 and
    // ordem 2.
    QTest::newRow("mesa na zona 3") << Comando([](WebSyncClient &c, QString *e) {
        return c.mesaCriar(QStringLiteral("M3"), 6, 3, 2, false, nullptr, e);
    }) << objeto(R"({"acao":"nova_mesa","nome":"M3","lugares":6,"zona_id":3,"ordem":2,"multi_conta":false})");
    // The integers are easy to swap, so they differ here: after the name, 1, 3, 4 are lugares,
    // zona_id and ordem. The two flags differ too, true for ativo and false for multi_conta.
    QTest::newRow("mesa editada") << Comando([](WebSyncClient &c, QString *e) {
        return c.mesaEditar(9, QStringLiteral("Balcão"), 1, 3, 4, true, false, e);
    }) << objeto(R"({"acao":"editar_mesa","id":9,"nome":"Balcão","lugares":1,"zona_id":3,"ordem":4,)"
                 R"("ativo":true,"multi_conta":false})");
    // Editing follows the same rule as creating: zone 0 drops the field. The flags are reversed
    // from the row above, so a fixed or swapped value fails in one of the two.
    QTest::newRow("mesa editada sem zona") << Comando([](WebSyncClient &c, QString *e) {
        return c.mesaEditar(9, QStringLiteral("Balcão"), 1, 0, 4, false, true, e);
    }) << objeto(R"({"acao":"editar_mesa","id":9,"nome":"Balcão","lugares":1,"ordem":4,"ativo":false,)"
                 R"("multi_conta":true})");
    QTest::newRow("mesa apagada") << Comando([](WebSyncClient &c, QString *e) { return c.mesaApagar(9, e); })
                                  << objeto(R"({"acao":"apagar_mesa","id":9})");
}

void TstSyncComandos::corposDasZonasEMesas()
{
    QFETCH(Comando, comando);
    QFETCH(QJsonObject, corpo);
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    // Old text is put in on purpose, so the check below can tell a cleared error from one that was
    // not touched.
    QString erro = QStringLiteral("de antes");
    QVERIFY(comando(ligado.cliente, &erro));
    QVERIFY(erro.isEmpty()); // the zone and table commands start from an empty error text
    const QList<PedidoSync> pedidos = ligado.servidor.pedidos(ServidorSyncFalso::ZONAS_MESAS);
    // Exactly one request: a command that was repeated, or sent in two parts, would fail here.
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).metodo, QByteArray("POST"));
    // Equal objects hold equal JSON types: a flag is a boolean, never 0 or 1.
    QCOMPARE(pedidos.at(0).json(), corpo);
    // Comparing parsed objects ignores layout, so the raw bytes are checked as well: the JSON must
    // be compact. The exception is for a name that has spaces of its own, such as " Sala ".
    QVERIFY(!pedidos.at(0).corpo.contains(' ') || corpo.value("nome").toString().contains(' '));
}

void TstSyncComandos::idDaCriacao_data()
{
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<int>("id");
    QTest::newRow("com id") << QByteArray(R"({"ok":true,"id":42})") << 42;
    // A success without an id is still a success; the caller then gets 0.
    QTest::newRow("sem id") << QByteArray(R"({"ok":true})") << 0;
}

void TstSyncComandos::idDaCriacao()
{
    QFETCH(QByteArray, resposta);
    QFETCH(int, id);
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    // This reply stands for both calls below, so the zone and the table creation are checked
    // against the same answer.
    ligado.servidor.responder(ServidorSyncFalso::ZONAS_MESAS, RespostaSync::bruta(resposta, 200, "application/json"));
    QString erro;
    // Starting at -1 shows that the call wrote the value, even when the expected id is 0.
    int obtido = -1;
    QVERIFY(ligado.cliente.zonaCriar(QStringLiteral("Sala"), 1, &obtido, &erro));
    QCOMPARE(obtido, id);
    obtido = -1;
    QVERIFY(ligado.cliente.mesaCriar(QStringLiteral("M"), 2, 0, 1, false, &obtido, &erro));
    QCOMPARE(obtido, id);
}

void TstSyncComandos::recusaDasZonasEMesas()
{
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    // Queued replies are used up one per request, in this order, so each zonaApagar call below
    // meets the next kind of refusal: a text from the server, no text, and an HTTP error.
    ligado.servidor.enfileirar(ServidorSyncFalso::ZONAS_MESAS, RespostaSync::falha(QStringLiteral("zona em uso")));
    ligado.servidor.enfileirar(ServidorSyncFalso::ZONAS_MESAS,
                               RespostaSync::bruta(R"({"ok":false})", 200, "application/json"));
    ligado.servidor.enfileirar(ServidorSyncFalso::ZONAS_MESAS, RespostaSync::falha(QStringLiteral("x"), 500));
    QString erro;
    QVERIFY(!ligado.cliente.zonaApagar(1, &erro));
    QCOMPARE(erro, QStringLiteral("zona em uso"));
    QVERIFY(!ligado.cliente.zonaApagar(1, &erro));
    // A refusal without a text of its own gets the client's general message, so the user does not
    // face an empty error.
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_resposta_inesperada")));
    QVERIFY(!ligado.cliente.zonaApagar(1, &erro));
    QVERIFY(!erro.isEmpty());
    QVERIFY(erro != QLatin1String("x")); // an HTTP error status is the network's failure
}

void TstSyncComandos::novaSerie_data()
{
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("revisao");
    QTest::addColumn<QString>("erro");
    QTest::newRow("revisao 4") << QByteArray(R"({"ok":true,"serie_revisao":4})") << true << 4 << QString();
    // A new series the reply does not name is no series the till can number with.
    const QString semRevisao = I18n::t(QStringLiteral("sync.erro_serie_revisao_ausente"));
    QTest::newRow("sem revisao") << QByteArray(R"({"ok":true})") << false << 0 << semRevisao;
    // Revision 0 is refused like a missing one, with the same message.
    QTest::newRow("revisao 0") << QByteArray(R"({"ok":true,"serie_revisao":0})") << false << 0 << semRevisao;
    // The type is strict: the text "4" is not converted to a number.
    QTest::newRow("revisao em texto") << QByteArray(R"({"ok":true,"serie_revisao":"4"})") << false << 0 << semRevisao;
    // A fraction is refused and not cut down to 2, which would number documents in a series the
    // server did not name.
    QTest::newRow("revisao 2.5") << QByteArray(R"({"ok":true,"serie_revisao":2.5})") << false << 0 << semRevisao;
    // Nor one the till cannot use: past the last letters, or a jump no server makes.
    const auto acimaMaxima = [](const QString &recebida) {
        // The received number is passed as text, so that a value too large for an int is still
        // quoted in full.
        return I18n::t(QStringLiteral("sync.erro_serie_revisao_acima_maxima"),
                       {{QStringLiteral("recebida"), recebida},
                        {QStringLiteral("maxima"), DatabaseManager::REVISAO_MAXIMA},
                        {QStringLiteral("letras"), QStringLiteral("ZZZ")}});
    };
    // This value is also far too big a jump from 0. The expected message shows that the maximum is
    // checked before the jump.
    QTest::newRow("o maior inteiro") << QByteArray(R"({"ok":true,"serie_revisao":2147483647})") << false << 0
                                     << acimaMaxima(QStringLiteral("2147483647"));
    // A number past the int range must not wrap round into a usable revision; it is refused with
    // its original digits.
    QTest::newRow("além dos inteiros") << QByteArray(R"({"ok":true,"serie_revisao":1000000000000})") << false << 0
                                       << acimaMaxima(QStringLiteral("1000000000000"));
    // The jump is measured from the current revision, here 0: 1001 is one too many, while the 1000
    // of the next row is still accepted.
    QTest::newRow("salto") << QByteArray(R"({"ok":true,"serie_revisao":1001})") << false << 0
                           << I18n::t(QStringLiteral("sync.erro_serie_revisao_salto"),
                                      {{QStringLiteral("recebida"), 1001},
                                       {QStringLiteral("atual"), 0},
                                       {QStringLiteral("salto"), DatabaseManager::SALTO_MAXIMO_REVISAO}});
    QTest::newRow("o maior salto") << QByteArray(R"({"ok":true,"serie_revisao":1000})") << true << 1000 << QString();
    // The refusal wins over the number beside it: revision 4 is not taken, and the caller gets 0.
    QTest::newRow("recusa") << QByteArray(R"({"ok":false,"serie_revisao":4})") << false << 0
                            << I18n::t(QStringLiteral("sync.erro_resposta_inesperada"));
    // When the server gives a reason, it reaches the caller word for word, accents included.
    QTest::newRow("recusa com texto") << QByteArray(R"({"ok":false,"erro":"só o gerente"})") << false << 0
                                      << QStringLiteral("só o gerente");
}

void TstSyncComandos::novaSerie()
{
    QFETCH(QByteArray, resposta);
    QFETCH(bool, ok);
    QFETCH(int, revisao);
    QFETCH(QString, erro);
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::NOVA_SERIE, RespostaSync::bruta(resposta, 200, "application/json"));
    QString obtido;
    // The -1 shows that refusals write the revision too: they must set it to 0 and not leave the
    // old value standing.
    int obtida = -1;
    QCOMPARE(ligado.cliente.iniciarNovaSerie(&obtido, &obtida), ok);
    QCOMPARE(obtida, revisao);
    QCOMPARE(obtido, erro);
    const QList<PedidoSync> pedidos = ligado.servidor.pedidos(ServidorSyncFalso::NOVA_SERIE);
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).metodo, QByteArray("POST"));
    // The command needs no data: the address alone says what is asked, and the POST body stays
    // empty.
    QVERIFY(pedidos.at(0).corpo.isEmpty());

    QVariantMap mapa;
    // The same reply is still set, so the twin must report the same outcome in map form. In the
    // "salto" row the message again names 0 as the current revision, so the first refusal has
    // changed nothing.
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "iniciarNovaSerieQml", Q_RETURN_ARG(QVariantMap, mapa)));
    QCOMPARE(mapa, (QVariantMap{{QStringLiteral("ok"), ok},
                                {QStringLiteral("erro"), erro},
                                {QStringLiteral("serie_revisao"), revisao}}));
    // A later reply the till can use is taken.
    ligado.servidor.responder(ServidorSyncFalso::NOVA_SERIE, RespostaSync::ok({{"serie_revisao", 4}}));
    // Checked after every row: a refusal does not block the next attempt, and 4 is taken even
    // after 1000 was accepted. On failure the client's own text is printed.
    QVERIFY2(ligado.cliente.iniciarNovaSerie(&obtido, &obtida), qPrintable(obtido));
    QCOMPARE(obtida, 4);
}

void TstSyncComandos::perfilDaLoja_data()
{
    QTest::addColumn<QVariantMap>("campos");
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QJsonObject>("corpo"); // empty: no request
    QTest::addColumn<bool>("aplicado");
    // Shows the cleaning of the fields: the address is trimmed, the blank slogan is dropped, the
    // numeric nif becomes text, and the keys "nome" and "loja_pais" are left out because they are
    // not profile fields.
    QTest::newRow("brancos de fora")
        << QVariantMap{{"morada", "  Rua Nova, 5  "}, {"slogan", "   "}, {"nif", 509999990}, {"nome", "ignorado"},
                       {"loja_pais", "PT"}}
        << QByteArray(R"({"ok":true,"aplicado":true})") << objeto(R"({"morada":"Rua Nova, 5","nif":"509999990"})")
        << true;
    // The ten accepted keys at once. The reply has no "aplicado", which counts as false although
    // the command succeeded.
    QTest::newRow("todos") << QVariantMap{{"nome_fiscal", "Café Lda"}, {"slogan", "Bom"}, {"nif", "123"},
                                          {"telefone", "21"}, {"email", "a@b.pt"}, {"site", "c.pt"},
                                          {"morada", "R"}, {"localidade", "Lisboa"}, {"cp", "1000-001"},
                                          {"pais", "PT"}}
                           << QByteArray(R"({"ok":true})")
                           << objeto(R"({"nome_fiscal":"Café Lda","slogan":"Bom","nif":"123","telefone":"21",)"
                                     R"("email":"a@b.pt","site":"c.pt","morada":"R","localidade":"Lisboa",)"
                                     R"("cp":"1000-001","pais":"PT"})")
                           << false;
    // Once the blanks are dropped nothing is left, so no request goes out and the empty reply is
    // not read.
    QTest::newRow("so brancos") << QVariantMap{{"morada", " "}, {"cp", ""}} << QByteArray() << QJsonObject() << false;
    // The prefix is not stripped: "loja_nif" is an unknown key and not another spelling of "nif".
    QTest::newRow("chaves com prefixo") << QVariantMap{{"loja_nif", "123"}, {"loja_morada", "Rua"}} << QByteArray()
                                        << QJsonObject() << false;
}

void TstSyncComandos::perfilDaLoja()
{
    QFETCH(QVariantMap, campos);
    QFETCH(QByteArray, resposta);
    QFETCH(QJsonObject, corpo);
    QFETCH(bool, aplicado);
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::PERFIL_LOJA, RespostaSync::bruta(resposta, 200, "application/json"));
    // Starting from the opposite of the expected value proves that the call sets the flag, also
    // when it sends nothing.
    bool obtido = !aplicado;
    // Unlike the zone and table commands, this one leaves the caller's error text alone on
    // success.
    QString erro = QStringLiteral("intacto");
    QVERIFY(ligado.cliente.enviarPerfilLoja(campos, &obtido, &erro));
    QCOMPARE(obtido, aplicado);
    QCOMPARE(erro, QStringLiteral("intacto"));
    const QList<PedidoSync> pedidos = ligado.servidor.pedidos(ServidorSyncFalso::PERFIL_LOJA);
    // An empty expected body stands for no request at all; the call above must still have returned
    // true.
    QCOMPARE(pedidos.size(), corpo.isEmpty() ? 0 : 1);
    if (!corpo.isEmpty())
        QCOMPARE(pedidos.at(0).json(), corpo);

    QVariantMap mapa;
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "enviarPerfilLojaQml", Q_RETURN_ARG(QVariantMap, mapa),
                                      Q_ARG(QVariantMap, campos)));
    // The twin has no earlier text to preserve, so its "erro" is empty on success, including the
    // cases that send nothing.
    QCOMPARE(mapa, (QVariantMap{{QStringLiteral("ok"), true},
                                {QStringLiteral("aplicado"), aplicado},
                                {QStringLiteral("erro"), QString()}}));
}

void TstSyncComandos::naoConfiguradoNadaEnvia()
{
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    WebSyncClient cliente(nullptr);
    // The address and the key are filled in, so the 0 alone makes the client count as not
    // configured.
    cliente.configurar(servidor.url(), QStringLiteral("k"), 0);
    const QString texto = I18n::t(QStringLiteral("sync.erro_nao_configurado"));
    QString erro;
    int n = -1;
    QVERIFY(!cliente.iniciarNovaSerie(&erro, &n));
    QCOMPARE(erro, texto);
    // Even without a request the outputs are set: the revision to 0 here, and the flag to false
    // further down.
    QCOMPARE(n, 0);
    bool aplicado = true;
    // Cleared between the calls, so that each comparison sees the text of its own command and not
    // one left by the previous call.
    erro.clear();
    QVERIFY(!cliente.enviarPerfilLoja({{"nif", "1"}}, &aplicado, &erro));
    QCOMPARE(erro, texto);
    QVERIFY(!aplicado);
    erro.clear();
    QVERIFY(!cliente.mesaApagar(1, &erro));
    QCOMPARE(erro, texto);
    // The server is running and reachable, so an empty list means that the client stopped before
    // the network.
    QVERIFY(servidor.pedidos().isEmpty());
}

void TstSyncComandos::gemeosPuxamDepois_data()
{
    QTest::addColumn<Gemeo>("gemeo");
    // Tells the test which twins carry an "id" key in their map; the editing and deleting ones
    // have just "ok" and "erro".
    QTest::addColumn<bool>("criacao");
    const QString nome = QStringLiteral("Pátio");
    // The name is captured by copy because the lambda runs later, in the test, when this function
    // and its local variable are gone.
    QTest::newRow("zonaCriarQml") << Gemeo([=](WebSyncClient &c) {
        return invocar(c, "zonaCriarQml", Q_ARG(QString, nome), Q_ARG(int, 1));
    }) << true;
    QTest::newRow("zonaEditarQml") << Gemeo([=](WebSyncClient &c) {
        return invocar(c, "zonaEditarQml", Q_ARG(int, 2), Q_ARG(QString, nome), Q_ARG(int, 1), Q_ARG(bool, false));
    }) << false;
    QTest::newRow("zonaApagarQml") << Gemeo([](WebSyncClient &c) { return invocar(c, "zonaApagarQml", Q_ARG(int, 2)); })
                                   << false;
    QTest::newRow("mesaCriarQml") << Gemeo([=](WebSyncClient &c) {
        return invocar(c, "mesaCriarQml", Q_ARG(QString, nome), Q_ARG(int, 4), Q_ARG(int, 1), Q_ARG(int, 1),
                       Q_ARG(bool, true));
    }) << true;
    QTest::newRow("mesaEditarQml") << Gemeo([=](WebSyncClient &c) {
        return invocar(c, "mesaEditarQml", Q_ARG(int, 3), Q_ARG(QString, nome), Q_ARG(int, 4), Q_ARG(int, 0),
                       Q_ARG(int, 1), Q_ARG(bool, true), Q_ARG(bool, false));
    }) << false;
    QTest::newRow("mesaApagarQml") << Gemeo([](WebSyncClient &c) { return invocar(c, "mesaApagarQml", Q_ARG(int, 3)); })
                                   << false;
}

void TstSyncComandos::gemeosPuxamDepois()
{
    QFETCH(Gemeo, gemeo);
    QFETCH(bool, criacao);
    // Declared before the connection so that it is destroyed after it: the client holds a pointer
    // to this database.
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // The command's reply and the pulled zone share the id 41. The editing and deleting twins
    // receive that id too, but must not pass it on.
    ligado.servidor.responder(ServidorSyncFalso::ZONAS_MESAS, RespostaSync::ok({{"id", 41}}));
    ligado.servidor.responder(
        ServidorSyncFalso::PULL,
        RespostaSync::ok({{"zonas", QJsonArray{objeto(R"({"id":41,"nome":"Pátio","ordem":1,"ativo":1})")}}}));

    // Success: the pull brings the change into the local tables.
    QVariantMap mapa = gemeo(ligado.cliente);
    QVariantMap esperado{{QStringLiteral("ok"), true}, {QStringLiteral("erro"), QString()}};
    if (criacao)
        esperado.insert(QStringLiteral("id"), 41);
    QCOMPARE(mapa, esperado);
    // Two requests in this order: first the command, then the pull. A pull sent first would fetch
    // the state from before the change.
    QCOMPARE(ligado.servidor.pedidos().size(), 2);
    QCOMPARE(ligado.servidor.pedidos().at(1).caminho, ServidorSyncFalso::PULL);
    // The row can come just from the pull reply, so finding it proves that the pull was stored and
    // not merely requested. The same zone is sent for the table twins too, as the check is about
    // the pull itself.
    QCOMPARE(t.valor(QStringLiteral("SELECT nome FROM zonas WHERE id = 41")).toString(), QStringLiteral("Pátio"));

    // The command done, the pull failing: still "ok", with the pull's text.
    ligado.servidor.responder(ServidorSyncFalso::PULL, RespostaSync::falha(QStringLiteral("pull em manutenção")));
    // The command's reply is unchanged and just the pull now fails. Reporting "ok" as false would
    // invite the user to repeat a change the server has already made.
    mapa = gemeo(ligado.cliente);
    esperado.insert(QStringLiteral("erro"), QStringLiteral("pull em manutenção"));
    QCOMPARE(mapa, esperado);

    // A refused command runs no pull.
    ligado.servidor.limparPedidos();
    // The request list was emptied first, so the final count covers this call alone and not the
    // two earlier pulls.
    ligado.servidor.responder(ServidorSyncFalso::ZONAS_MESAS, RespostaSync::falha(QStringLiteral("mesa com conta")));
    mapa = gemeo(ligado.cliente);
    esperado.insert(QStringLiteral("ok"), false);
    esperado.insert(QStringLiteral("erro"), QStringLiteral("mesa com conta"));
    // A refused creation keeps the "id" key and sets it to 0, so a reader of the map finds the
    // same keys in both outcomes.
    if (criacao)
        esperado.insert(QStringLiteral("id"), 0);
    QCOMPARE(mapa, esperado);
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PULL), 0);
}

void TstSyncComandos::gemeoNaoConfiguradoNaoPuxa()
{
    BdTeste t;
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    WebSyncClient cliente(t.db());
    // This time the database and the number are given and the key is empty, which is enough on its
    // own to leave the client not configured.
    cliente.configurar(servidor.url(), QString(), 3);
    const QVariantMap mapa = invocar(cliente, "zonaApagarQml", Q_ARG(int, 1));
    QCOMPARE(mapa, (QVariantMap{{QStringLiteral("ok"), false},
                                {QStringLiteral("erro"), I18n::t(QStringLiteral("sync.erro_nao_configurado"))}}));
    // Neither the command nor the pull that would follow it reached the server.
    QVERIFY(servidor.pedidos().isEmpty());
}

QTEST_MAIN(TstSyncComandos)
#include "tst_synccomandos.moc"
