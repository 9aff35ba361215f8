// The central-server client against a real HTTP peer: settings, the blocking request and
// its headers, time-outs and error replies, and the push of pending rows with what the
// server's reply records.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/registolog.h"
#include "support/servidorsyncfalso.h"
#include "sync/websyncclient.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

namespace {

// Tests that set up a client by hand pass this key in, and the others get it from
// LigacaoSyncTeste. Either way the same text is expected in the Authorization header and must be
// absent from the captured log.
const QString CHAVE = QString::fromLatin1(LigacaoSyncTeste::CHAVE);

// Inserts documents de to ate, both ends included, one day's worth of identical rows that differ
// only in id, number and uid. QString::arg replaces each %1, so id 7 gives number 7 and uid
// 'doc-7', which lets a test name a document by either.
bool documentos(BdTeste &t, int de, int ate)
{
    // One transaction covers the whole range, so the 501 rows of the largest caller are not
    // committed one by one.
    bool ok = t.sql(QStringLiteral("BEGIN"));
    for (int id = de; ok && id <= ate; ++id)
        ok = t.sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                  "VALUES (%1, 1, %1, '2025-01-01', '10:00:00', 'S', 'FS', 'doc-%1')")
                       .arg(id));
    // COMMIT stands on the left of && so that it runs even after a failed insert and leaves no
    // transaction open. The result is still false in that case, because ok is.
    return t.sql(QStringLiteral("COMMIT")) && ok;
}

// Lists one column of the rows still flagged for sending, in id order so that callers can compare
// whole lists. Table and column go into the SQL as given. Documents are not checked this way:
// their state is the sync_cursor_docs setting plus syncContarPendentes().
QStringList pendentes(BdTeste &t, const QString &tabela, const QString &coluna)
{
    QStringList lista;
    const auto linhas = t.linhas(QStringLiteral("SELECT %1 FROM %2 WHERE sync_pendente = 1 ORDER BY id").arg(coluna, tabela));
    for (const QVariantList &l : linhas)
        lista.append(l.at(0).toString());
    return lista;
}

} // namespace

// addColumn and QFETCH carry values through Qt's meta-type system, and macsDosDispositivos has a
// column that is a QList of this struct. The macro has to stand at global scope, outside the
// anonymous namespace above.
Q_DECLARE_METATYPE(WebSyncClient::InterfaceRede)

class TstWebSync : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots in declaration order and pairs a test with the slot of the same
    // name plus _data, which it calls first to fill the rows. Rename both together, or the test
    // loses its rows and its QFETCH fails.
    void configurarNormalizaOUrl_data();
    void configurarNormalizaOUrl();
    void configuradoPrecisaDosTres_data();
    void configuradoPrecisaDosTres();
    void carregarConfigDaBdLeALoja_data();
    void carregarConfigDaBdLeALoja();
    void carregarConfigDaBdSemBdNaoMudaNada();
    void invocaveisNaOrdemFixa();

    void cabecalhosDeGetEPost();
    void semChaveNaoHaAutorizacao();
    void outroMetodoSegueComoGet();
    void macsDosDispositivos_data();
    void macsDosDispositivos();
    void tempoEsgotadoNomeiaOUrl();
    void estadoHttpDeErroDaOTextoDaRede();
    void urlComUtilizadorNuncaNasMensagens_data();
    void urlComUtilizadorNuncaNasMensagens();
    void urlComUtilizadorNuncaEnviada_data();
    void urlComUtilizadorNuncaEnviada();
    void pedidoAninhadoEsgotaOExterior();
    void servidorFalsoSeparaPartesMultipart();

    void pushSemNadaPendenteNaoContacta();
    void pushNaoConfiguradoOuSemBd();
    void pushCorpoExato();
    void pushQuinhentosEUmEmDoisEnvios();
    void pushRespostaSemOk_data();
    void pushRespostaSemOk();
    void pushRejeicaoNaoMoveNada();
    void pushAplicadosEFalhas_data();
    void pushAplicadosEFalhas();
    void pushEdicaoDuranteAEsperaFicaPendente();
    void pushSessaoAbertaSoDepoisDeFechada();
};

// Each row gives what is added to the server's address and the target the server must then see.
// Slashes at the end are dropped however many there are, while an inner path survives: "/base/"
// followed by "/api/sync/ping.php" becomes "/base/api/sync/ping.php", with no double slash.
void TstWebSync::configurarNormalizaOUrl_data()
{
    QTest::addColumn<QString>("sufixo");
    QTest::addColumn<QString>("espacos");
    QTest::addColumn<QString>("caminhoEsperado");
    QTest::newRow("sem barra") << "" << "" << "/api/sync/ping.php";
    QTest::newRow("uma barra") << "/" << "" << "/api/sync/ping.php";
    QTest::newRow("duas barras") << "//" << "" << "/api/sync/ping.php";
    QTest::newRow("espaços à volta") << "/" << "  " << "/api/sync/ping.php";
    QTest::newRow("barra interior fica") << "/base/" << "" << "/base/api/sync/ping.php";
}

// Judges the clean-up of the settings by what arrives at the server, not by reading them back. The
// ok flag is left unchecked, since only the request's target and header matter here.
void TstWebSync::configurarNormalizaOUrl()
{
    QFETCH(QString, sufixo);
    QFETCH(QString, espacos);
    QFETCH(QString, caminhoEsperado);
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    WebSyncClient cliente(nullptr);
    // The key gets a leading space and a trailing tab, so the exact comparison of the
    // Authorization header below also proves that the key is trimmed.
    cliente.configurar(espacos + servidor.url() + sufixo + espacos, QStringLiteral(" ") + CHAVE + QStringLiteral("\t"), 1);
    bool ok = false;
    QString erro;
    cliente.httpGet(QStringLiteral("/api/sync/ping.php"), &ok, &erro, 5000);
    QCOMPARE(servidor.pedidos().size(), 1);
    QCOMPARE(servidor.pedidos().at(0).alvo, caminhoEsperado.toUtf8());
    QCOMPARE(servidor.pedidos().at(0).cabecalho("Authorization"), "Bearer " + CHAVE.toUtf8());
}

