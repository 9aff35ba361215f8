// The sync run against a real HTTP peer: the ping and the store's history check, the
// numbering check, the blocked state, the order of the steps and the one signal per run.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/segundoprograma.h"
#include "support/servidorsyncfalso.h"
#include "sync/websyncclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

namespace {

// Documents and consultations numbered at the till in its current series: type 1 up to
// 5, and consultations of type 9 up to 2.
bool numeracaoLocal(BdTeste &t)
{
    const QString serie = t.db()->serieAtual(1);
    bool ok = true;
    for (int n = 1; ok && n <= 5; ++n)
        ok = t.sql(QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                  "VALUES (1, %1, '2025-01-01', '10:00:00', '%2', 'FS', 'd%1')")
                       .arg(n)
                       .arg(serie));
    for (int n = 1; ok && n <= 2; ++n)
        ok = t.sql(QStringLiteral("INSERT INTO consultas (tipo_doc, doc_type, doc_serie, numero, uid) "
                                  "VALUES (9, 'CM', '%2', %1, 'c%1')")
                       .arg(n)
                       .arg(serie));
    return ok;
}

// The reply of a numbering check in the till's current series, with the server's highest
// document of type 1 at `numero`.
RespostaSync numeracaoServidor(BdTeste &t, int numero)
{
    return RespostaSync::ok({{"doc_serie", t.db()->serieAtual(1)},
                             {"docs", QJsonObject{{"1", numero}}},
                             {"consultas", QJsonObject()}});
}

// A pull that brings one new zone, so a test can see that the pull was applied.
RespostaSync puxarComZona()
{
    return RespostaSync::ok({{"zonas", QJsonArray{objeto(R"({"id":77,"nome":"Terraço","ordem":9,"ativo":1})")}}});
}

bool temZonaPuxada(BdTeste &t)
{
    return t.valor(QStringLiteral("SELECT COUNT(*) FROM zonas WHERE id = 77")).toInt() == 1;
}

QStringList caminhos(const ServidorSyncFalso &servidor)
{
    QStringList lista;
    for (const PedidoSync &p : servidor.pedidos())
        lista.append(p.caminho);
    return lista;
}

// One run with its signals recorded.
struct Execucao {
    bool ok = false;
    QString erro;
    QList<QPair<bool, QString>> sinais;
};

// Documents 1 to n, written at the till and not yet pushed, with uids "lote-<id>".
bool documentosPorEnviar(BdTeste &t, int primeiro, int ultimo)
{
    return t.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                "INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                "SELECT i, 1, i, '2025-01-01', '10:00:00', 'X', 'FS', 'lote-' || i FROM n")
                     .arg(primeiro)
                     .arg(ultimo));
}

// The uids of the documents of every push the double received, push by push.
QList<QStringList> uidsEnviados(const ServidorSyncFalso &servidor)
{
    QList<QStringList> envios;
    for (const PedidoSync &p : servidor.pedidos(ServidorSyncFalso::PUSH)) {
        QStringList uids;
        for (const QJsonValue &d : p.json().value(QStringLiteral("docs")).toArray())
            uids << d.toObject().value(QStringLiteral("uid")).toString();
        envios << uids;
    }
    return envios;
}

// A push reply that fails every document of the request for which `falha` is true.
RespostaSync falharDocumentos(const PedidoSync &pedido, const std::function<bool(const QString &uid)> &falha)
{
    QJsonArray falhas;
    for (const QJsonValue &d : pedido.json().value(QStringLiteral("docs")).toArray()) {
        const QJsonObject doc = d.toObject();
        if (falha(doc.value(QStringLiteral("uid")).toString()))
            falhas.append(
                QJsonObject{{"uid", doc.value(QStringLiteral("uid"))}, {"id", doc.value(QStringLiteral("id"))}});
    }
    return RespostaSync::ok({{"falhas", QJsonObject{{"docs", falhas}}}});
}

// The link to a store as the store-configuration import leaves it in the database.
bool ligarLoja(BdTeste &t, const QString &url, const QString &chave, int loja)
{
    return t.db()->configSet(QStringLiteral("sync_servidor_url"), url)
           && t.db()->configDefinirCredencial(QStringLiteral("sync_api_key"), chave)
           && t.db()->configSet(QStringLiteral("sync_loja_id"), QString::number(loja));
}

// A pull that brings the store's name and tax number.
RespostaSync perfilDaLoja(const QString &nome, const QString &nif)
{
    return RespostaSync::ok({{"config", QJsonArray{QJsonObject{{"chave", "loja_nome"}, {"valor", nome}},
                                                   QJsonObject{{"chave", "loja_nif"}, {"valor", nif}}}}});
}

// This program links the store to store 9 at `url` (key "chave-9") keeping the local data,
// as the store-configuration import does.
bool mudarParaLoja9(BdTeste &t, const QString &url)
{
    const QString ficheiro = t.pasta() + QStringLiteral("/loja9.json");
    if (!escreverFicheiro(ficheiro, QStringLiteral(R"({"sync_servidor_url": "%1", "sync_api_key": "chave-9", )"
                                                   R"("sync_loja_id": 9})")
                                        .arg(url)
                                        .toUtf8()))
        return false;
    const QVariantMap r = t.db()->importarConfigJsonQml(ficheiro, true, true);
    if (!r.value(QStringLiteral("ok")).toBool())
        qWarning("%s", qPrintable(r.value(QStringLiteral("erro")).toString()));
    return r.value(QStringLiteral("ok")).toBool();
}

Execucao correr(WebSyncClient &cliente)
{
    Execucao e;
    QSignalSpy espiao(&cliente, &WebSyncClient::sincronizacaoConcluida);
    e.erro = QStringLiteral("intacto");
    e.ok = cliente.sincronizarAgora(&e.erro);
    for (const QList<QVariant> &s : std::as_const(espiao))
        e.sinais.append({s.at(0).toBool(), s.at(1).toString()});
    return e;
}

} // namespace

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

    void bloqueadaSoPuxa_data();
    void bloqueadaSoPuxa();
    void naoConfiguradaTerminaNoPing();
    void divergenciaComPendentesBloqueia();
    void divergenciaSemPendentesSincroniza_data();
    void divergenciaSemPendentesSincroniza();
    void atrasoVaiEmLotes_data();
    void atrasoVaiEmLotes();
    void outraSerieNaoDiverge();
    void passosPelaOrdem();
    void avisoDaNumeracaoNoFim();
    void falhasDoEnvioNoFim();
    void falhasDeUmEnvioNaoPassamAoSeguinte();
    void envioAceiteEPuxarFalha();
    void execucaoPedidaDuranteOutraRecusada();
    void invocavelDaExecucao();

    void linhaFalhadaNaoSeguraAsSeguintes();
    void muitasFalhasNaoSeguramAsSeguintes();
    void listaDeRepeticaoAntigaContinua();
    void reposicaoNaoBaixaIdsNemPuxa();
    void outroProgramaMudouALigacao();
    void ligacaoMudaDuranteUmPedido_data();
    void ligacaoMudaDuranteUmPedido();
    void outroProgramaPedeComALigacaoAtual();
    void respostaDeOutraLojaRecusada_data();
    void respostaDeOutraLojaRecusada();
};

