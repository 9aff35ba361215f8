// The management console's store-link tab against the central-server double: the key
// shown masked, and the import of a store-configuration file with and without a store
// switch (kept data, wipe, unreachable server, a timer run meanwhile).

#include "app/i18n.h"
#include "app/protecaocredenciais.h"
#include "consolasync.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/manutencaoteste.h"
#include "support/roteiromodal.h"
#include "support/servidorsyncfalso.h"
#include "ui/front/esperaservidor.h"
#include "ui/management/gestaowidget.h"

#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace {

// A till whose every row already went to its store: one movement of each kind (the cash
// session closed) behind the cursors, and confirmed catalogue rows with a uid or without
// one (the seeded sections, printer and users, a comment), besides an article deleted at
// the till. Returns the uids that a new store must receive from it.
QStringList lojaJaEnviada(BdTeste &t)
{
    const char *const instrucoes[] = {
        "INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, tot_valor, uid) "
        "VALUES (1, 1, 1, '2026-02-27', '12:30:00', '260101A', 'FS', 12.5, 'd-1')",
        "INSERT INTO doc_linhas (doc_id, codigo, designacao, quantidade, preco_unit, valor) "
        "VALUES (1, 'A1', 'Café', 1, 12.5, 12.5)",
        "INSERT INTO consultas (id, tipo_doc, doc_type, doc_serie, numero, uid) VALUES (1, 10, 'CM', '260101A', 1, 'c-1')",
        "INSERT INTO stock_movimentos (id, artigo_id, tipo, qtd, uid) VALUES (1, 1, 'venda', -1, 'sm-1')",
        "INSERT INTO caixa_sessao (id, estado, data_abertura, saldo_inicial, uid) "
        "VALUES (1, 'fechada', '2026-02-27 08:00:00', 50, 'cs-1')",
        "INSERT INTO caixa (id, lid, d, sessao_id, valor, uid) VALUES (1, 1, '2026-02-27', 1, 12.5, 'cx-1')",
        "INSERT INTO pedido_anulacoes (id, mesa_id, artigo_id, qtd, uid) VALUES (1, 1, 1, 1, 'an-1')",
        "INSERT INTO familias (id, nome, uid) VALUES (1, 'Bebidas', 'fam-1')",
        "INSERT INTO comentarios (descricao, uid) VALUES ('Sem gelo', 'com-1')",
        "INSERT INTO comentarios (descricao) VALUES ('Bem passado')",
        "INSERT INTO artigos (id, codigo, designacao, familia, uid) VALUES (1, 'A1', 'Café', 1, 'art-1')",
        "INSERT INTO artigos (codigo, designacao, apagado, uid) VALUES ('A9', 'Retirado', 1, 'art-apagado')",
        "INSERT INTO impressoras (id, nome, destino, uid) VALUES (2, 'Cozinha', '192.168.1.50', 'imp-1')",
        "INSERT INTO seccoes (id, nome, impressora_id, ordem, uid) VALUES (4, 'Grelha', 2, 4, 'sec-1')",
        "INSERT INTO utilizadores (nome, pin_code, uid) VALUES ('Rita', '5555', 'uti-1')",
    };
    for (const char *sql : instrucoes) {
        if (!t.sql(QString::fromUtf8(sql)))
            return {};
    }
    for (const char *cursor : { "sync_cursor_docs", "sync_cursor_consultas", "sync_cursor_stockmov",
             "sync_cursor_caixa", "sync_cursor_caixasessao", "sync_cursor_anulacoes" }) {
        if (!t.db()->configSet(QString::fromLatin1(cursor), QStringLiteral("1")))
            return {};
    }
    return { "d-1", "c-1", "sm-1", "cs-1", "cx-1", "an-1", "fam-1", "com-1", "art-1", "imp-1", "sec-1", "uti-1" };
}

// The uids of every row of every push the server received, sorted.
QStringList uidsRecebidos(const ServidorSyncFalso &servidor)
{
    QStringList uids;
    for (const PedidoSync &p : servidor.pedidos(ServidorSyncFalso::PUSH)) {
        const QJsonObject corpo = p.json();
        for (auto it = corpo.constBegin(); it != corpo.constEnd(); ++it) {
            for (const QJsonValue &linha : it.value().toArray()) {
                const QJsonValue uid = linha.toObject().value(QStringLiteral("uid"));
                if (uid.isString())
                    uids << uid.toString();
            }
        }
    }
    uids.sort();
    return uids;
}