// The first row is complete, and the others spoil one setting each. " // " is an address with
// characters in it but nothing left once spaces and end slashes go, so it counts as missing. The
// -2 row shows that the shop number must be positive, not merely different from zero.
void TstWebSync::configuradoPrecisaDosTres_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<int>("loja");
    QTest::addColumn<bool>("configurado");
    QTest::newRow("completo") << "http://x" << "k" << 1 << true;
    QTest::newRow("sem url") << "" << "k" << 1 << false;
    QTest::newRow("url só com barras") << " // " << "k" << 1 << false;
    QTest::newRow("sem chave") << "http://x" << "" << 1 << false;
    QTest::newRow("chave em branco") << "http://x" << "   " << 1 << false;
    QTest::newRow("loja 0") << "http://x" << "k" << 0 << false;
    QTest::newRow("loja negativa") << "http://x" << "k" << -2 << false;
}

// Calls configurarQml by name through the meta-object, as QML would, so the test also fails if the
// method stops being invocable or its parameter types change.
void TstWebSync::configuradoPrecisaDosTres()
{
    QFETCH(QString, url);
    QFETCH(QString, chave);
    QFETCH(int, loja);
    QFETCH(bool, configurado);
    WebSyncClient cliente(nullptr);
    QVERIFY(!cliente.configurado());
    QVERIFY(QMetaObject::invokeMethod(&cliente, "configurarQml", Q_ARG(QString, url), Q_ARG(QString, chave),
                                      Q_ARG(int, loja)));
    QCOMPARE(cliente.configurado(), configurado);
}

// The shop number is stored as text, and only a whole positive int makes the client configured.
// 99999999999 is above the int limit of 2147483647, and "7.5" must be refused, not cut down to 7.
void TstWebSync::carregarConfigDaBdLeALoja_data()
{
    QTest::addColumn<QString>("lojaId");
    QTest::addColumn<bool>("configurado");
    QTest::newRow("7") << "7" << true;
    QTest::newRow("abc") << "abc" << false;
    QTest::newRow("vazio") << "" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("fora de int") << "99999999999" << false;
    QTest::newRow("decimal") << "7.5" << false;
}

void TstWebSync::carregarConfigDaBdLeALoja()
{
    QFETCH(QString, lojaId);
    QFETCH(bool, configurado);
    BdTeste t;
    // Address and key are good in each row, which leaves the shop number to decide the result.
    // Nothing has to listen on this port, as the test only asks configurado().
    QVERIFY(t.db()->configSet(QStringLiteral("sync_servidor_url"), QStringLiteral("http://127.0.0.1:1/")));
    // The key is stored through the credential setter, unlike the two plain settings, and
    // carregarConfigDaBd must find it where that setter put it.
    QVERIFY(t.db()->configDefinirCredencial(QStringLiteral("sync_api_key"), CHAVE));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_loja_id"), lojaId));
    WebSyncClient cliente(t.db());
    QVERIFY(QMetaObject::invokeMethod(&cliente, "carregarConfigDaBd"));
    QCOMPARE(cliente.configurado(), configurado);
}

// Loading with a null database must neither crash nor clear what configurar set before: the client
// is still configured afterwards.
void TstWebSync::carregarConfigDaBdSemBdNaoMudaNada()
{
    WebSyncClient cliente(nullptr);
    cliente.configurar(QStringLiteral("http://x"), QStringLiteral("k"), 2);
    cliente.carregarConfigDaBd();
    QVERIFY(cliente.configurado());
}

// Pins the names, parameter types and order of the client's signals and invocable methods. Adding,
// moving or retyping one means changing this list too.
void TstWebSync::invocaveisNaOrdemFixa()
{
    const QMetaObject *mo = &WebSyncClient::staticMetaObject;
    QStringList nomes;
    // Starting at methodOffset() skips the methods inherited from QObject. The signal comes out
    // first because moc lists signals ahead of the other methods.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
        nomes.append(QString::fromLatin1(mo->method(i).methodSignature()));
    // The signatures are in Qt's normalised form, where a const QString & parameter reads QString.
    // The extra parentheses around the list keep the preprocessor from splitting the macro's
    // argument at the commas inside the braces.
    QCOMPARE(nomes, (QStringList{QStringLiteral("sincronizacaoConcluida(bool,QString)"),
                                 QStringLiteral("configurado()"),
                                 QStringLiteral("configurarQml(QString,QString,int)"),
                                 QStringLiteral("carregarConfigDaBd()"),
                                 QStringLiteral("lojaVaziaNoServidorQml()"),
                                 QStringLiteral("restaurarHistoricoQml()"),
                                 QStringLiteral("sincronizarAgoraQml()"),
                                 QStringLiteral("descarregarImagensQml()"),
                                 QStringLiteral("iniciarNovaSerieQml()"),
                                 QStringLiteral("enviarPerfilLojaQml(QVariantMap)"),
                                 QStringLiteral("zonaCriarQml(QString,int)"),
                                 QStringLiteral("zonaEditarQml(int,QString,int,bool)"),
                                 QStringLiteral("zonaApagarQml(int)"),
                                 QStringLiteral("mesaCriarQml(QString,int,int,int,bool)"),
                                 QStringLiteral("mesaEditarQml(int,QString,int,int,int,bool,bool)"),
                                 QStringLiteral("mesaApagarQml(int)")}));
}

// Sends a GET and a POST through one client and then inspects both as received: the headers they
// share in the loop, and method, path, query and body one at a time.
void TstWebSync::cabecalhosDeGetEPost()
{
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    bool ok = false;
    QString erro;
    const QByteArray corpoGet = ligado.cliente.httpGet(QStringLiteral("/api/sync/pull.php?loja_id=3"), &ok, &erro, 5000);
    QVERIFY2(ok, qPrintable(erro));
    QCOMPARE(QJsonDocument::fromJson(corpoGet).object().value(QStringLiteral("ok")), QJsonValue(true));
    const QByteArray enviado = "{\"a\":1}";
    ligado.cliente.httpPost(QStringLiteral("/api/sync/push.php"), enviado, &ok, &erro, 5000);
    QVERIFY2(ok, qPrintable(erro));

    const QList<PedidoSync> pedidos = ligado.servidor.pedidos();
    QCOMPARE(pedidos.size(), 2);
    // The expected value comes from the machine that runs the test, so it can be empty.
    const QString macs = WebSyncClient::macsDispositivo();
    for (const PedidoSync &p : pedidos) {
        QCOMPARE(p.cabecalho("Content-Type"), QByteArray("application/json"));
        QCOMPARE(p.cabecalho("Authorization"), "Bearer " + CHAVE.toUtf8());
        // With no usable interface the header must be left out altogether, not sent empty.
        // Checking presence first and value second lets the test hold on machines with and without
        // one.
        QCOMPARE(p.temCabecalho("X-Device-Mac"), !macs.isEmpty());
        QCOMPARE(p.cabecalho("X-Device-Mac"), macs.toUtf8());
    }
    QCOMPARE(pedidos.at(0).metodo, QByteArray("GET"));
    QCOMPARE(pedidos.at(0).caminho, ServidorSyncFalso::PULL);
    // The server double splits the target at the question mark, so the path compares equal to PULL
    // and loja_id is read from the query.
    QCOMPARE(pedidos.at(0).consulta.queryItemValue(QStringLiteral("loja_id")), QStringLiteral("3"));
    QVERIFY(pedidos.at(0).corpo.isEmpty());
    QCOMPARE(pedidos.at(1).metodo, QByteArray("POST"));
    QCOMPARE(pedidos.at(1).corpo, enviado);
}