void TstSyncExecucao::pingRespostas_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("erro");
    const QString inesperada = I18n::t(QStringLiteral("sync.erro_resposta_inesperada"));
    QTest::newRow("ok") << 200 << QByteArray(R"({"ok":true})") << true << QString();
    QTest::newRow("recusa com texto") << 200 << QByteArray(R"({"ok":false,"erro":"loja suspensa"})") << false
                                      << QStringLiteral("loja suspensa");
    QTest::newRow("recusa sem texto") << 200 << QByteArray(R"({"ok":false})") << false << inesperada;
    QTest::newRow("ok numerico") << 200 << QByteArray(R"({"ok":1})") << false << inesperada;
    QTest::newRow("array") << 200 << QByteArray("[]") << false << inesperada;
    QTest::newRow("vazio") << 200 << QByteArray() << false << inesperada;
    QTest::newRow("erro nao texto") << 200 << QByteArray(R"({"ok":false,"erro":7})") << false << inesperada;
    // The server's text goes into plain-text boxes: an override of the writing direction,
    // a line break or an escape of a terminal is shown as an escape, never obeyed.
    QTest::newRow("caracteres de controlo")
        << 200 << QByteArray(R"({"ok":false,"erro":"loja \u202Eadnapsus\u202C\nlinha\u001b[2J"})") << false
        << QStringLiteral("loja \\u202Eadnapsus\\u202C\\u000Alinha\\u001B[2J");
}

void TstSyncExecucao::pingRespostas()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, corpo);
    QFETCH(bool, ok);
    QFETCH(QString, erro);
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::bruta(corpo, estado, "application/json"));
    QString obtido;
    QCOMPARE(ligado.cliente.ping(&obtido), ok);
    QCOMPARE(obtido, erro);
    const QList<PedidoSync> pedidos = ligado.servidor.pedidos(ServidorSyncFalso::PING);
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).metodo, QByteArray("GET"));
    QVERIFY(pedidos.at(0).consulta.isEmpty());
}

void TstSyncExecucao::pingNaoConfiguradoNaoContacta()
{
    BdTeste t;
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    WebSyncClient cliente(t.db());
    cliente.configurar(servidor.url(), QString(), LigacaoSyncTeste::LOJA);
    QString erro;
    QVERIFY(!cliente.ping(&erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_nao_configurado")));
    bool vazia = true;
    QString nome = QStringLiteral("intacto");
    erro.clear();
    QVERIFY(!cliente.lojaVaziaNoServidor(&vazia, &nome, &erro));
    QVERIFY(!vazia);
    QCOMPARE(nome, QStringLiteral("intacto"));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_nao_configurado")));
    QVERIFY(servidor.pedidos().isEmpty());
}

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
    QTest::newRow("contagem em texto") << QByteArray(R"({"ok":true,"docs_no_servidor":"0"})") << true << false
                                       << QString() << QString();
    QTest::newRow("contagem nula") << QByteArray(R"({"ok":true,"docs_no_servidor":null})") << true << false
                                   << QString() << QString();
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

    bool obtidaVazia = !vazia;
    QString obtidoNome = QStringLiteral("intacto");
    QString obtidoErro;
    QCOMPARE(ligado.cliente.lojaVaziaNoServidor(&obtidaVazia, &obtidoNome, &obtidoErro), ok);
    QCOMPARE(obtidaVazia, vazia);
    QCOMPARE(obtidoNome, nome);
    QCOMPARE(obtidoErro, erro);

    QVariantMap mapa;
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "lojaVaziaNoServidorQml", Q_RETURN_ARG(QVariantMap, mapa)));
    QCOMPARE(mapa.value(QStringLiteral("ok")).toBool(), ok);
    QCOMPARE(mapa.value(QStringLiteral("vazia")).toBool(), vazia);
    QCOMPARE(mapa.value(QStringLiteral("nomeLoja")).toString(), ok ? nome : QString());
    QCOMPARE(mapa.value(QStringLiteral("erro")).toString(), erro);
    QCOMPARE(mapa.size(), 4);
}

void TstSyncExecucao::numeracao_data()
{
    QTest::addColumn<QByteArray>("resposta"); // "%S" stands for the till's current series
    QTest::addColumn<bool>("divergente");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("iguais") << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"1":5},"consultas":{"9":2}})")
                            << false << false;
    QTest::newRow("caixa acima") << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"1":4},"consultas":{}})")
                                << false << false;
    QTest::newRow("documento acima") << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"1":6}})") << true
                                     << false;
    QTest::newRow("consulta acima") << QByteArray(R"({"ok":true,"doc_serie":"%S","consultas":{"9":3}})") << true
                                    << false;
    QTest::newRow("tipo que a caixa nunca numerou")
        << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"2":3}})") << true << false;
    QTest::newRow("numero em texto conta 0")
        << QByteArray(R"({"ok":true,"doc_serie":"%S","docs":{"1":"99"}})") << false << false;
    QTest::newRow("outra serie") << QByteArray(R"({"ok":true,"doc_serie":"990101Z","docs":{"1":500}})") << false
                                 << false;
    QTest::newRow("sem serie") << QByteArray(R"({"ok":true,"docs":{"1":500}})") << false << false;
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
    bool obtido = !divergente;
    QString textoAviso = QStringLiteral("antigo");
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
    cliente.configurar(servidor.url(), QStringLiteral("k"), 1);
    bool divergente = true;
    QString aviso = QStringLiteral("antigo");
    QVERIFY(cliente.verificarNumeracao(&divergente, &aviso));
    QVERIFY(!divergente);
    QVERIFY(aviso.isEmpty());
    QVERIFY(servidor.pedidos().isEmpty());
}