// A central store that keeps what it is sent: its pull gives back the sections, printers
// and comments of every push so far.
void guardarOQueRecebe(ServidorSyncFalso &servidor)
{
    servidor.tratar(ServidorSyncFalso::PULL, [&servidor](const PedidoSync &) {
        QJsonObject resposta;
        for (const char *tabela : { "seccoes", "impressoras", "comentarios" }) {
            QJsonArray linhas;
            for (const PedidoSync &p : servidor.pedidos(ServidorSyncFalso::PUSH)) {
                for (const QJsonValue &linha : p.json().value(QLatin1String(tabela)).toArray())
                    linhas.append(linha);
            }
            resposta.insert(QLatin1String(tabela), linhas);
        }
        return RespostaSync::ok(resposta);
    });
}

} // namespace

class TstGestaoSyncLoja : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void importarCamposDoFicheiro_data();
    void importarCamposDoFicheiro();
    void importarMesmaLojaGravaTudo();
    void importarUrlComUtilizadorNaoOMostra_data();
    void importarUrlComUtilizadorNaoOMostra();
    void importarModuloFiscal_data();
    void importarModuloFiscal();
    void trocaParaLojaVaziaMantemDados();
    void esperaPeloServidorMostraSe();
    void trocaMantendoDadosEnviaTudo_data();
    void trocaMantendoDadosEnviaTudo();
    void limpezaComAlteracaoDuranteAPergunta_data();
    void limpezaComAlteracaoDuranteAPergunta();
    void trocaComServidorInacessivelPerguntaLimpeza();
    void trocaSemSuperUserRecusada();
    void execucaoDoTemporizadorDuranteATroca();
    void chaveMascarada_data();
    void chaveMascarada();
};

void TstGestaoSyncLoja::init()
{
    I18n::carregarIdiomaGlobal(nullptr);
}

void TstGestaoSyncLoja::importarCamposDoFicheiro_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("aviso"); // the warning's key; empty when the import succeeds
    QTest::addColumn<QString>("id");
    // clang-format off
    QTest::newRow("id em texto") << QByteArray(R"({"sync_servidor_url":"http://x","sync_api_key":"k","sync_loja_id":"12"})") << "gestao.sync_importar_erro_campos" << "";
    QTest::newRow("id 12.5") << QByteArray(R"({"sync_servidor_url":"http://x","sync_api_key":"k","sync_loja_id":12.5})") << "gestao.sync_importar_erro_campos" << "";
    QTest::newRow("id 0") << QByteArray(R"({"sync_servidor_url":"http://x","sync_api_key":"k","sync_loja_id":0})") << "gestao.sync_importar_erro_campos" << "";
    QTest::newRow("url em branco") << QByteArray(R"({"sync_servidor_url":"  ","sync_api_key":"k","sync_loja_id":4})") << "gestao.sync_importar_erro_campos" << "";
    QTest::newRow("chave em numero") << QByteArray(R"({"sync_servidor_url":"http://x","sync_api_key":7,"sync_loja_id":4})") << "gestao.sync_importar_erro_campos" << "";
    QTest::newRow("nao e json") << QByteArray("{\"sync_servidor_url\":") << "gestao.sync_importar_erro_json" << "";
    QTest::newRow("lista") << QByteArray("[1, 2]") << "gestao.sync_importar_erro_json" << "";
    QTest::newRow("id -3") << QByteArray(R"({"sync_servidor_url":"http://127.0.0.1:1","sync_api_key":"k","sync_loja_id":-3})") << "" << "-3";
    // clang-format on
}

void TstGestaoSyncLoja::importarCamposDoFicheiro()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, aviso);
    QFETCH(QString, id);
    // A till never linked: no switch, whatever the file says.
    Consola c(false);
    const QString caminho = c.gravarJson(json);
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(caminho), RoteiroModal::ok() });
    c.importar();
    if (aviso.isEmpty()) {
        QCOMPARE(roteiro.mensagens,
            QStringList {
                msg("gestao.sync_importar_ok", { { "loja", "" }, { "id", id }, { "url", "http://127.0.0.1:1" } }) });
        // A negative id is stored, and the client counts as not configured: no run.
        QVERIFY(!c.ligado.cliente.configurado());
    } else {
        QCOMPARE(roteiro.mensagens, QStringList { msg(aviso.toLatin1().constData()) });
        QCOMPARE(c.config("sync_servidor_url"), QString());
    }
    QCOMPARE(c.config("sync_loja_id"), id);
    QCOMPARE(c.ligado.servidor.pedidos().size(), 0);
}