// Uses the static pedidoHttp, which takes address and key as arguments, to pass an empty key. The
// check is for the header's absence, because "Bearer " with nothing after it would also be wrong.
void TstWebSync::semChaveNaoHaAutorizacao()
{
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    bool ok = false;
    QString erro;
    WebSyncClient::pedidoHttp(QStringLiteral("GET"), QUrl(servidor.url() + ServidorSyncFalso::PING), QString(),
                              QByteArray(), &ok, &erro, 5000);
    QVERIFY(ok);
    QVERIFY(!servidor.pedidos().at(0).temCabecalho("Authorization"));
}

// Only the exact text "POST" sends a body. "PUT" and the lower-case "post" both go out as GET, and
// the body handed in is dropped, so a misspelt method gives no error: it silently sends nothing.
void TstWebSync::outroMetodoSegueComoGet()
{
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    bool ok = false;
    QString erro;
    for (const QString &metodo : {QStringLiteral("PUT"), QStringLiteral("post"), QStringLiteral("GET")})
        WebSyncClient::pedidoHttp(metodo, QUrl(servidor.url() + ServidorSyncFalso::PING), CHAVE, "{\"x\":1}", &ok,
                                  &erro, 5000);
    QCOMPARE(servidor.pedidos().size(), 3);
    for (const PedidoSync &p : servidor.pedidos()) {
        QCOMPARE(p.metodo, QByteArray("GET"));
        QVERIFY(p.corpo.isEmpty());
    }
}

// The values in braces are: interface is up, interface is loopback, address. So {true, true} is a
// running loopback and {false, false} an interface that is down, and both are left out. Only
// {true, false} can contribute an address.
void TstWebSync::macsDosDispositivos_data()
{
    using I = WebSyncClient::InterfaceRede;
    QTest::addColumn<QList<I>>("interfaces");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("só loopback ou em baixo") << QList<I>{{true, true, "00:11:22:33:44:55"}, {false, false, "AA:BB:CC:DD:EE:FF"}}
                                             << "";
    QTest::newRow("maiúsculas e espaços") << QList<I>{{true, false, " aa:bb:cc:dd:ee:0f "}} << "AA:BB:CC:DD:EE:0F";
    // Duplicates are found after the change to upper case: both entries become AA:BB:CC:DD:EE:FF
    // and one is kept.
    QTest::newRow("repetido uma vez") << QList<I>{{true, false, "aa:bb:cc:dd:ee:ff"}, {true, false, "AA:BB:CC:DD:EE:FF"}}
                                      << "AA:BB:CC:DD:EE:FF";
    QTest::newRow("zeros e vazio saltados")
        << QList<I>{{true, false, "00:00:00:00:00:00"}, {true, false, ""}, {true, false, "02:00:00:00:00:01"}}
        << "02:00:00:00:00:01";
    // The addresses keep the order of the interface list, with ...02 before ...01 here, and are
    // joined by a bare comma. Sorting them would change the header's value.
    QTest::newRow("ordem da lista, sem espaços")
        << QList<I>{{true, false, "02:00:00:00:00:02"}, {true, false, "02:00:00:00:00:01"}}
        << "02:00:00:00:00:02,02:00:00:00:00:01";
}

// macsDe works on a list handed to it, which keeps these cases independent of the network cards of
// the machine running the test.
void TstWebSync::macsDosDispositivos()
{
    QFETCH(QList<WebSyncClient::InterfaceRede>, interfaces);
    QFETCH(QString, esperado);
    QCOMPARE(WebSyncClient::macsDe(interfaces), esperado);
}

void TstWebSync::tempoEsgotadoNomeiaOUrl()
{
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    // The server takes the request and never answers, so only the client's own time-out can end
    // the call.
    ligado.servidor.responder(ServidorSyncFalso::PULL, RespostaSync::semResposta());
    RegistoLog log;
    // Starts as true so that the false checked below must have been written by httpGet.
    bool ok = true;
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    const QByteArray corpo = ligado.cliente.httpGet(QStringLiteral("/api/sync/pull.php?loja_id=3"), &ok, &erro, 300);
    const qint64 decorrido = relogio.elapsed();
    QVERIFY(!ok);
    QVERIFY(corpo.isEmpty());
    // The message names the full address that was asked for, query included, not just the server.
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_timeout_servidor"),
                           {{QStringLiteral("url"), ligado.servidor.url() + QStringLiteral("/api/sync/pull.php?loja_id=3")}}));
    // The lower bound allows for a timer that fires a little before 300 ms. The upper one is loose
    // enough for a slow machine, yet shows that the 300 ms passed in were used.
    QVERIFY2(decorrido >= 290 && decorrido < 3000, qPrintable(QString::number(decorrido)));
    // One request only: a time-out is not followed by a second attempt.
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PULL), 1);
    QVERIFY(!log.contem(CHAVE));
}