void TstSyncExecucao::bloqueadaSoPuxa_data()
{
    QTest::addColumn<QString>("motivo"); // "-": no motive row
    QTest::addColumn<bool>("alcancavel");
    QTest::addColumn<QString>("mensagem");
    const QString numeracao = I18n::t(QStringLiteral("gestao.sync_bloqueado_erro_numeracao"));
    const QString backup = I18n::t(QStringLiteral("gestao.sync_bloqueado_erro"));
    QTest::newRow("numeracao, servidor responde") << "numeracao" << true << numeracao;
    QTest::newRow("backup, servidor responde") << "backup" << true << backup;
    QTest::newRow("sem motivo") << "-" << true << backup;
    QTest::newRow("motivo vazio") << "" << true << backup;
    QTest::newRow("motivo desconhecido") << "outro" << true << backup;
    QTest::newRow("numeracao, servidor em baixo") << "numeracao" << false << numeracao;
    QTest::newRow("sem motivo, servidor em baixo") << "-" << false << backup;
}

void TstSyncExecucao::bloqueadaSoPuxa()
{
    QFETCH(QString, motivo);
    QFETCH(bool, alcancavel);
    QFETCH(QString, mensagem);
    BdTeste t;
    QVERIFY(numeracaoLocal(t)); // rows waiting: none of them may go
    QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave = 'sync_bloqueado_motivo'")));
    if (motivo != QLatin1String("-"))
        QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), motivo));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::PULL, puxarComZona());
    if (!alcancavel)
        ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::falha(QStringLiteral("em baixo"), 503));

    const Execucao e = correr(ligado.cliente);
    QVERIFY(!e.ok);
    QCOMPARE(e.erro, mensagem);
    QCOMPARE(e.sinais, (QList<QPair<bool, QString>>{{false, mensagem}}));
    // Blocked by the numbering, the catalogue still arrives; blocked after a backup
    // restore (any other motive), the server is not even asked.
    const bool porNumeracao = motivo == QLatin1String("numeracao");
    QStringList esperados;
    if (porNumeracao)
        esperados = alcancavel ? QStringList{ServidorSyncFalso::PING, ServidorSyncFalso::PULL}
                               : QStringList{ServidorSyncFalso::PING};
    QCOMPARE(caminhos(ligado.servidor), esperados);
    QCOMPARE(temZonaPuxada(t), porNumeracao && alcancavel);
    QVERIFY(t.db()->syncContarPendentes().total() > 0);
    QVERIFY(t.db()->configBool(QStringLiteral("sync_bloqueado")));
}

void TstSyncExecucao::naoConfiguradaTerminaNoPing()
{
    BdTeste t;
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    WebSyncClient cliente(t.db());
    const Execucao e = correr(cliente);
    const QString texto = I18n::t(QStringLiteral("sync.erro_nao_configurado"));
    QVERIFY(!e.ok);
    QCOMPARE(e.erro, texto);
    QCOMPARE(e.sinais, (QList<QPair<bool, QString>>{{false, texto}}));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstSyncExecucao::divergenciaComPendentesBloqueia()
{
    BdTeste t;
    QVERIFY(numeracaoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::VERIFICAR_NUMERACAO, numeracaoServidor(t, 6));
    const Execucao e = correr(ligado.cliente);
    const QString texto = I18n::t(QStringLiteral("gestao.sync_bloqueado_erro_numeracao"));
    QVERIFY(!e.ok);
    QCOMPARE(e.erro, texto);
    QCOMPARE(e.sinais, (QList<QPair<bool, QString>>{{false, texto}}));
    QCOMPARE(caminhos(ligado.servidor), (QStringList{ServidorSyncFalso::PING, ServidorSyncFalso::VERIFICAR_NUMERACAO}));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("1"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("numeracao"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs"), QStringLiteral("0")), QStringLiteral("0"));
}

void TstSyncExecucao::divergenciaSemPendentesSincroniza_data()
{
    QTest::addColumn<bool>("administrador"); // the first-run wizard's administrator waits to go out
    QTest::newRow("nada pendente") << false;
    // Catalogue rows carry no numbers: a fresh till linked to a store with sales syncs.
    QTest::newRow("so o administrador por enviar") << true;
}

void TstSyncExecucao::divergenciaSemPendentesSincroniza()
{
    QFETCH(bool, administrador);
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    if (administrador)
        QVERIFY(t.sql(QStringLiteral("UPDATE utilizadores SET sync_pendente = 1")));
    QCOMPARE(t.db()->syncContarPendentes().movimentos(), 0);
    const int enviados = t.db()->syncContarPendentes().total();
    ligado.servidor.responder(ServidorSyncFalso::VERIFICAR_NUMERACAO, numeracaoServidor(t, 3));
    ligado.servidor.responder(ServidorSyncFalso::PULL, puxarComZona());
    const Execucao e = correr(ligado.cliente);
    const QString texto = I18n::t(QStringLiteral("gestao.sync_enviado_ok"), {{QStringLiteral("n"), enviados}});
    QVERIFY(e.ok);
    QCOMPARE(e.erro, QStringLiteral("intacto"));
    QCOMPARE(e.sinais, (QList<QPair<bool, QString>>{{true, texto}}));
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PUSH), administrador ? 1 : 0);
    QVERIFY(temZonaPuxada(t));
    QVERIFY(!t.db()->configBool(QStringLiteral("sync_bloqueado")));
    QCOMPARE(t.db()->syncContarPendentes().total(), 0);
}

void TstSyncExecucao::atrasoVaiEmLotes_data()
{
    QTest::addColumn<int>("documentos");
    QTest::addColumn<int>("falhado");  // id of a document the server fails, 0 for none
    QTest::addColumn<int>("envios");
    QTest::addColumn<int>("enviados"); // the run's count of rows the server took
    QTest::addColumn<int>("cursor");
    QTest::newRow("abaixo do limite") << 499 << 0 << 1 << 499 << 499;
    // A full batch is followed by another look, which finds nothing and sends nothing.
    QTest::newRow("exatamente um lote") << 500 << 0 << 1 << 500 << 500;
    QTest::newRow("tres lotes") << 1201 << 0 << 3 << 1201 << 1201;
    // A row the server fails waits on the retry list; the batches after it go on.
    QTest::newRow("falha no primeiro lote") << 1201 << 300 << 3 << 1200 << 1201;
}

void TstSyncExecucao::atrasoVaiEmLotes()
{
    QFETCH(int, documentos);
    QFETCH(int, falhado);
    QFETCH(int, envios);
    QFETCH(int, enviados);
    QFETCH(int, cursor);
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                 "SELECT i, 1, i, '2025-01-01', '10:00:00', 'X', 'FS', 'lote-' || i FROM n")
                      .arg(documentos)));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    if (falhado > 0)
        ligado.servidor.enfileirar(ServidorSyncFalso::PUSH,
                                   RespostaSync::ok({{"falhas", QJsonObject{{"docs", QJsonArray{QJsonObject{
                                                                                         {"id", falhado}}}}}}}));
    const Execucao e = correr(ligado.cliente);
    QVERIFY2(e.ok, qPrintable(e.erro));
    // A failed row is said as such, never as "synced".
    const QString mensagem = falhado > 0 ? I18n::t(QStringLiteral("gestao.sync_enviado_incompleto"),
                                                   {{QStringLiteral("n"), enviados},
                                                    {QStringLiteral("falhados"), 1},
                                                    {QStringLiteral("pendentes"), 1}})
                                         : I18n::t(QStringLiteral("gestao.sync_enviado_ok"), {{QStringLiteral("n"), enviados}});
    QVERIFY2(e.sinais.at(0).second.startsWith(mensagem), qPrintable(e.sinais.at(0).second));
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PUSH), envios);
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs")), QString::number(cursor));
    const int aRepetir = falhado > 0 ? 1 : 0;
    QCOMPARE(t.db()->syncContarPendentes().docs, documentos - cursor + aRepetir);
    // Each batch went once, in order: no document twice.
    QStringList uids;
    for (const PedidoSync &p : ligado.servidor.pedidos(ServidorSyncFalso::PUSH)) {
        for (const QJsonValue &d : p.json().value(QStringLiteral("docs")).toArray())
            uids << d.toObject().value(QStringLiteral("uid")).toString();
    }
    QCOMPARE(uids.size(), enviados + aRepetir);
    QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), uids.size());
}