void TstGestaoSyncLoja::importarMesmaLojaGravaTudo()
{
    Consola c;
    QVERIFY(c.t.db()->configSet(QStringLiteral("loja_nif"), QStringLiteral("111")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")));
    c.ligado.servidor.responder(ServidorSyncFalso::PING, lojaComVendas());
    const QByteArray json
        = QStringLiteral(R"({"sync_servidor_url":"%1/","sync_api_key":" chave-nova-0123456789 ","sync_loja_id":3,
        "loja_nome":" Café Novo ","loja_morada":"  Rua Nova, 1  ","loja_nif":509999999,"loja_slogan":"   ",
        "loja_pais":"Portugal","outro":"ignorado"})")
              .arg(c.ligado.servidor.url())
              .toUtf8();
    QSignalSpy nome(&c.w, &GestaoWidget::nomeLojaAtualizado);
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(c.gravarJson(json)), RoteiroModal::ok(), responder(false) });
    c.importar();
    // No question about the store; the check of the new link asks for the history.
    QCOMPARE(roteiro.mensagens,
        QStringList({ msg("gestao.sync_importar_ok",
                          { { "loja", " Café Novo " }, { "id", "3" }, { "url", c.ligado.servidor.url() + "/" } }),
            msg("gestao.sync_restaurar_pergunta", { { "loja", "Loja Nova" } }) }));
    QCOMPARE(c.config("loja_nome"), QStringLiteral(" Café Novo "));
    QCOMPARE(nome.size(), 1);
    QCOMPARE(nome.at(0).at(0).toString(), QStringLiteral(" Café Novo "));
    QCOMPARE(c.config("loja_morada"), QStringLiteral("Rua Nova, 1"));
    QCOMPARE(c.config("loja_pais"), QStringLiteral("Portugal"));
    QCOMPARE(c.config("loja_nif"), QStringLiteral("111"));
    QCOMPARE(c.config("loja_slogan"), QString());
    QCOMPARE(c.config("sync_historico_verificado"), QStringLiteral("0"));
    // The key is stored protected and read back whole.
    QVERIFY(ProtecaoCredenciais::ehProtegido(c.config("sync_api_key")));
    QCOMPARE(c.t.db()->configCredencial(QStringLiteral("sync_api_key")), QStringLiteral("chave-nova-0123456789"));
    QCOMPARE(filho<QLabel>(&c.w, "lojaValorApiKey")->text(), QStringLiteral("chave-no…"));
    QCOMPARE(filho<QLabel>(&c.w, "lojaValorNome")->text(), QStringLiteral(" Café Novo "));
    // The shared client took the new key, and the run that follows used it.
    const QList<PedidoSync> puxados = c.ligado.servidor.pedidos(ServidorSyncFalso::PULL);
    QCOMPARE(puxados.size(), 1);
    QCOMPARE(puxados.at(0).cabecalho("Authorization"), QByteArray("Bearer chave-nova-0123456789"));
    // A store with sales on the server gets no profile.
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PERFIL_LOJA), 0);
}

void TstGestaoSyncLoja::importarUrlComUtilizadorNaoOMostra_data()
{
    QTest::addColumn<QString>("utilizador");
    QTest::newRow("utilizador e palavra-passe") << QStringLiteral("gerente:palavra-secreta");
    QTest::newRow("dois pontos codificados") << QStringLiteral("gerente%3Apalavra-secreta");
    QTest::newRow("só utilizador") << QStringLiteral("gerente");
}

// A server address with user information is a credential in clear, however it is encoded:
// the import refuses it with a message that does not show it, and writes nothing.
void TstGestaoSyncLoja::importarUrlComUtilizadorNaoOMostra()
{
    QFETCH(QString, utilizador);
    Consola c;
    c.ligado.servidor.responder(ServidorSyncFalso::PING, lojaComVendas());
    const QString urlAntes = c.config("sync_servidor_url");
    const QString url
        = c.ligado.servidor.url().replace(QStringLiteral("://"), QStringLiteral("://") + utilizador + QLatin1Char('@'));
    const QByteArray json = QStringLiteral(R"({"sync_servidor_url":"%1","sync_api_key":"k","sync_loja_id":3})")
                                .arg(url)
                                .toUtf8();
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(c.gravarJson(json)), RoteiroModal::ok(), responder(false) });
    c.importar();
    QCOMPARE(roteiro.mensagens, QStringList { msg("erro.servidor_url_com_senha") });
    QVERIFY(!roteiro.mensagens.join(QString()).contains(QStringLiteral("gerente")));
    QCOMPARE(c.config("sync_servidor_url"), urlAntes);
    QCOMPARE(c.ligado.servidor.pedidos().size(), 0);
}