// Compares the same HTTP 500 seen by a direct httpPost and by a push. The push must report the
// transport's text unchanged and leave cursor and flags where they were.
void TstWebSync::estadoHttpDeErroDaOTextoDaRede()
{
    BdTeste t;
    QVERIFY(documentos(t, 1, 1));
    // Flags the users so that the push carries their PINs. That gives the log check below
    // something real to look for.
    QVERIFY(t.sql(QStringLiteral("UPDATE utilizadores SET sync_pendente = 1")));
    const QString pin = t.valor(QStringLiteral("SELECT pin_code FROM utilizadores LIMIT 1")).toString();
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::PUSH, RespostaSync::falha(QStringLiteral("erro do servidor"), 500));

    RegistoLog log;
    bool ok = true;
    QString erroTransporte;
    const QByteArray corpo = ligado.cliente.httpPost(QStringLiteral("/api/sync/push.php"), "{}", &ok, &erroTransporte, 5000);
    QVERIFY(!ok);
    QVERIFY(!erroTransporte.isEmpty());
    QVERIFY(!erroTransporte.contains(QStringLiteral("erro do servidor")));
    // On an HTTP error the message comes from the network layer and holds the status phrase. The
    // server's own text is only in the returned body, in contrast to pushRespostaSemOk, where the
    // status is 200 and the text is read from the JSON.
    QVERIFY(erroTransporte.contains(QStringLiteral("Internal Server Error")));
    QVERIFY(corpo.contains("erro do servidor")); // the body still comes back, unparsed

    QString erro;
    int total = -1;
    QVERIFY(!ligado.cliente.empurrarPendentes(&erro, &total));
    QCOMPARE(erro, erroTransporte);
    // The one document plus at least one user: the count is filled in even though the push failed.
    QVERIFY(total > 1);
    // The default "0" covers a cursor that was never written, so the comparison holds whether the
    // setting is absent or zero.
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs"), QStringLiteral("0")), QStringLiteral("0"));
    QVERIFY(!pendentes(t, QStringLiteral("utilizadores"), QStringLiteral("id")).isEmpty());
    QVERIFY(!log.contem(CHAVE));
    QVERIFY(!log.contem(pin));
    // Proves that the PIN did travel in the request body. Without this, its absence from the log
    // could simply mean that it was never handled.
    QVERIFY(ligado.servidor.pedidos(ServidorSyncFalso::PUSH).last().corpo.contains(pin.toUtf8()));
}

// Four ways to fail, each with its own error text. Qt's own message for an HTTP error status names
// the address of the request, which makes the 500 and 404 rows worth having next to the time-out.
void TstWebSync::urlComUtilizadorNuncaNasMensagens_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("tempo esgotado") << "tempo";
    QTest::newRow("estado HTTP de erro") << "estado";
    QTest::newRow("recurso inexistente") << "404";
    QTest::newRow("ligação recusada") << "recusada";
}

// A server address given with a user and a password: neither reaches a message or a log
// line, whatever the failure; the address itself still does where the text names it.
void TstWebSync::urlComUtilizadorNuncaNasMensagens()
{
    QFETCH(QString, caso);
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    QUrl base(ligado.servidor.url());
    if (caso == QLatin1String("recusada")) {
        // A port that was free a moment ago: nothing listens there any more.
        QTcpServer fechado;
        // No port is given, so the system picks a free one, which is read before the socket
        // closes.
        QVERIFY(fechado.listen(QHostAddress::LocalHost));
        base.setPort(fechado.serverPort());
        fechado.close();
    }
    // Kept before the user information is added, because the time-out message is expected to name
    // the address in exactly this form.
    const QString semUtilizador = base.toString();
    base.setUserInfo(QStringLiteral("gerente:palavra-secreta"));
    ligado.cliente.configurar(base.toString(), CHAVE, 3);
    if (caso == QLatin1String("tempo"))
        ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::semResposta());
    else if (caso == QLatin1String("estado"))
        ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::falha(QStringLiteral("x"), 500));
    else if (caso == QLatin1String("404"))
        ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::falha(QStringLiteral("x"), 404));

    // Created before the request so that it collects the lines the request writes.
    RegistoLog log;
    bool ok = true;
    QString erro;
    ligado.cliente.httpGet(ServidorSyncFalso::PING, &ok, &erro, 300);
    QVERIFY(!ok);
    QVERIFY(!erro.isEmpty());
    // The whole run reports the same failure (a time-out there would take 15 s).
    QString erroExecucao;
    if (caso != QLatin1String("tempo"))
        QVERIFY(!ligado.cliente.sincronizarAgora(&erroExecucao));
    // All three texts go through the same search. In the time-out case erroExecucao stays empty,
    // as the full run is skipped, and passes trivially.
    for (const QString &texto : {erro, erroExecucao, log.linhas.join(QLatin1Char('\n'))}) {
        QVERIFY2(!texto.contains(QStringLiteral("palavra-secreta")), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("gerente")), qPrintable(texto));
    }
    if (caso == QLatin1String("tempo"))
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_timeout_servidor"),
                               {{QStringLiteral("url"), semUtilizador + ServidorSyncFalso::PING}}));
}

// Three spellings of user information. In the second the colon is percent-encoded, so the address
// has a user name and no password; a check that only looked for a password or a literal colon
// would let it and the third row through.
void TstWebSync::urlComUtilizadorNuncaEnviada_data()
{
    QTest::addColumn<QString>("utilizador");
    QTest::newRow("utilizador e palavra-passe") << "gerente:palavra-secreta";
    QTest::newRow("dois pontos codificados") << "gerente%3Apalavra-secreta";
    QTest::newRow("só utilizador") << "gerente";
}

// An address with user information (stored by an older installation, or set by a script)
// is never used: the network layer would send it as a login when the server asked for one.
// No request leaves, and the message says why.
void TstWebSync::urlComUtilizadorNuncaEnviada()
{
    QFETCH(QString, utilizador);
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    const QString url = ligado.servidor.url().replace(QStringLiteral("://"), QStringLiteral("://") + utilizador + '@');
    ligado.cliente.configurar(url, CHAVE, 3);
    const QString motivo = I18n::t(QStringLiteral("sync.erro_servidor_url_com_utilizador"));
    QString erro;
    QVERIFY(!ligado.cliente.ping(&erro));
    QCOMPARE(erro, motivo);
    // Cleared between calls so that the text left by the previous one cannot satisfy the next
    // comparison.
    erro.clear();
    QVERIFY(!ligado.cliente.sincronizarAgora(&erro));
    QCOMPARE(erro, motivo);
    erro.clear();
    QVERIFY(!ligado.cliente.restaurarHistorico(&erro, nullptr, nullptr));
    QCOMPARE(erro, motivo);
    // Counts requests to any path, so it covers ping, the full run and the restore together.
    QCOMPARE(ligado.servidor.pedidos().size(), 0);
}