void TstSyncExecucao::outraSerieNaoDiverge()
{
    BdTeste t;
    QVERIFY(numeracaoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::VERIFICAR_NUMERACAO,
                              RespostaSync::ok({{"doc_serie", "990101Z"}, {"docs", QJsonObject{{"1", 900}}}}));
    const Execucao e = correr(ligado.cliente);
    QVERIFY2(e.ok, qPrintable(e.erro));
    QCOMPARE(e.sinais.size(), 1);
    QCOMPARE(e.sinais.at(0).second, I18n::t(QStringLiteral("gestao.sync_enviado_ok"), {{QStringLiteral("n"), 7}}));
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PUSH), 1);
    QCOMPARE(t.db()->syncContarPendentes().total(), 0);
}

void TstSyncExecucao::passosPelaOrdem()
{
    BdTeste t;
    QVERIFY(numeracaoLocal(t));
    // A picture chosen at the till while the server was away.
    const QString nome = QStringLiteral("local_%1.jpg").arg(QUuid::createUuid().toString(QUuid::Id128));
    QVERIFY(QDir().mkpath(DatabaseManager::pastaImagens()));
    const QString ficheiro = DatabaseManager::pastaImagens() + QLatin1Char('/') + nome;
    {
        QFile f(ficheiro);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (codigo, designacao, img, uid) VALUES ('F1', 'Foto', '%1', 'a-f1')")
                      .arg(nome)));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::UPLOAD_IMAGEM, RespostaSync::ok({{"ficheiro", "srv/f1.jpg"}}));
    const Execucao e = correr(ligado.cliente);
    QFile::remove(ficheiro);
    QFile::remove(DatabaseManager::pastaImagens() + QStringLiteral("/srv/f1.jpg"));
    QVERIFY2(e.ok, qPrintable(e.erro));
    QCOMPARE(caminhos(ligado.servidor),
             (QStringList{ServidorSyncFalso::PING, ServidorSyncFalso::VERIFICAR_NUMERACAO,
                          ServidorSyncFalso::UPLOAD_IMAGEM, ServidorSyncFalso::PUSH, ServidorSyncFalso::PULL}));
    // The article went out with the server's name of its picture.
    const QJsonArray artigos = ligado.servidor.pedidos(ServidorSyncFalso::PUSH).at(0).json().value("artigos").toArray();
    QCOMPARE(artigos.size(), 1);
    QCOMPARE(artigos.at(0).toObject().value("img").toString(), QStringLiteral("srv/f1.jpg"));
    QCOMPARE(ligado.servidor.pedidos(ServidorSyncFalso::PULL).at(0).alvo, QByteArray("/api/sync/pull.php?loja_id=3"));
}

void TstSyncExecucao::avisoDaNumeracaoNoFim()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::VERIFICAR_NUMERACAO, RespostaSync::falha(QStringLiteral("x"), 500));
    const Execucao e = correr(ligado.cliente);
    QVERIFY(e.ok);
    QCOMPARE(e.sinais.size(), 1);
    QCOMPARE(e.sinais.at(0).second,
             I18n::t(QStringLiteral("gestao.sync_enviado_ok"), {{QStringLiteral("n"), 0}})
                 + QStringLiteral(" \u2014 \u26A0 ")
                 + I18n::t(QStringLiteral("gestao.sync_verificacao_numeracao_falhou")));
}

void TstSyncExecucao::falhasDoEnvioNoFim()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (codigo, designacao, uid, sync_pendente) VALUES ('A1', 'Bica', 'a-1', 1)")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // A failure named by its code; one named only by its uid, which carries a right-to-left
    // override: the summary names it by the uid, the override shown as an escape.
    const QJsonObject falhas{{"artigos", QJsonArray{objeto(R"({"codigo":"A1"})")}},
                             {"docs", QJsonArray{QJsonObject{{"uid", QStringLiteral("d-\u202Exyz")}}}}};
    ligado.servidor.responder(ServidorSyncFalso::PUSH, RespostaSync::ok({{"falhas", falhas}}));
    ligado.servidor.responder(ServidorSyncFalso::VERIFICAR_NUMERACAO, RespostaSync::bruta("<html>", 200, "text/html"));
    const Execucao e = correr(ligado.cliente);
    QVERIFY2(e.ok, qPrintable(e.erro));
    const QString resumo =
        I18n::t(QStringLiteral("gestao.sync_falhas_resumo"),
                {{QStringLiteral("lista"), QStringLiteral("artigos \"A1\", docs \"d-\\u202Exyz\"")}});
    // The one row sent failed: none counts as sent, two failures, and the article waits.
    QCOMPARE(e.sinais.at(0).second, I18n::t(QStringLiteral("gestao.sync_enviado_incompleto"),
                                            {{QStringLiteral("n"), 0},
                                             {QStringLiteral("falhados"), 2},
                                             {QStringLiteral("pendentes"), 1}})
                                         + QStringLiteral(" \u2014 \u26A0 ")
                                         + I18n::t(QStringLiteral("gestao.sync_verificacao_numeracao_falhou"))
                                         + QStringLiteral(" \u2014 \u26A0 ") + resumo);
}