void TstGestaoSyncLoja::importarModuloFiscal_data()
{
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<bool>("documentos");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("MZ sem documentos") << "MZ" << false << "MZ";
    QTest::newRow("desconhecido") << "XX" << false << "PT";
    QTest::newRow("MZ com documentos") << "MZ" << true << "PT";
}

void TstGestaoSyncLoja::importarModuloFiscal()
{
    QFETCH(QString, modulo);
    QFETCH(bool, documentos);
    QFETCH(QString, esperado);
    Consola c;
    QVERIFY(c.t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")));
    if (documentos)
        QVERIFY(c.docPendente(QStringLiteral("d1")));
    const QByteArray json
        = QStringLiteral(R"({"sync_servidor_url":"%1","sync_api_key":"k","sync_loja_id":3,"fiscal_modulo":"%2"})")
              .arg(c.ligado.servidor.url(), modulo)
              .toUtf8();
    // With a document waiting and an empty store, the check offers the clearing: No.
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(c.gravarJson(json)), RoteiroModal::ok(), responder(false) });
    c.importar();
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(c.config("fiscal_modulo"), esperado);
}

void TstGestaoSyncLoja::trocaParaLojaVaziaMantemDados()
{
    Consola c;
    ServidorSyncFalso nova;
    QVERIFY(nova.iniciar());
    QVERIFY(c.t.db()->configSet(QStringLiteral("loja_nif"), QStringLiteral("501")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("loja_morada"), QStringLiteral("Rua Velha")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));
    QVERIFY(c.docPendente(QStringLiteral("velho-1")));
    const QByteArray json = QStringLiteral(R"({"sync_servidor_url":"%1","sync_api_key":"chave-9","sync_loja_id":9,
        "loja_nome":"Loja Nova","loja_nif":"999","fiscal_modulo":"MZ"})")
                                .arg(nova.url())
                                .toUtf8();
    QString padrao;
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(c.gravarJson(json)), responder(true, &padrao),
        RoteiroModal::ok(), RoteiroModal::ok() });
    c.importar();
    const QVariantMap lojas { { "anterior", "Loja Velha" }, { "nova", "Loja Nova" } };
    // Keeping the data answers the history check too: no offer to delete the rows kept.
    QCOMPARE(roteiro.mensagens,
        QStringList({ msg("gestao.sync_trocar_loja_vazia_pergunta", lojas), msg("gestao.sync_trocar_loja_vazia_ok"),
            msg("gestao.sync_importar_ok", { { "loja", "Loja Nova" }, { "id", "9" }, { "url", nova.url() } }) }));
    QCOMPARE(padrao, QStringLiteral("botaoNao"));
    QCOMPARE(c.config("sync_historico_verificado"), QStringLiteral("1"));
    // The link and the name are the file's; the profile and the module stay this till's.
    QCOMPARE(c.config("sync_loja_id"), QStringLiteral("9"));
    QCOMPARE(c.config("loja_nome"), QStringLiteral("Loja Nova"));
    QCOMPARE(c.config("loja_nif"), QStringLiteral("501"));
    QCOMPARE(c.config("fiscal_modulo"), QStringLiteral("PT"));
    QCOMPARE(c.contar("docs"), 1);
    QVERIFY(!QFile::exists(c.caminhoCopia()));
    // The empty store took the local profile, and the kept rows went to it.
    const QList<PedidoSync> perfis = nova.pedidos(ServidorSyncFalso::PERFIL_LOJA);
    QCOMPARE(perfis.size(), 1);
    QCOMPARE(perfis.at(0).json(),
        QJsonObject({ { "nome_fiscal", "Corvalinte Lda" }, { "nif", "501" }, { "morada", "Rua Velha" },
            { "pais", "Portugal" } }));
    QVERIFY(nova.pedidos(ServidorSyncFalso::PUSH).value(0).corpo.contains("velho-1"));
    // The old store heard nothing.
    QCOMPARE(c.ligado.servidor.pedidos().size(), 0);
}