// Checks that nested blocking calls keep their time-outs and messages apart. The outer call has
// 200 ms, the inner one 5000 ms with a reply delayed by 600 ms. The inner call succeeds at about
// 600 ms, when the outer limit has long passed, so the outer one must report a time-out.
void TstWebSync::pedidoAninhadoEsgotaOExterior()
{
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    // While the outer request waits, an inner one starts and waits longer than the outer's
    // time-out; the outer reply only comes after the inner one has returned.
    RespostaSync lenta = RespostaSync::ok();
    lenta.atrasoMs = 600;
    ligado.servidor.responder(ServidorSyncFalso::PING, lenta);
    bool okInterior = false;
    QString erroInterior;
    // The hook runs while the outer httpGet is still waiting, so the inner call nests inside it.
    // The locals are captured by reference, which works because they outlive the outer call.
    ligado.servidor.aoReceber(ServidorSyncFalso::PULL, [&](const PedidoSync &) {
        ligado.cliente.httpGet(ServidorSyncFalso::PING, &okInterior, &erroInterior, 5000);
    });
    bool ok = true;
    QString erro;
    ligado.cliente.httpGet(ServidorSyncFalso::PULL, &ok, &erro, 200);
    QVERIFY2(okInterior, qPrintable(erroInterior));
    QVERIFY(!ok);
    // The message must name PULL. Naming PING would mean that the inner call had overwritten the
    // outer one's state.
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_timeout_servidor"),
                           {{QStringLiteral("url"), ligado.servidor.url() + ServidorSyncFalso::PULL}}));
}

void TstWebSync::servidorFalsoSeparaPartesMultipart()
{
    // The image upload of the later sync steps sends a multipart form: the double must
    // hand its part back whole, binary bytes included.
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    // Contains 00, ff and a 0d0a pair, then 5000 carriage returns. The body therefore ends in the
    // same character that starts the line break before the closing boundary, and a parser that cut
    // one byte too early or too late would fail the comparison.
    const QByteArray bytes = QByteArray::fromHex("89504e470d0a1a0a00ff") + QByteArray(5000, '\r');
    auto *formulario = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart parte;
    parte.setHeader(QNetworkRequest::ContentDispositionHeader,
                    QStringLiteral("form-data; name=\"imagem\"; filename=\"foto.png\""));
    parte.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    parte.setBody(bytes);
    formulario->append(parte);
    QNetworkAccessManager gestor;
    QNetworkReply *resposta =
        gestor.post(QNetworkRequest(QUrl(servidor.url() + ServidorSyncFalso::UPLOAD_IMAGEM)), formulario);
    // The form has to live until the upload is done. With the reply as its parent it is freed by
    // the delete below, and not before.
    formulario->setParent(resposta);
    // Keeps the event loop turning until the reply is complete; a plain QVERIFY would look before
    // any data had moved.
    QTRY_VERIFY(resposta->isFinished());
    QCOMPARE(QJsonDocument::fromJson(resposta->readAll()).object().value(QStringLiteral("ficheiro")).toString(),
             QStringLiteral("foto.png"));
    delete resposta;

    const PedidoSync p = servidor.pedidos(ServidorSyncFalso::UPLOAD_IMAGEM).at(0);
    QCOMPARE(p.partes.size(), 1);
    QCOMPARE(p.partes.at(0).nome, QStringLiteral("imagem"));
    QCOMPARE(p.partes.at(0).nomeFicheiro, QStringLiteral("foto.png"));
    QCOMPARE(p.partes.at(0).tipo, QByteArray("image/png"));
    QCOMPARE(p.partes.at(0).corpo, bytes);
}

// With nothing to send the push succeeds without a request. The user rows that a new test database
// holds do not count as pending.
void TstWebSync::pushSemNadaPendenteNaoContacta()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // The marker text shows that a successful push leaves erro alone, so callers must go by the
    // return value, not by whether erro is empty.
    QString erro = QStringLiteral("intacto");
    int total = -1;
    QVERIFY(ligado.cliente.empurrarPendentes(&erro, &total));
    QCOMPARE(total, 0);
    QCOMPARE(erro, QStringLiteral("intacto"));
    QVERIFY(ligado.servidor.pedidos().isEmpty());
}

// Two refusals that happen before any request: a client with a database but no settings, and one
// with settings but no database. Each has its own message, and the null total shows that this
// output is optional.
void TstWebSync::pushNaoConfiguradoOuSemBd()
{
    BdTeste t;
    // Something is pending, so the first refusal cannot be mistaken for an empty push.
    QVERIFY(documentos(t, 1, 1));
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    QString erro;
    WebSyncClient semConfig(t.db());
    QVERIFY(!semConfig.empurrarPendentes(&erro, nullptr));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_nao_configurado")));
    WebSyncClient semBd(nullptr);
    semBd.configurar(servidor.url(), CHAVE, 3);
    QVERIFY(!semBd.empurrarPendentes(&erro, nullptr));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_sem_bd_local")));
    QVERIFY(servidor.pedidos().isEmpty());
}