void TstSyncExecucao::falhasDeUmEnvioNaoPassamAoSeguinte()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (codigo, designacao, uid, sync_pendente) "
                                 "VALUES ('A1', 'Bica', 'a-1', 1)")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // The failure names a row this till did not send, so nothing stays pending after it.
    const QJsonObject falhas{{"artigos", QJsonArray{objeto(R"({"uid":"a-9","codigo":"A9"})")}}};
    ligado.servidor.enfileirar(ServidorSyncFalso::PUSH, RespostaSync::ok({{"falhas", falhas}}));
    const QString resumo = I18n::t(QStringLiteral("gestao.sync_falhas_resumo"),
                                   {{QStringLiteral("lista"), QStringLiteral("artigos \"A9\"")}});
    const Execucao primeira = correr(ligado.cliente);
    QVERIFY2(primeira.ok, qPrintable(primeira.erro));
    QCOMPARE(primeira.sinais.size(), 1);
    // A failure is never "synced", even of a row that waits no more.
    QCOMPARE(primeira.sinais.at(0).second, I18n::t(QStringLiteral("gestao.sync_enviado_incompleto"),
                                                   {{QStringLiteral("n"), 1},
                                                    {QStringLiteral("falhados"), 1},
                                                    {QStringLiteral("pendentes"), 0}})
                                               + QStringLiteral(" \u2014 \u26A0 ") + resumo);
    QCOMPARE(t.db()->syncContarPendentes().total(), 0);

    // The next run has nothing to send: its message carries no failure of the first one.
    const Execucao segunda = correr(ligado.cliente);
    QVERIFY2(segunda.ok, qPrintable(segunda.erro));
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PUSH), 1);
    QCOMPARE(segunda.sinais.size(), 1);
    QCOMPARE(segunda.sinais.at(0).second,
             I18n::t(QStringLiteral("gestao.sync_enviado_ok"), {{QStringLiteral("n"), 0}}));
}

void TstSyncExecucao::envioAceiteEPuxarFalha()
{
    BdTeste t;
    QVERIFY(numeracaoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::PULL, RespostaSync::falha(QStringLiteral("catálogo indisponível")));
    const Execucao e = correr(ligado.cliente);
    QVERIFY(!e.ok);
    QCOMPARE(e.erro, QStringLiteral("catálogo indisponível"));
    QCOMPARE(e.sinais, (QList<QPair<bool, QString>>{{false, QStringLiteral("catálogo indisponível")}}));
    // What the push recorded stays recorded.
    QCOMPARE(t.db()->syncContarPendentes().total(), 0);
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs")),
             t.valor(QStringLiteral("SELECT MAX(id) FROM docs")).toString());
}

void TstSyncExecucao::execucaoPedidaDuranteOutraRecusada()
{
    BdTeste t;
    QVERIFY(numeracaoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // A timer tick (say) asks for a run while the push waits for the server.
    bool dentroOk = true;
    QString dentroErro;
    int sinaisDentro = -1;
    QSignalSpy espiao(&ligado.cliente, &WebSyncClient::sincronizacaoConcluida);
    ligado.servidor.aoReceber(ServidorSyncFalso::PUSH, [&](const PedidoSync &) {
        dentroOk = ligado.cliente.sincronizarAgora(&dentroErro);
        sinaisDentro = int(espiao.count());
    });
    QString erro;
    QVERIFY2(ligado.cliente.sincronizarAgora(&erro), qPrintable(erro));
    QVERIFY(!dentroOk);
    QCOMPARE(dentroErro, I18n::t(QStringLiteral("gestao.sync_a_sincronizar")));
    QCOMPARE(sinaisDentro, 0);
    QCOMPARE(espiao.count(), 1);
    QCOMPARE(espiao.at(0).at(0).toBool(), true);
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PUSH), 1);
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PING), 1);
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstSyncExecucao::invocavelDaExecucao()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QVariantMap mapa;
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "sincronizarAgoraQml", Q_RETURN_ARG(QVariantMap, mapa)));
    QCOMPARE(mapa, (QVariantMap{{QStringLiteral("ok"), true}, {QStringLiteral("erro"), QString()}}));
    ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::falha(QStringLiteral("chave inválida")));
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "sincronizarAgoraQml", Q_RETURN_ARG(QVariantMap, mapa)));
    QCOMPARE(mapa, (QVariantMap{{QStringLiteral("ok"), false}, {QStringLiteral("erro"), QStringLiteral("chave inválida")}}));
}

// A document the server fails on every push waits on a retry list: the cursor moves past
// it, the documents after it go once each, the run counts only what the server took, and
// the document goes again (and only it) until the server takes it.
void TstSyncExecucao::linhaFalhadaNaoSeguraAsSeguintes()
{
    BdTeste t;
    QVERIFY(documentosPorEnviar(t, 1, 6));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    bool falhar = true;
    ligado.servidor.tratar(ServidorSyncFalso::PUSH, [&](const PedidoSync &p) {
        return falharDocumentos(p, [&](const QString &uid) { return falhar && uid == QLatin1String("lote-3"); });
    });
    const auto enviado = [&](int id) {
        for (const DocumentoSincronismo &d : t.db()->ultimosDocumentos(50)) {
            if (d.id == id)
                return d.enviado;
        }
        return false;
    };
    const auto mensagem = [](int n) {
        return I18n::t(QStringLiteral("gestao.sync_enviado_ok"), {{QStringLiteral("n"), n}});
    };
    const auto comFalha = [](int n) {
        return I18n::t(QStringLiteral("gestao.sync_enviado_incompleto"),
                       {{QStringLiteral("n"), n}, {QStringLiteral("falhados"), 1}, {QStringLiteral("pendentes"), 1}});
    };

    const Execucao primeira = correr(ligado.cliente);
    QVERIFY2(primeira.ok, qPrintable(primeira.erro));
    QVERIFY2(primeira.sinais.at(0).second.startsWith(comFalha(5)), qPrintable(primeira.sinais.at(0).second));
    QCOMPARE(t.db()->syncContarPendentes().docs, 1);
    QCOMPARE(t.db()->syncHaPendentes(), true);
    QVERIFY(!enviado(3));
    QVERIFY(enviado(4) && enviado(6));

    // A sale after it: the next push carries the failed document and the new one only.
    QVERIFY(documentosPorEnviar(t, 7, 7));
    const Execucao segunda = correr(ligado.cliente);
    QVERIFY2(segunda.ok, qPrintable(segunda.erro));
    QVERIFY2(segunda.sinais.at(0).second.startsWith(comFalha(1)), qPrintable(segunda.sinais.at(0).second));
    QCOMPARE(uidsEnviados(ligado.servidor).value(1), (QStringList{QStringLiteral("lote-3"), QStringLiteral("lote-7")}));
    QCOMPARE(t.db()->syncContarPendentes().docs, 1);

    // The server takes it at last.
    falhar = false;
    const Execucao terceira = correr(ligado.cliente);
    QVERIFY2(terceira.ok, qPrintable(terceira.erro));
    QCOMPARE(terceira.sinais.at(0).second, mensagem(1));
    QCOMPARE(uidsEnviados(ligado.servidor).value(2), QStringList{QStringLiteral("lote-3")});
    QCOMPARE(t.db()->syncContarPendentes().docs, 0);
    QVERIFY(enviado(3));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_repetir_docs")), QString());
}