// The import to an empty store asks the new server whether the store is empty, asks again
// with the shared client and sends it the profile, then syncs. A ping held past a moment
// (the first and the sync run's) shows the console's wait while it lasts, saying what it
// waits for; the second ping and the profile, answered at once, show nothing; no wait is
// left behind.
void TstGestaoSyncLoja::esperaPeloServidorMostraSe()
{
    Consola c;
    ServidorSyncFalso nova;
    QVERIFY(nova.iniciar());
    QStringList vistos;
    int pings = 0;
    nova.aoReceber(QString(), [&](const PedidoSync &p) {
        const bool ping = p.caminho == ServidorSyncFalso::PING;
        if (ping && pings++ != 1)
            QTest::qWait(EsperaServidor::MOMENTO_MS + 300);
        auto *aviso = c.w.findChild<QProgressDialog *>(QStringLiteral("esperaServidor"));
        const bool mostrado = aviso && aviso->isVisible() && aviso->labelText() == tx("comum.a_aguardar_servidor");
        vistos << QStringLiteral("%1 %2").arg(p.caminho.section(QLatin1Char('/'), -1),
                                              mostrado ? QStringLiteral("espera") : QStringLiteral("nada"));
    });
    const QByteArray json = QStringLiteral(R"({"sync_servidor_url":"%1","sync_api_key":"chave-9","sync_loja_id":9})")
                                .arg(nova.url())
                                .toUtf8();
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(c.gravarJson(json)), responder(true), RoteiroModal::ok(),
        RoteiroModal::ok() });
    c.importar();
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(c.config("sync_loja_id"), QStringLiteral("9"));
    QCOMPARE(vistos.mid(0, 4),
        QStringList({ "ping.php espera", "ping.php nada", "enviar_perfil_loja.php nada", "ping.php espera" }));
    QVERIFY(!c.w.findChild<QProgressDialog *>(QStringLiteral("esperaServidor")));
}

void TstGestaoSyncLoja::trocaMantendoDadosEnviaTudo_data()
{
    QTest::addColumn<bool>("consola"); // the console's import, else the scriptable one
    QTest::newRow("consola") << true;
    QTest::newRow("invocavel") << false;
}

void TstGestaoSyncLoja::trocaMantendoDadosEnviaTudo()
{
    QFETCH(bool, consola);
    Consola c;
    const QStringList uids = lojaJaEnviada(c.t);
    QVERIFY(!uids.isEmpty());
    const QStringList catalogo { "seccoes", "impressoras", "comentarios" };
    const QMap<QString, int> antes = contarLinhas(c.t, catalogo);
    ServidorSyncFalso nova;
    QVERIFY(nova.iniciar());
    guardarOQueRecebe(nova);
    const QString ficheiro = c.gravarJson(
        QStringLiteral(R"({"sync_servidor_url":"%1","sync_api_key":"chave-9","sync_loja_id":9,"loja_nome":"Loja Nova"})")
            .arg(nova.url())
            .toUtf8());

    if (consola) {
        RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(ficheiro), responder(true), RoteiroModal::ok(),
            RoteiroModal::ok() });
        c.importar();
        QCOMPARE(roteiro.inesperados, 0);
        QVERIFY(roteiro.esgotado());
    } else {
        const QVariantMap r = c.t.db()->importarConfigJsonQml(ficheiro, true, true);
        QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
        c.ligado.cliente.carregarConfigDaBd();
        QString erro;
        QVERIFY2(c.ligado.cliente.sincronizarAgora(&erro), qPrintable(erro));
    }

    // The new store got every row that has a uid, the deleted article apart; the old one
    // heard nothing.
    QStringList esperados = uids;
    esperados.sort();
    QCOMPARE(uidsRecebidos(nova), esperados);
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PUSH), 0);
    // Its first pull removed nothing of what the till had.
    QCOMPARE(nova.contar(ServidorSyncFalso::PULL), 1);
    QCOMPARE(contarLinhas(c.t, catalogo), antes);
    QCOMPARE(c.t.db()->syncContarPendentes().total(), 0);
    // Kept for the new store, the history is no test record to offer for deletion.
    QCOMPARE(c.config("sync_historico_verificado"), QStringLiteral("1"));
    QCOMPARE(c.config("sync_loja_id"), QStringLiteral("9"));
}