// Pins the push body down to the last character, so a renamed, added or dropped column shows up
// here. Tables with nothing to send still appear, as empty lists, and columns the insert leaves
// out appear with their database defaults, such as n_dec 2, or as null.
void TstWebSync::pushCorpoExato()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral(
        "INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_operador, tot_liquido, tot_iva, tot_valor, "
        "suj_taxa1, suj_valor1, suj_iva1, key_bin, key_chrs, doc_serie, doc_type, atcud, uid) VALUES "
        "(7, 1, 1, 12, '2025-03-01', '12:30:00', 1, 8.13, 1.87, 10, 23, 8.13, 1.87, X'00FF10', 'AP8Q', '250101A', "
        "'FS', 'ABCD1234-12', 'uid-doc-7')")));
    QVERIFY(t.sql(QStringLiteral(
        "INSERT INTO doc_linhas (id, doc_id, tipo_doc, posto, numero, linha_f, codigo, designacao, quantidade, "
        "preco_unit, iva, valor) VALUES (30, 7, 1, 1, 12, 1, 'A1', 'Café', 2, 0.65, 23, 1.3)")));
    // A row without a uid is still sent, identified by its id and with uid null.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO comentarios (id, descricao, uid, sync_pendente) VALUES (4, 'Sem gelo', NULL, 1)")));

    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QString erro;
    int total = 0;
    QVERIFY2(ligado.cliente.empurrarPendentes(&erro, &total), qPrintable(erro));
    // One document and one comment. The document's line travels inside it and is not counted.
    QCOMPARE(total, 2);

    // The order of the keys in this text does not matter, because QJsonObject keeps them sorted on
    // both sides. key_bin is the Base64 of the stored bytes: 00 FF 10 splits into the six-bit
    // values 0, 15, 60 and 16, which gives "AP8Q".
    const QJsonObject esperado = objeto(R"({
        "loja_id": 3,
        "docs": [{
            "id": 7, "tipo_doc": 1, "posto": 1, "numero": 12, "emitido": 1, "d_doc": "2025-03-01",
            "h_doc": "12:30:00", "d_venc": null, "d_sys": null, "num_operador": 1, "num_cf": 0,
            "nome_cf": "Consumidor Final", "contribuinte": "999999990", "cliente_morada": null,
            "cliente_cp": null, "cliente_localidade": null, "num_form_pag": null, "des_form_pag": null,
            "nr_parcelas": 1, "n_dec": 2, "tot_material": 0, "tot_desconto": 0, "tot_liquido": 8.13,
            "tot_iva": 1.87, "tot_valor": 10, "suj_taxa1": 23, "suj_valor1": 8.13, "suj_iva1": 1.87,
            "suj_taxa2": null, "suj_valor2": null, "suj_iva2": null, "suj_taxa3": null, "suj_valor3": null,
            "suj_iva3": null, "suj_taxa4": null, "suj_valor4": null, "suj_iva4": null, "recebido": 0,
            "pago": 0, "pendente": 0, "key_bin": "AP8Q", "key_chrs": "AP8Q", "key_version": 1, "nr_cert": 0,
            "doc_serie": "250101A", "doc_type": "FS", "atcud": "ABCD1234-12", "obs": null, "anulado": 0,
            "n_reimp": 0, "motivo_reimp": null, "uid": "uid-doc-7",
            "linhas": [{
                "id": 30, "doc_id": 7, "tipo_doc": 1, "posto": 1, "numero": 12, "linha_f": 1, "codigo": "A1",
                "designacao": "Café", "unidade": "un", "quantidade": 2, "com_iva": 1, "preco_unit": 0.65,
                "iva": 23, "valor": 1.3, "opr": 1, "custo_unit": null
            }]
        }],
        "consultas": [], "stock_movimentos": [], "caixa": [], "caixa_sessao": [], "pedido_anulacoes": [],
        "artigos": [], "seccoes": [], "impressoras": [], "familias": [], "utilizadores": [],
        "comentarios": [{"id": 4, "uid": null, "descricao": "Sem gelo"}]
    })");
    // Stops here if the expected object came out empty, instead of failing later on a misleading
    // difference.
    QVERIFY(!esperado.isEmpty());
    const QByteArray recebido = ligado.servidor.pedidos(ServidorSyncFalso::PUSH).at(0).corpo;
    QCOMPARE(QString::fromUtf8(recebido), QString::fromUtf8(QJsonDocument(esperado).toJson(QJsonDocument::Compact)));
    // The signature decodes back to the stored bytes.
    const QByteArray assinatura = QByteArray::fromBase64(
        ligado.servidor.pedidos().at(0).json()[QStringLiteral("docs")][0][QStringLiteral("key_bin")].toString().toLatin1());
    QCOMPARE(assinatura, QByteArray::fromHex("00FF10"));

    // The cursor holds the id of the last document sent, not a count: 7 after a single document.
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs")), QStringLiteral("7"));
    QVERIFY(pendentes(t, QStringLiteral("comentarios"), QStringLiteral("id")).isEmpty());
}

// One call sends at most 500 documents and does not loop, so a caller with more must push again.
// Ids start at 1001 to keep id and count apart: the first push sends 1001 to 1500, the second only
// 1501, and the third finds nothing and makes no request.
void TstWebSync::pushQuinhentosEUmEmDoisEnvios()
{
    BdTeste t;
    QVERIFY(documentos(t, 1001, 1501));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QString erro;
    int total = 0;
    QVERIFY(ligado.cliente.empurrarPendentes(&erro, &total));
    QCOMPARE(total, 500);
    QJsonArray docs = ligado.servidor.pedidos().last().json().value(QStringLiteral("docs")).toArray();
    QCOMPARE(docs.size(), 500);
    QCOMPARE(docs.first()[QStringLiteral("id")].toInt(), 1001);
    // The next push starts after this id, which leaves 1501 as the one document counted below.
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs")), QStringLiteral("1500"));
    QCOMPARE(t.db()->syncContarPendentes().docs, 1);

    QVERIFY(ligado.cliente.empurrarPendentes(&erro, &total));
    QCOMPARE(total, 1);
    docs = ligado.servidor.pedidos().last().json().value(QStringLiteral("docs")).toArray();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs.first()[QStringLiteral("id")].toInt(), 1501);
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs")), QStringLiteral("1501"));

    QVERIFY(ligado.cliente.empurrarPendentes(&erro, &total));
    QCOMPARE(total, 0);
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PUSH), 2);
}

// Replies that arrive with status 200 but are not a success. ok must be the JSON value true, so
// the number 1 is refused, and erro is used only when it is text; otherwise the general message
// stands in.
void TstWebSync::pushRespostaSemOk_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("erro");
    const QString padrao = I18n::t(QStringLiteral("sync.erro_servidor_rejeitou"));
    QTest::newRow("lista vazia") << QByteArray("[]") << padrao;
    QTest::newRow("corpo vazio") << QByteArray() << padrao;
    QTest::newRow("não JSON") << QByteArray("<html>") << padrao;
    QTest::newRow("sem ok") << QByteArray("{\"aplicados\":{}}") << padrao;
    QTest::newRow("ok numérico") << QByteArray("{\"ok\":1}") << padrao;
    QTest::newRow("ok falso") << QByteArray("{\"ok\":false}") << padrao;
    QTest::newRow("erro não texto") << QByteArray("{\"ok\":false,\"erro\":5}") << padrao;
    QTest::newRow("erro do servidor") << QByteArray("{\"ok\":false,\"erro\":\"Loja suspensa\"}")
                                      << QStringLiteral("Loja suspensa");
}