// A server that fails more documents than one push carries again: the documents after
// them all go, the cursor passes every one of them, each run says how many failed and how
// many still wait (never "synced"), and the failed ones go once the server takes them.
void TstSyncExecucao::muitasFalhasNaoSeguramAsSeguintes()
{
    const int falhados = DatabaseManager::LIMITE_REPETICOES + 20;
    const int novos = 560;
    BdTeste t;
    QVERIFY(documentosPorEnviar(t, 1, falhados));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    bool falhar = true;
    ligado.servidor.tratar(ServidorSyncFalso::PUSH, [&](const PedidoSync &p) {
        return falharDocumentos(p, [&](const QString &uid) { return falhar && uid.mid(5).toInt() <= falhados; });
    });
    const Execucao primeira = correr(ligado.cliente);
    QVERIFY2(primeira.ok, qPrintable(primeira.erro));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs")), QString::number(falhados));

    QVERIFY(documentosPorEnviar(t, falhados + 1, falhados + novos));
    for (int vez = 0; vez < 3; ++vez) {
        const int pushesAntes = ligado.servidor.contar(ServidorSyncFalso::PUSH);
        const Execucao e = correr(ligado.cliente);
        QVERIFY2(e.ok, qPrintable(e.erro));
        QCOMPARE(t.db()->configStr(QStringLiteral("sync_cursor_docs")), QString::number(falhados + novos));
        QCOMPARE(t.db()->syncContarPendentes().docs, falhados);
        // What failed in this run's pushes, as the server said it.
        int falhadosNaExecucao = 0;
        const QList<QStringList> envios = uidsEnviados(ligado.servidor);
        for (int i = pushesAntes; i < envios.size(); ++i) {
            for (const QString &uid : envios.at(i))
                falhadosNaExecucao += uid.mid(5).toInt() <= falhados ? 1 : 0;
        }
        QVERIFY(falhadosNaExecucao > 0);
        const QString inicio = I18n::t(QStringLiteral("gestao.sync_enviado_incompleto"),
                                       {{QStringLiteral("n"), vez == 0 ? novos : 0},
                                        {QStringLiteral("falhados"), falhadosNaExecucao},
                                        {QStringLiteral("pendentes"), falhados}});
        QVERIFY2(e.sinais.at(0).second.startsWith(inicio + QStringLiteral(" \u2014 \u26A0 ")),
                 qPrintable(e.sinais.at(0).second));
    }
    // Every new document reached the server, once.
    QSet<QString> recebidos;
    int vezes = 0;
    for (const QStringList &envio : uidsEnviados(ligado.servidor)) {
        for (const QString &uid : envio) {
            if (uid.mid(5).toInt() > falhados) {
                recebidos.insert(uid);
                ++vezes;
            }
        }
    }
    QCOMPARE(recebidos.size(), novos);
    QCOMPARE(vezes, novos);

    // The server takes them at last: one push carries LIMITE_REPETICOES of them again, the
    // next run the rest, and only then is all said synced.
    falhar = false;
    const Execucao quase = correr(ligado.cliente);
    QVERIFY2(quase.ok, qPrintable(quase.erro));
    QCOMPARE(t.db()->syncContarPendentes().docs, falhados - DatabaseManager::LIMITE_REPETICOES);
    QVERIFY(quase.sinais.at(0).second.startsWith(
        I18n::t(QStringLiteral("gestao.sync_enviado_incompleto"),
                {{QStringLiteral("n"), DatabaseManager::LIMITE_REPETICOES},
                 {QStringLiteral("falhados"), 0},
                 {QStringLiteral("pendentes"), falhados - DatabaseManager::LIMITE_REPETICOES}})));
    const Execucao ultima = correr(ligado.cliente);
    QVERIFY2(ultima.ok, qPrintable(ultima.erro));
    QCOMPARE(ultima.sinais.at(0).second,
             I18n::t(QStringLiteral("gestao.sync_enviado_ok"),
                     {{QStringLiteral("n"), falhados - DatabaseManager::LIMITE_REPETICOES}}));
    QCOMPARE(t.db()->syncContarPendentes().docs, 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM sync_repeticoes")).toInt(), 0);
}

// An older build beside keeps its retry list in a configuration key: those documents
// count as waiting, go with the next push, and the list moves into this build's table.
void TstSyncExecucao::listaDeRepeticaoAntigaContinua()
{
    BdTeste t;
    QVERIFY(documentosPorEnviar(t, 1, 6));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("6")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_repetir_docs"), QStringLiteral("2,5")));
    QCOMPARE(t.db()->syncContarPendentes().docs, 2);
    QVERIFY(t.db()->syncHaPendentes());
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.tratar(ServidorSyncFalso::PUSH, [&](const PedidoSync &p) {
        return falharDocumentos(p, [](const QString &uid) { return uid == QLatin1String("lote-5"); });
    });
    const Execucao e = correr(ligado.cliente);
    QVERIFY2(e.ok, qPrintable(e.erro));
    QCOMPARE(uidsEnviados(ligado.servidor).value(0), (QStringList{QStringLiteral("lote-2"), QStringLiteral("lote-5")}));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_repetir_docs")), QString());
    QCOMPARE(t.valor(QStringLiteral("SELECT GROUP_CONCAT(id) FROM sync_repeticoes WHERE chave = 'sync_cursor_docs'"))
                 .toString(),
             QStringLiteral("5"));
    QCOMPARE(t.db()->syncContarPendentes().docs, 1);
}

// A backup put back lowers no id the till handed out: a printer made after the backup
// keeps its id to itself, and the next new printer takes one above it. While the sync is
// blocked after the restore nothing goes to the server nor comes from it (not the run's
// pull, nor the pull after a zone command), until a super user unblocks it.
void TstSyncExecucao::reposicaoNaoBaixaIdsNemPuxa()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    DatabaseManager *db = t.db();
    QString caminho;
    QString erro;
    QVERIFY2(db->fazerBackupManual(QStringLiteral("antes"), &caminho, &erro), qPrintable(erro));
    QVERIFY2(db->gestaoSalvarImpressora(0, QStringLiteral("Bar"), QStringLiteral("fisica"), QStringLiteral("10.0.0.9"),
                                        1, true, false, erro),
             qPrintable(erro));
    const int bar = t.valor(QStringLiteral("SELECT id FROM impressoras WHERE nome = 'Bar'")).toInt();
    QVERIFY(db->gestaoSalvarSeccao(0, QStringLiteral("SecBar"), bar, 1, true, erro));
    const Execucao antes = correr(ligado.cliente);
    QVERIFY2(antes.ok, qPrintable(antes.erro));

    QVERIFY2(db->reporBackup(caminho, &erro), qPrintable(erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM impressoras WHERE id = %1").arg(bar)).toInt(), 0);
    QVERIFY(db->gestaoSalvarImpressora(0, QStringLiteral("Recibos"), QStringLiteral("fisica"),
                                       QStringLiteral("10.0.0.8"), 2, true, false, erro));
    QVERIFY(t.valor(QStringLiteral("SELECT id FROM impressoras WHERE nome = 'Recibos'")).toInt() > bar);

    // The server still holds the bar's section naming the bar's printer.
    ligado.servidor.limparPedidos();
    ligado.servidor.responder(
        ServidorSyncFalso::PULL,
        RespostaSync::ok({{"seccoes", QJsonArray{QJsonObject{{"id", 40}, {"uid", "sec-bar"}, {"nome", "SecBar"},
                                                             {"impressora_id", bar}, {"ordem", 1}, {"ativo", 1}}}}}));
    const QString bloqueada = I18n::t(QStringLiteral("gestao.sync_bloqueado_erro"));
    const Execucao bloqueadaRun = correr(ligado.cliente);
    QVERIFY(!bloqueadaRun.ok);
    QCOMPARE(bloqueadaRun.erro, bloqueada);
    QVariantMap zona;
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "zonaCriarQml", Q_RETURN_ARG(QVariantMap, zona),
                                      Q_ARG(QString, QStringLiteral("Esplanada")), Q_ARG(int, 3)));
    QCOMPARE(zona.value(QStringLiteral("erro")).toString(), bloqueada);
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PULL), 0);
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PUSH), 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM seccoes WHERE nome = 'SecBar'")).toInt(), 0);

    QVERIFY(db->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("0")));
    const Execucao depois = correr(ligado.cliente);
    QVERIFY2(depois.ok, qPrintable(depois.erro));
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PULL), 1);
}