void TstGestaoSyncLoja::limpezaComAlteracaoDuranteAPergunta_data()
{
    QTest::addColumn<QString>("durante"); // what happens while the clearing question is open
    QTest::addColumn<bool>("limpa");
    QTest::newRow("execucao do temporizador") << "execucao" << true;
    QTest::newRow("venda registada") << "venda" << false;
    QTest::newRow("envio confirmado") << "envio" << false;
}

void TstGestaoSyncLoja::limpezaComAlteracaoDuranteAPergunta()
{
    QFETCH(QString, durante);
    QFETCH(bool, limpa);
    Consola c;
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("0")));
    QVERIFY(c.docPendente(QStringLiteral("teste-1")));

    bool okExecucao = true;
    QString erroExecucao;
    int enviosDurante = -1;
    auto pergunta = [&](QDialog *d) {
        if (durante == QLatin1String("execucao"))
            okExecucao = c.ligado.cliente.sincronizarAgora(&erroExecucao);
        else if (durante == QLatin1String("venda"))
            c.docPendente(QStringLiteral("teste-2"), 2);
        else
            c.t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("1"));
        enviosDurante = c.ligado.servidor.contar(ServidorSyncFalso::PUSH);
        return responder(true)(d);
    };
    RoteiroModal roteiro({ pergunta, RoteiroModal::ok() });
    filho<QPushButton>(&c.w, "syncBotaoAgora")->click();

    const QString limpar = msg("gestao.sync_limpar_pergunta", { { "n", 1 }, { "loja", "Loja Teste" } });
    QCOMPARE(roteiro.mensagens,
        QStringList({ limpar,
            limpa ? msg("gestao.sync_limpar_ok")
                  : msg("gestao.sync_limpar_erro", { { "erro", tx("gestao.sync_limpar_alterado") } }) }));
    // No run pushed the rows in question while the manager was deciding.
    QCOMPARE(enviosDurante, 0);
    if (durante == QLatin1String("execucao")) {
        QVERIFY(!okExecucao);
        QCOMPARE(erroExecucao,
            DatabaseManager::mensagemTrabalhoEmCurso(DatabaseManager::Trabalho::VerificacaoHistorico));
    }
    QCOMPARE(c.contar("docs"), limpa ? 0 : (durante == QLatin1String("venda") ? 2 : 1));
    QCOMPARE(c.config("sync_historico_verificado"), limpa ? QStringLiteral("1") : QStringLiteral("0"));
    QVERIFY(!c.t.db()->trabalhoExclusivoEmCurso());
}

void TstGestaoSyncLoja::trocaComServidorInacessivelPerguntaLimpeza()
{
    Consola c;
    const QByteArray json
        = QByteArray(R"({"sync_servidor_url":"http://127.0.0.1:1","sync_api_key":"k","sync_loja_id":9})");
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(c.gravarJson(json)), responder(false) });
    c.importar();
    QCOMPARE(roteiro.mensagens,
        QStringList { msg("gestao.sync_trocar_loja_pergunta", { { "anterior", "Loja Velha" }, { "nova", "9" } }) });
    QCOMPARE(c.config("sync_loja_id"), QStringLiteral("3"));
    QVERIFY(!QFile::exists(c.caminhoCopia()));
    // Declined: a run right after talks to the old store.
    QString erro;
    QVERIFY(c.ligado.cliente.sincronizarAgora(&erro));
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PULL), 1);
}

void TstGestaoSyncLoja::trocaSemSuperUserRecusada()
{
    Consola c;
    c.w.definirOperador(2);
    ServidorSyncFalso nova;
    QVERIFY(nova.iniciar());
    nova.responder(ServidorSyncFalso::PING, lojaComVendas());
    const QByteArray json
        = QStringLiteral(R"({"sync_servidor_url":"%1","sync_api_key":"k","sync_loja_id":9})").arg(nova.url()).toUtf8();
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(c.gravarJson(json)), RoteiroModal::ok() });
    c.importar();
    QCOMPARE(roteiro.mensagens, QStringList { caixa(tx("comum.erro"), tx("gestao.config_util_super_admin_aviso")) });
    QCOMPARE(c.config("sync_loja_id"), QStringLiteral("3"));
    QVERIFY(!QFile::exists(c.caminhoCopia()));
}