// Whatever the refusal looks like, the documents and users must still be pending, so that the next
// push sends them again.
void TstWebSync::pushRespostaSemOk()
{
    QFETCH(QByteArray, corpo);
    QFETCH(QString, erro);
    BdTeste t;
    QVERIFY(documentos(t, 1, 2));
    QVERIFY(t.sql(QStringLiteral("UPDATE utilizadores SET sync_pendente = 1")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::PUSH, RespostaSync::bruta(corpo, 200, "application/json"));
    QString obtido;
    QVERIFY(!ligado.cliente.empurrarPendentes(&obtido, nullptr));
    QCOMPARE(obtido, erro);
    QCOMPARE(t.db()->syncContarPendentes().docs, 2);
    QVERIFY(!pendentes(t, QStringLiteral("utilizadores"), QStringLiteral("id")).isEmpty());
    // A plain refusal does not block syncing. The block is set in pushRejeicaoNaoMoveNada, where
    // the reply lists rejected rows.
    QVERIFY(!t.db()->configBool(QStringLiteral("sync_bloqueado")));
}

// Two pushes against one database: the first succeeds in part and leaves state behind, the second
// is rejected and must leave that state exactly as it was, apart from raising the block.
void TstWebSync::pushRejeicaoNaoMoveNada()
{
    BdTeste t;
    QVERIFY(documentos(t, 1, 2));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, uid, sync_pendente) VALUES (5, 'A1', 'Café', 'u1', 1)")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // A first push leaves a failure summary that the rejection must not touch.
    ligado.servidor.enfileirar(ServidorSyncFalso::PUSH, RespostaSync::ok(objeto(R"({"falhas":{"docs":[{"id":1}],"artigos":[{"uid":"u1"}]}})")));
    // The queued reply above is used up by the first push, and this standing one answers the
    // second. Its docs list is empty, so the single consultas entry is enough for a rejection. It
    // also claims that article u1 was applied, which must be ignored.
    ligado.servidor.responder(ServidorSyncFalso::PUSH, RespostaSync::ok(objeto(R"({
        "rejeitados": {"docs": [], "consultas": [{"numero": 4}]},
        "aplicados": {"artigos": [{"uid": "u1"}]}})")));
    QString erro;
    QVERIFY(ligado.cliente.empurrarPendentes(&erro, nullptr));
    // The first push returned true although rows failed, so partial failures are reported only
    // through this summary.
    const QString resumo = ligado.cliente.resumoDasFalhas();
    QVERIFY(!resumo.isEmpty());
    // Document 1 failed: it waits to be sent again, document 2 went.
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs"), QStringLiteral("0")), QStringLiteral("2"));
    // This count includes failed documents waiting to be repeated, which is why it is 1 although
    // the cursor is already at 2.
    QCOMPARE(t.db()->syncContarPendentes().docs, 1);

    QVERIFY(!ligado.cliente.empurrarPendentes(&erro, nullptr));
    QCOMPARE(erro, I18n::t(QStringLiteral("gestao.sync_bloqueado_erro_numeracao")));
    QVERIFY(t.db()->configBool(QStringLiteral("sync_bloqueado")));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("numeracao"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs"), QStringLiteral("0")), QStringLiteral("2"));
    QCOMPARE(t.db()->syncContarPendentes().docs, 1);
    // A1 is still pending even though the rejecting reply listed it as applied: nothing else in
    // such a reply is acted on.
    QCOMPARE(pendentes(t, QStringLiteral("artigos"), QStringLiteral("codigo")), QStringList{QStringLiteral("A1")});
    QCOMPARE(ligado.cliente.resumoDasFalhas(), resumo);
}

// The rows work on three documents, articles A1 (u1), A2 (u2) and A3 (no uid), and two comments.
// Without "aplicados" every sent row counts as done unless it is listed under "falhas". With it,
// only the articles it names are cleared, but comments are cleared either way.
void TstWebSync::pushAplicadosEFalhas_data()
{
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QStringList>("artigosPendentes");
    QTest::addColumn<QStringList>("comentariosPendentes");
    QTest::addColumn<QString>("cursorDocs");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<int>("docsPorEnviar"); // the failed documents, kept to be sent again

    const QStringList nenhum;
    QTest::newRow("sem aplicados: tudo enviado")
        << QByteArray("{}") << nenhum << nenhum << "3" << "" << 0;
    QTest::newRow("aplicados por uid")
        << QByteArray(R"({"aplicados":{"artigos":[{"uid":"u1"}]}})") << QStringList{"A2", "A3"} << nenhum << "3" << "" << 0;
    // A3 has no uid, so the server can only name it by its local id, 13.
    QTest::newRow("aplicados por id da linha sem uid")
        << QByteArray(R"({"aplicados":{"artigos":[{"id":13}]}})") << QStringList{"A1", "A2"} << nenhum << "3" << "" << 0;
    // Id 11 belongs to A1, which has a uid, so the id alone does not confirm it and all three
    // articles stay pending.
    QTest::newRow("aplicados por id não vale com uid")
        << QByteArray(R"({"aplicados":{"artigos":[{"id":11}]}})") << QStringList{"A1", "A2", "A3"} << nenhum << "3"
        << "" << 0;
    QTest::newRow("aplicados sem a tabela")
        << QByteArray(R"({"aplicados":{"familias":[{"id":1}]}})") << QStringList{"A1", "A2", "A3"} << nenhum << "3"
        << "" << 0;
    QTest::newRow("falha de artigo sem aplicados")
        << QByteArray(R"({"falhas":{"artigos":[{"codigo":"A2","uid":"u2"}]}})") << QStringList{"A2"} << nenhum << "3"
        << R"(artigos "A2")" << 0;
    // A failure outranks a confirmation: u1 is in both lists and stays pending, u2 is cleared, and
    // A3 stays because it was never confirmed. With no code in the failure entry, the summary
    // falls back to the uid.
    QTest::newRow("falha de artigo também aplicado")
        << QByteArray(R"({"aplicados":{"artigos":[{"uid":"u1"},{"uid":"u2"}]},"falhas":{"artigos":[{"uid":"u1"}]}})")
        << QStringList{"A1", "A3"} << nenhum << "3" << R"(artigos "u1")" << 0;
    // Failures are matched more freely than confirmations: comment 21 has a uid, yet its id is
    // enough. An entry with nothing but an id is shown with a # in front.
    QTest::newRow("falha de comentário")
        << QByteArray(R"({"falhas":{"comentarios":[{"id":21}]}})") << nenhum << QStringList{"Sem gelo"} << "3"
        << R"(comentarios "#21")" << 0;
    // For a comment, "nome" is compared with the descricao column, so this entry holds back row
    // 22.
    QTest::newRow("falha por nome")
        << QByteArray(R"({"falhas":{"comentarios":[{"nome":"Sem sal"}]}})") << nenhum << QStringList{"Sem sal"} << "3"
        << R"(comentarios "Sem sal")" << 0;
    // A failed document waits on the retry list; the cursor moves past it.
    QTest::newRow("falha de documento fica para repetir")
        << QByteArray(R"({"falhas":{"docs":[{"id":2}]}})") << nenhum << nenhum << "3" << R"(docs "#2")" << 1;
    // Named only by its uid, a failure is named by it.
    QTest::newRow("falha do primeiro documento")
        << QByteArray(R"({"falhas":{"docs":[{"uid":"doc-1"}]}})") << nenhum << nenhum << "3" << R"(docs "doc-1")" << 1;
    // Articles come before documents in the summary although the reply is written the other way
    // round. A code or a name is shown in preference to the id. The entry with id 99 matches no
    // local row, so it is listed but changes no flag.
    QTest::newRow("falhas por ordem de tabela")
        << QByteArray(R"({"falhas":{"docs":[{"id":3}],"artigos":[{"codigo":"A1","id":11},{"nome":"X","id":99}]}})")
        << QStringList{"A1"} << nenhum << "3" << R"(artigos "A1", artigos "X", docs "#3")" << 1;
}

void TstWebSync::pushAplicadosEFalhas()
{
    QFETCH(QByteArray, resposta);
    QFETCH(QStringList, artigosPendentes);
    QFETCH(QStringList, comentariosPendentes);
    QFETCH(QString, cursorDocs);
    QFETCH(QString, lista);
    QFETCH(int, docsPorEnviar);

    BdTeste t;
    QVERIFY(documentos(t, 1, 3));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, uid, sync_pendente) VALUES "
                                 "(11, 'A1', 'Café', 'u1', 1), (12, 'A2', 'Chá', 'u2', 1), (13, 'A3', 'Água', NULL, 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO comentarios (id, descricao, uid, sync_pendente) VALUES "
                                 "(21, 'Sem gelo', 'c1', 1), (22, 'Sem sal', NULL, 1)")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QJsonObject corpo = QJsonDocument::fromJson(resposta).object();
    ligado.servidor.responder(ServidorSyncFalso::PUSH, RespostaSync::ok(corpo));
    QString erro;
    int total = 0;
    QVERIFY2(ligado.cliente.empurrarPendentes(&erro, &total), qPrintable(erro));
    // Three documents, three articles and two comments. The total counts what was sent, whatever
    // the reply says about it, so it is the same for every row.
    QCOMPARE(total, 8);

    QCOMPARE(pendentes(t, QStringLiteral("artigos"), QStringLiteral("codigo")), artigosPendentes);
    QCOMPARE(pendentes(t, QStringLiteral("comentarios"), QStringLiteral("descricao")), comentariosPendentes);
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs"), QStringLiteral("0")), cursorDocs);
    QCOMPARE(t.db()->syncContarPendentes().docs, docsPorEnviar);
    // With no failures the summary is an empty string, not the translated sentence around an empty
    // list.
    QCOMPARE(ligado.cliente.resumoDasFalhas(),
             lista.isEmpty() ? QString()
                             : I18n::t(QStringLiteral("gestao.sync_falhas_resumo"), {{QStringLiteral("lista"), lista}}));
}