// Two copies of the till on one store file. This one switches the store to store 9 (on
// another server, with another key) keeping the local data; the other, started before
// with store 3's link, runs its next sync: the documents go to store 9 and are marked
// sent against it, and store 3 is never asked for its catalogue.
void TstSyncExecucao::outroProgramaMudouALigacao()
{
    BdTeste t;
    ServidorSyncFalso loja3;
    ServidorSyncFalso loja9;
    QVERIFY(loja3.iniciar() && loja9.iniciar());
    loja3.responder(ServidorSyncFalso::PULL, perfilDaLoja(QStringLiteral("Loja Três"), QStringLiteral("503000000")));
    loja9.responder(ServidorSyncFalso::PULL, perfilDaLoja(QStringLiteral("Loja Nove"), QStringLiteral("509000000")));
    QVERIFY(ligarLoja(t, loja3.url(), QStringLiteral("chave-3"), 3));
    QVERIFY(documentosPorEnviar(t, 1, 3));

    SegundoPrograma outro(QStringLiteral("posto"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_SEGREDO"), t.pastaSegredo()}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QVERIFY(mudarParaLoja9(t, loja9.url()));

    QCOMPARE(outro.pedir("sincronizar"), QStringLiteral("ok"));
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    QCOMPARE(loja3.pedidos().size(), 0);
    const QList<PedidoSync> envios = loja9.pedidos(ServidorSyncFalso::PUSH);
    QCOMPARE(envios.size(), 1);
    QCOMPARE(envios.at(0).json().value(QStringLiteral("loja_id")).toInt(), 9);
    QCOMPARE(envios.at(0).cabecalho("Authorization"), QByteArray("Bearer chave-9"));
    QCOMPARE(uidsEnviados(loja9).value(0), (QStringList{QStringLiteral("lote-1"), QStringLiteral("lote-2"),
                                                        QStringLiteral("lote-3")}));
    QCOMPARE(t.db()->syncContarPendentes().docs, 0);
    QCOMPARE(t.db()->configStr(QStringLiteral("loja_nif")), QStringLiteral("509000000"));
}

// Another program links the store file to store 9 while a request of a run waits for store
// 3: what store 3 answers is not taken (a push is not marked sent, a pull not applied),
// the run says why, and the next run goes to store 9.
void TstSyncExecucao::ligacaoMudaDuranteUmPedido_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<int>("pendentesDepois"); // documents still to send after the run
    QTest::newRow("durante o envio") << ServidorSyncFalso::PUSH << 2;
    QTest::newRow("durante a receção do catálogo") << ServidorSyncFalso::PULL << 0;
}

void TstSyncExecucao::ligacaoMudaDuranteUmPedido()
{
    QFETCH(QString, caminho);
    QFETCH(int, pendentesDepois);
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    ServidorSyncFalso loja9;
    QVERIFY(ligado.ok() && loja9.iniciar());
    QVERIFY(ligarLoja(t, ligado.servidor.url(), QString::fromLatin1(LigacaoSyncTeste::CHAVE), LigacaoSyncTeste::LOJA));
    ligado.cliente.carregarConfigDaBd();
    QVERIFY(documentosPorEnviar(t, 1, 2));
    ligado.servidor.responder(ServidorSyncFalso::PULL,
                              perfilDaLoja(QStringLiteral("Loja Três"), QStringLiteral("503000000")));
    ligado.servidor.aoReceber(caminho, [&](const PedidoSync &) {
        QVERIFY(ligarLoja(t, loja9.url(), QString::fromLatin1(LigacaoSyncTeste::CHAVE), 9));
    });

    const Execucao e = correr(ligado.cliente);
    QVERIFY(!e.ok);
    QCOMPARE(e.erro, I18n::t(QStringLiteral("sync.erro_ligacao_mudou")));
    QCOMPARE(t.db()->syncContarPendentes().docs, pendentesDepois);
    QVERIFY(t.db()->configStr(QStringLiteral("loja_nif")) != QLatin1String("503000000"));

    ligado.servidor.aoReceber(caminho, {});
    const Execucao seguinte = correr(ligado.cliente);
    QVERIFY2(seguinte.ok, qPrintable(seguinte.erro));
    QCOMPARE(loja9.contar(ServidorSyncFalso::PUSH), pendentesDepois > 0 ? 1 : 0);
    QCOMPARE(loja9.contar(ServidorSyncFalso::PULL), 1);
    QCOMPARE(t.db()->syncContarPendentes().docs, 0);
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PUSH), 1);
}