void TstGestaoSyncLoja::execucaoDoTemporizadorDuranteATroca()
{
    Consola c;
    ServidorSyncFalso nova;
    QVERIFY(nova.iniciar());
    nova.responder(ServidorSyncFalso::PING, lojaComVendas());
    QVERIFY(c.t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Bica')")));
    QVERIFY(c.docPendente(QStringLiteral("velho-1")));
    const QByteArray json = QStringLiteral(R"({"sync_servidor_url":"%1","sync_api_key":"chave-9","sync_loja_id":9,
        "loja_nome":"Loja Nova","loja_nif":"999","fiscal_modulo":"MZ"})")
                                .arg(nova.url())
                                .toUtf8();

    // The main window's timer fires while the wipe question is open.
    bool okTemporizador = true;
    QString erroTemporizador;
    auto perguntaComTemporizador = [&](QDialog *d) {
        okTemporizador = c.ligado.cliente.sincronizarAgora(&erroTemporizador);
        return responder(true)(d);
    };
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(c.gravarJson(json)), perguntaComTemporizador,
        RoteiroModal::ok(), RoteiroModal::ok(), responder(false) });
    c.importar();
    QCOMPARE(roteiro.mensagens,
        QStringList(
            { msg("gestao.sync_trocar_loja_pergunta", { { "anterior", "Loja Velha" }, { "nova", "Loja Nova" } }),
                msg("gestao.sync_trocar_loja_ok", { { "backup", c.caminhoCopia() } }),
                msg("gestao.sync_importar_ok", { { "loja", "Loja Nova" }, { "id", "9" }, { "url", nova.url() } }),
                msg("gestao.sync_restaurar_pergunta", { { "loja", "Loja Nova" } }) }));
    QVERIFY(!okTemporizador);
    QCOMPARE(
        erroTemporizador, DatabaseManager::mensagemTrabalhoEmCurso(DatabaseManager::Trabalho::ImportacaoLoja));
    // Neither server ever saw the old store's rows.
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PUSH), 0);
    for (const PedidoSync &p : nova.pedidos())
        QVERIFY2(!p.corpo.contains("velho-1"), qPrintable(p.caminho));
    QCOMPARE(nova.contar(ServidorSyncFalso::PULL), 1);
    // Wiped and linked to the new store, whose file gives the profile and the module.
    QVERIFY(QFile::exists(c.caminhoCopia()));
    QCOMPARE(c.contar("docs"), 0);
    QCOMPARE(c.contar("artigos"), 0);
    QCOMPARE(c.config("sync_loja_id"), QStringLiteral("9"));
    QCOMPARE(c.config("loja_nif"), QStringLiteral("999"));
    QCOMPARE(c.config("fiscal_modulo"), QStringLiteral("MZ"));
    QCOMPARE(nova.contar(ServidorSyncFalso::PERFIL_LOJA), 0);
}

void TstGestaoSyncLoja::chaveMascarada_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("40") << 40 << QStringLiteral("abcdefgh…");
    QTest::newRow("8") << 8 << QStringLiteral("…");
    QTest::newRow("0") << 0 << QString();
}

void TstGestaoSyncLoja::chaveMascarada()
{
    QFETCH(int, tamanho);
    QFETCH(QString, esperado);
    Consola c(false);
    QVERIFY(c.t.sql(QStringLiteral("DELETE FROM config WHERE chave = 'loja_nome'")));
    const QString alfabeto = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    if (tamanho > 0)
        QVERIFY(c.t.db()->configDefinirCredencial(QStringLiteral("sync_api_key"), alfabeto.left(tamanho)));
    c.w.atualizarTudo();
    const QString naoConfigurado = tx("gestao.sync_nao_configurado");
    QCOMPARE(filho<QLabel>(&c.w, "lojaValorApiKey")->text(), esperado.isEmpty() ? naoConfigurado : esperado);
    QCOMPARE(filho<QLabel>(&c.w, "lojaValorId")->text(), naoConfigurado);
    QCOMPARE(filho<QLabel>(&c.w, "lojaValorServidor")->text(), naoConfigurado);
    QCOMPARE(filho<QLabel>(&c.w, "lojaValorNome")->text(), QStringLiteral("—"));
}

QTEST_MAIN(TstGestaoSyncLoja)
#include "tst_gestaosync_loja.moc"