// Changes made while the client waits must not be lost when the reply clears the flags. Both
// articles and the family were sent, but only rows whose content still equals what was sent may be
// cleared.
void TstWebSync::pushEdicaoDuranteAEsperaFicaPendente()
{
    BdTeste t;
    QVERIFY(documentos(t, 1, 2));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, uid, sync_pendente) VALUES "
                                 "(11, 'A1', 'Café', 0.7, 'u1', 1), (12, 'A2', 'Chá', 1.1, 'u2', 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome, uid, sync_pendente) VALUES (5, 'Bebidas', 'f5', 1)")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // While the client waits for the reply, a manager changes a price and renames a family
    // to what it already was, and a sale is recorded.
    ligado.servidor.aoReceber(ServidorSyncFalso::PUSH, [&t](const PedidoSync &) {
        // QVERIFY inside the lambda returns from the lambda only. A failure here is recorded, but
        // the push and the checks after it still run.
        QVERIFY(t.sql(QStringLiteral("UPDATE artigos SET preco1 = 0.75, sync_pendente = 1 WHERE id = 11")));
        // The flag is set again but the content is the same as what was sent, so this row is
        // cleared. The price change above differs from the 0.7 that was sent, and its row stays
        // pending.
        QVERIFY(t.sql(QStringLiteral("UPDATE familias SET nome = 'Bebidas', sync_pendente = 1 WHERE id = 5")));
        QVERIFY(documentos(t, 3, 3));
    });
    QString erro;
    QVERIFY2(ligado.cliente.empurrarPendentes(&erro, nullptr), qPrintable(erro));

    QCOMPARE(pendentes(t, QStringLiteral("artigos"), QStringLiteral("codigo")), QStringList{QStringLiteral("A1")});
    QVERIFY(pendentes(t, QStringLiteral("familias"), QStringLiteral("id")).isEmpty());
    // Document 3 was stored before the reply came, yet the cursor stops at 2, the last id that was
    // in the request. Moving it to the highest id in the table would skip the new sale for good.
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs")), QStringLiteral("2"));
    QCOMPARE(t.db()->syncContarPendentes().docs, 1);

    // The next push carries the new price and the sale.
    ligado.servidor.aoReceber(ServidorSyncFalso::PUSH, nullptr);
    // The hook has to be gone by now: it would flag the article again and try to insert document 3
    // a second time.
    QVERIFY(ligado.cliente.empurrarPendentes(&erro, nullptr));
    const QJsonObject segundo = ligado.servidor.pedidos().last().json();
    QCOMPARE(segundo[QStringLiteral("artigos")][0][QStringLiteral("preco1")].toDouble(), 0.75);
    QCOMPARE(segundo[QStringLiteral("docs")].toArray().size(), 1);
    QCOMPARE(t.db()->syncContarPendentes().total(), 0);
}

// An open cash session is not pending and must not move the cursor. If the first push took the
// cursor past id 1, the session would be skipped once it was closed.
void TstWebSync::pushSessaoAbertaSoDepoisDeFechada()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (id, estado, data_abertura, uid) VALUES (1, 'aberta', '2025-01-01 09:00:00', 's1')")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QString erro;
    int total = -1;
    QVERIFY(ligado.cliente.empurrarPendentes(&erro, &total));
    QCOMPARE(total, 0);
    QVERIFY(t.sql(QStringLiteral("UPDATE caixa_sessao SET estado = 'fechada' WHERE id = 1")));
    QVERIFY(ligado.cliente.empurrarPendentes(&erro, &total));
    QCOMPARE(total, 1);
    QCOMPARE(ligado.servidor.pedidos().last().json()[QStringLiteral("caixa_sessao")][0][QStringLiteral("uid")].toString(),
             QStringLiteral("s1"));
    // Only now, after the closed session has been sent, does the cursor reach its id.
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_caixasessao")), QStringLiteral("1"));
}

// Provides a main() with a QCoreApplication, which gives the network code its event loop without
// needing a display. The include after it is required because a class with Q_OBJECT is declared in
// a .cpp file, so moc's output has to be compiled in here.
QTEST_GUILESS_MAIN(TstWebSync)
#include "tst_websync.moc"