// Two copies of the till on one store file. This one links the store to store 9 keeping
// the data; the other, started before with store 3's link, then sends a zone command, asks
// for a new series and asks whether the store is empty: every request goes to store 9 (the
// zone's pull brings store 9's profile, the series kept is store 9's), none to store 3.
void TstSyncExecucao::outroProgramaPedeComALigacaoAtual()
{
    BdTeste t;
    ServidorSyncFalso loja3;
    ServidorSyncFalso loja9;
    QVERIFY(loja3.iniciar() && loja9.iniciar());
    loja3.responder(ServidorSyncFalso::PULL, perfilDaLoja(QStringLiteral("Loja Três"), QStringLiteral("503000000")));
    loja3.responder(ServidorSyncFalso::NOVA_SERIE, RespostaSync::ok({{"serie_revisao", 7}}));
    loja9.responder(ServidorSyncFalso::PULL, perfilDaLoja(QStringLiteral("Loja Nove"), QStringLiteral("509000000")));
    loja9.responder(ServidorSyncFalso::NOVA_SERIE, RespostaSync::ok({{"serie_revisao", 2}}));
    loja9.responder(ServidorSyncFalso::PING, RespostaSync::ok({{"loja", "Loja Nove"}, {"docs_no_servidor", 0}}));
    QVERIFY(ligarLoja(t, loja3.url(), QStringLiteral("chave-3"), 3));

    SegundoPrograma outro(QStringLiteral("posto"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_SEGREDO"), t.pastaSegredo()}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QVERIFY(mudarParaLoja9(t, loja9.url()));

    QVERIFY(outro.pedir("zona Esplanada").startsWith(QLatin1String("ok")));
    QCOMPARE(outro.pedir("serie"), QStringLiteral("ok 2"));
    QCOMPARE(outro.pedir("vazia"), QStringLiteral("ok Loja Nove"));
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    QCOMPARE(loja3.pedidos().size(), 0);
    QCOMPARE(caminhos(loja9), (QStringList{ServidorSyncFalso::ZONAS_MESAS, ServidorSyncFalso::PULL,
                                           ServidorSyncFalso::NOVA_SERIE, ServidorSyncFalso::PING}));
    for (const PedidoSync &p : loja9.pedidos())
        QCOMPARE(p.cabecalho("Authorization"), QByteArray("Bearer chave-9"));
    QCOMPARE(t.db()->configStr(QStringLiteral("loja_nif")), QStringLiteral("509000000"));
    QCOMPARE(t.db()->configStr(QStringLiteral("serie_revisao")), QStringLiteral("2"));
}

// The other program's request waits for store 3 while this one links the store file to
// store 9: what store 3 answers is refused with a message and changes nothing (no zone of
// its pull, no series of its), and the same request asked again goes to store 9.
void TstSyncExecucao::respostaDeOutraLojaRecusada_data()
{
    QTest::addColumn<QByteArray>("linha");
    QTest::addColumn<QString>("caminho"); // the request during which the link changes
    QTest::newRow("comando de zona") << QByteArray("zona Esplanada") << ServidorSyncFalso::ZONAS_MESAS;
    QTest::newRow("receção após a zona") << QByteArray("zona Esplanada") << ServidorSyncFalso::PULL;
    QTest::newRow("nova série") << QByteArray("serie") << ServidorSyncFalso::NOVA_SERIE;
    QTest::newRow("loja vazia") << QByteArray("vazia") << ServidorSyncFalso::PING;
}

void TstSyncExecucao::respostaDeOutraLojaRecusada()
{
    QFETCH(QByteArray, linha);
    QFETCH(QString, caminho);
    BdTeste t;
    ServidorSyncFalso loja3;
    ServidorSyncFalso loja9;
    QVERIFY(loja3.iniciar() && loja9.iniciar());
    loja3.responder(ServidorSyncFalso::PULL, puxarComZona());
    loja3.responder(ServidorSyncFalso::NOVA_SERIE, RespostaSync::ok({{"serie_revisao", 7}}));
    loja9.responder(ServidorSyncFalso::NOVA_SERIE, RespostaSync::ok({{"serie_revisao", 2}}));
    QVERIFY(ligarLoja(t, loja3.url(), QStringLiteral("chave-3"), 3));
    loja3.aoReceber(caminho, [&](const PedidoSync &) { QVERIFY(ligarLoja(t, loja9.url(), QStringLiteral("chave-9"), 9)); });

    SegundoPrograma outro(QStringLiteral("posto"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_SEGREDO"), t.pastaSegredo()}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QCOMPARE(outro.pedir(linha), QStringLiteral("falhou ") + I18n::t(QStringLiteral("sync.erro_ligacao_mudou")));
    QVERIFY(!temZonaPuxada(t));
    QCOMPARE(t.db()->configStr(QStringLiteral("serie_revisao"), QStringLiteral("0")), QStringLiteral("0"));

    const int pedidosLoja3 = loja3.pedidos().size();
    QVERIFY(outro.pedir(linha).startsWith(QLatin1String("ok")));
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    QCOMPARE(loja3.pedidos().size(), pedidosLoja3);
    QVERIFY(loja9.pedidos().size() > 0);
    if (linha == "serie")
        QCOMPARE(t.db()->configStr(QStringLiteral("serie_revisao")), QStringLiteral("2"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstSyncExecucao teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_syncexecucao.moc"
