// The management console's sync page and store-link tab against the central-server double:
// the page's state and buttons, sync now, the unblock for both motives, the first-sync
// history check, and the import of a store-configuration file with and without a store
// switch (kept data, wipe, unreachable server, a timer run meanwhile).

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "app/protecaocredenciais.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/manutencaoteste.h"
#include "support/roteiromodal.h"
#include "support/servidorsyncfalso.h"
#include "support/textoscortados.h"
#include "ui/management/gestaowidget.h"

#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

namespace {

QString tx(const char *chave, const QVariantMap &vars = {})
{
    return I18n::t(QString::fromLatin1(chave), vars);
}

// A message or question of the sync page and of the import.
QString msg(const char *chave, const QVariantMap &vars = {})
{
    return caixa(tx("gestao.sync_titulo_msg"), tx(chave, vars));
}

// A database with the seeded super user 1 and the ordinary user 2, a console on it and the
// shared client against the double (store 3), the link stored as the import leaves it.
struct Consola {
    BdTeste t;
    LigacaoSyncTeste ligado { t.db() };
    GestaoWidget w { t.db() };

    explicit Consola(bool ligar = true)
    {
        t.sql(QStringLiteral(
            "INSERT INTO utilizadores (id, nome, pin_code, super_user) VALUES (2, 'Empregado', '2222', 0)"));
        t.db()->definirRelogio([] { return QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5)); });
        if (ligar) {
            t.db()->configSet(QStringLiteral("sync_servidor_url"), ligado.servidor.url());
            t.db()->configDefinirCredencial(
                QStringLiteral("sync_api_key"), QString::fromLatin1(LigacaoSyncTeste::CHAVE));
            t.db()->configSet(QStringLiteral("sync_loja_id"), QString::number(LigacaoSyncTeste::LOJA));
            t.db()->configSet(QStringLiteral("loja_nome"), QStringLiteral("Loja Velha"));
        } else {
            ligado.cliente.configurar(QString(), QString(), 0);
        }
        w.definirWebSync(&ligado.cliente);
        w.definirOperador(1);
    }

    QString config(const char *chave) { return t.db()->configStr(QString::fromLatin1(chave)); }
    // A document written at the till, not yet pushed.
    bool docPendente(const QString &uid, int numero = 1)
    {
        return t.sql(
            QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, tot_valor, uid) "
                           "VALUES (1, %1, '2026-02-27', '12:30:00', '260101A', 'FS', 12.5, '%2')")
                .arg(numero)
                .arg(uid));
    }
    int contar(const char *tabela) { return ::contar(t, QString::fromLatin1(tabela)); }
    QString gravarJson(const QByteArray &json)
    {
        const QString caminho = t.pasta() + QStringLiteral("/loja.json");
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(json) != json.size())
            return QString();
        return caminho;
    }
    void importar() { filho<QPushButton>(&w, "lojaBotaoImportar")->click(); }
    QString caminhoCopia() const { return t.caminho() + QStringLiteral(".bak_20260301_093005"); }
};

// The ping of a store that already has sales on the server.
RespostaSync lojaComVendas()
{
    return RespostaSync::ok({ { "loja", "Loja Nova" }, { "docs_no_servidor", 5 } });
}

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

bool contemCor(QLabel *l, const QString &cor)
{
    return l->styleSheet().contains(QStringLiteral("color: ") + cor + QLatin1Char(';'));
}

} // namespace

class TstGestaoSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void estadoDaPagina_data();
    void estadoDaPagina();
    void intervaloDoTextoSemSessao_data();
    void intervaloDoTextoSemSessao();
    void pendentesTabelasEDocumentos();
    void sincronizarAgora_data();
    void sincronizarAgora();
    void descarregarImagens();
    void descarregarImagensSemLigacao();
    void desbloquearBackup_data();
    void desbloquearBackup();
    void desbloquearRecusadoSemSuperUser();
    void desbloquearNumeracao();
    void desbloquearNumeracaoSemCopia();
    void verificacaoDoHistorico_data();
    void verificacaoDoHistorico();
    void importarCamposDoFicheiro_data();
    void importarCamposDoFicheiro();
    void importarMesmaLojaGravaTudo();
    void importarUrlComUtilizadorNaoOMostra();
    void importarModuloFiscal_data();
    void importarModuloFiscal();
    void trocaParaLojaVaziaMantemDados();
    void trocaMantendoDadosEnviaTudo_data();
    void trocaMantendoDadosEnviaTudo();
    void limpezaComAlteracaoDuranteAPergunta_data();
    void limpezaComAlteracaoDuranteAPergunta();
    void trocaComServidorInacessivelPerguntaLimpeza();
    void trocaSemSuperUserRecusada();
    void execucaoDoTemporizadorDuranteATroca();
    void chaveMascarada_data();
    void chaveMascarada();
    void paginaNasTresLinguas();
};

void TstGestaoSync::init()
{
    I18n::carregarIdiomaGlobal(nullptr);
}

void TstGestaoSync::estadoDaPagina_data()
{
    QTest::addColumn<bool>("cliente");
    QTest::addColumn<bool>("configurado");
    QTest::addColumn<bool>("bloqueado");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("cor");
    QTest::addColumn<bool>("agora");
    QTest::addColumn<bool>("imagens");
    QTest::addColumn<bool>("ultimaMuda");
    // clang-format off
    QTest::newRow("sem cliente") << false << false << false << "gestao.sync_inativo" << "#6b7280" << false << true << false;
    QTest::newRow("nao configurado") << true << false << false << "gestao.sync_inativo" << "#6b7280" << false << true << false;
    QTest::newRow("configurado") << true << true << false << "gestao.sync_ativo" << "#27ae60" << true << true << true;
    QTest::newRow("bloqueado e configurado") << true << true << true << "gestao.sync_bloqueado" << "#ef4444" << false << false << true;
    QTest::newRow("bloqueado sem cliente") << false << false << true << "gestao.sync_bloqueado" << "#ef4444" << false << false << false;
    // clang-format on
}

void TstGestaoSync::estadoDaPagina()
{
    QFETCH(bool, cliente);
    QFETCH(bool, configurado);
    QFETCH(bool, bloqueado);
    QFETCH(QString, estado);
    QFETCH(QString, cor);
    QFETCH(bool, agora);
    QFETCH(bool, imagens);
    QFETCH(bool, ultimaMuda);

    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    if (!configurado)
        ligado.cliente.configurar(QString(), QString(), 0);
    QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado"), bloqueado ? QStringLiteral("1") : QStringLiteral("0")));
    GestaoWidget w(t.db());
    if (cliente)
        w.definirWebSync(&ligado.cliente);
    w.atualizarTudo();

    auto *rotulo = filho<QLabel>(&w, "syncEstado");
    QCOMPARE(rotulo->text(), I18n::t(estado));
    QVERIFY2(contemCor(rotulo, cor), qPrintable(rotulo->styleSheet()));
    QCOMPARE(filho<QPushButton>(&w, "syncBotaoAgora")->isEnabled(), agora);
    QCOMPARE(filho<QPushButton>(&w, "syncBotaoImagens")->isEnabled(), imagens);
    const QString ultima = filho<QLabel>(&w, "syncUltima")->text();
    QCOMPARE(ultima, ultimaMuda ? tx("gestao.sync_nenhuma_sessao", { { "min", 5 } }) : QStringLiteral("—"));
    QCOMPARE(filho<QLabel>(&w, "syncTabelasUltima")->text(), tx("gestao.sync_ultima_prefixo", { { "valor", ultima } }));
    QCOMPARE(filho<QLabel>(&w, "syncSerie")->text(), t.db()->serieLetraAtual());

    // Without a client the images button does nothing, and nothing opens.
    RoteiroModal roteiro;
    if (!cliente && imagens)
        filho<QPushButton>(&w, "syncBotaoImagens")->click();
    QCOMPARE(roteiro.classes, QStringList());
}

void TstGestaoSync::intervaloDoTextoSemSessao_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("minutos");
    QTest::newRow("0") << "0" << 5;
    QTest::newRow("-3") << "-3" << 5;
    QTest::newRow("abc") << "abc" << 5;
    QTest::newRow("ausente") << QString() << 5;
    QTest::newRow("10") << "10" << 10;
}

void TstGestaoSync::intervaloDoTextoSemSessao()
{
    QFETCH(QString, valor);
    QFETCH(int, minutos);
    Consola c;
    if (!valor.isNull())
        QVERIFY(c.t.db()->configSet(QStringLiteral("sync_intervalo_min"), valor));
    // The text is made once, at the first refresh that finds the client configured.
    GestaoWidget w(c.t.db());
    w.definirWebSync(&c.ligado.cliente);
    QCOMPARE(filho<QLabel>(&w, "syncUltima")->text(), tx("gestao.sync_nenhuma_sessao", { { "min", minutos } }));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_intervalo_min"), QStringLiteral("30")));
    w.atualizarTudo();
    QCOMPARE(filho<QLabel>(&w, "syncUltima")->text(), tx("gestao.sync_nenhuma_sessao", { { "min", minutos } }));
}

void TstGestaoSync::pendentesTabelasEDocumentos()
{
    Consola c;
    auto *porEnviar = filho<QLabel>(&c.w, "syncPorEnviar");
    auto *detalhe = filho<QLabel>(&c.w, "syncDetalhe");
    c.w.atualizarTudo();
    QCOMPARE(porEnviar->text(), tx("gestao.sync_registos_n", { { "n", 0 } }));
    QCOMPARE(detalhe->text(), QString());

    // A kitchen comment waiting counts in the total, and the detail shows its nine zeros.
    QVERIFY(c.t.sql(QStringLiteral("INSERT INTO comentarios (descricao, sync_pendente) VALUES ('Sem sal', 1)")));
    c.w.atualizarTudo();
    QCOMPARE(porEnviar->text(), tx("gestao.sync_registos_n", { { "n", 1 } }));
    QCOMPARE(detalhe->text(),
        tx("gestao.sync_detalhe",
            { { "docs", 0 }, { "cm", 0 }, { "stock", 0 }, { "caixa", 0 }, { "artigos", 0 }, { "seccoes", 0 },
                { "impressoras", 0 }, { "familias", 0 }, { "utilizadores", 0 } }));

    // Two documents: the first already pushed, the second waiting; the newest first.
    QVERIFY(c.docPendente(QStringLiteral("a"), 1));
    QVERIFY(c.docPendente(QStringLiteral("b"), 2));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("1")));
    c.w.atualizarTudo();
    QCOMPARE(porEnviar->text(), tx("gestao.sync_registos_n", { { "n", 2 } }));
    auto *docs = filho<QTableWidget>(&c.w, "syncTabelaDocs");
    QCOMPARE(docs->rowCount(), 2);
    QCOMPARE(docs->item(0, 0)->text(), QStringLiteral("FS 260101A/2"));
    QCOMPARE(docs->item(0, 1)->text(), QStringLiteral("2026-02-27"));
    QCOMPARE(docs->item(0, 2)->text(), QStringLiteral("12:30:00"));
    QCOMPARE(docs->item(0, 3)->text(), GestaoWidget::formatarValor(12.5));
    QCOMPARE(docs->item(0, 4)->text(), tx("gestao.sync_pendente"));
    QCOMPARE(docs->item(0, 4)->foreground().color(), QColor(QStringLiteral("#f59e0b")));
    QCOMPARE(docs->item(1, 4)->text(), tx("gestao.sync_sincronizado"));
    QCOMPARE(docs->item(1, 4)->foreground().color(), QColor(QStringLiteral("#27ae60")));

    auto *tabelas = filho<QTableWidget>(&c.w, "syncTabelaTabelas");
    const QList<ContagemTabela> esperadas = c.t.db()->syncResumoTabelas();
    QCOMPARE(tabelas->rowCount(), int(esperadas.size()));
    for (int i = 0; i < esperadas.size(); ++i) {
        QCOMPARE(tabelas->item(i, 0)->text(), esperadas.at(i).nome);
        QCOMPARE(tabelas->item(i, 1)->text(), QString::number(esperadas.at(i).total));
    }
}

void TstGestaoSync::sincronizarAgora_data()
{
    QTest::addColumn<bool>("configurado");
    QTest::addColumn<QString>("recusa"); // the server's refusal of the ping, empty when it answers
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QString>("marca");
    QTest::newRow("com sucesso") << true << QString() << QStringList() << QStringLiteral(" ✓");
    QTest::newRow("servidor recusa") << true << QStringLiteral("fora de serviço")
                                     << QStringList { caixa(
                                            tx("gestao.sync_titulo_msg"), QStringLiteral("fora de serviço")) }
                                     << QStringLiteral(" ✗");
    QTest::newRow("nao configurado") << false << QString() << QStringList { msg("gestao.sync_nao_configurado_msg") }
                                     << QString();
}

void TstGestaoSync::sincronizarAgora()
{
    QFETCH(bool, configurado);
    QFETCH(QString, recusa);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, marca);
    Consola c(configurado);
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")));
    if (!recusa.isEmpty())
        c.ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::falha(recusa));
    auto *agora = filho<QPushButton>(&c.w, "syncBotaoAgora");
    QCOMPARE(agora->isEnabled(), configurado);
    if (!configurado)
        agora->setEnabled(true);
    RoteiroModal roteiro({ RoteiroModal::ok() });
    agora->click();
    QCOMPARE(roteiro.mensagens, mensagens);
    QCOMPARE(agora->text(), tx("gestao.sync_agora"));
    if (!configurado) {
        QCOMPARE(c.ligado.servidor.pedidos().size(), 0);
        return;
    }
    QVERIFY(agora->isEnabled());
    QCOMPARE(filho<QLabel>(&c.w, "syncUltima")->text(), QStringLiteral("01/03 09:30:05") + marca);
    QCOMPARE(filho<QLabel>(&c.w, "syncTabelasUltima")->text(),
        tx("gestao.sync_ultima_prefixo", { { "valor", QStringLiteral("01/03 09:30:05") + marca } }));
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PULL), recusa.isEmpty() ? 1 : 0);
}

void TstGestaoSync::descarregarImagens()
{
    Consola c;
    RoteiroModal roteiro({ RoteiroModal::ok() });
    auto *imagens = filho<QPushButton>(&c.w, "syncBotaoImagens");
    imagens->click();
    QCOMPARE(roteiro.mensagens, QStringList { msg("gestao.sync_imagens_resultado_n", { { "n", 0 } }) });
    QCOMPARE(imagens->text(), tx("gestao.sync_imagens_agora"));
    QVERIFY(imagens->isEnabled());
}

void TstGestaoSync::descarregarImagensSemLigacao()
{
    Consola c(false);
    RoteiroModal roteiro({ RoteiroModal::ok() });
    filho<QPushButton>(&c.w, "syncBotaoImagens")->click();
    QCOMPARE(roteiro.mensagens, QStringList { msg("gestao.sync_nao_configurado_msg") });
}

void TstGestaoSync::desbloquearBackup_data()
{
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<bool>("sim");
    QTest::newRow("backup, sim") << "backup" << true;
    QTest::newRow("motivo vazio, sim") << "" << true;
    QTest::newRow("backup, nao") << "backup" << false;
}

void TstGestaoSync::desbloquearBackup()
{
    QFETCH(QString, motivo);
    QFETCH(bool, sim);
    Consola c;
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), motivo));
    c.w.atualizarTudo();
    auto *botao = filho<QPushButton>(&c.w, "syncBotaoDesbloquear");
    QVERIFY(botao->isEnabled());

    QString padrao;
    RoteiroModal roteiro({ responder(sim, &padrao) });
    botao->click();
    // One question, default No, and nothing more.
    QCOMPARE(roteiro.mensagens, QStringList { msg("gestao.sync_desbloquear_confirmar") });
    QCOMPARE(padrao, QStringLiteral("botaoNao"));
    QCOMPARE(c.config("sync_bloqueado"), sim ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(c.config("sync_bloqueado_motivo"), sim ? QString() : motivo);
    QCOMPARE(!filho<QLabel>(&c.w, "syncAvisoBloqueado")->isHidden(), !sim);
    QCOMPARE(filho<QPushButton>(&c.w, "syncBotaoAgora")->isEnabled(), sim);
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PING), 0);
}

void TstGestaoSync::desbloquearRecusadoSemSuperUser()
{
    Consola c;
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
    c.w.atualizarTudo();
    auto *botao = filho<QPushButton>(&c.w, "syncBotaoDesbloquear");
    QVERIFY(botao->isEnabled());
    // The right was taken away (a pull, say) after the page was drawn.
    QVERIFY(c.t.sql(QStringLiteral("UPDATE utilizadores SET super_user = 0 WHERE id = 1")));
    RoteiroModal roteiro({ RoteiroModal::ok() });
    botao->click();
    QCOMPARE(roteiro.mensagens, QStringList { caixa(tx("comum.erro"), tx("gestao.config_util_super_admin_aviso")) });
    QCOMPARE(c.config("sync_bloqueado"), QStringLiteral("1"));
}

void TstGestaoSync::desbloquearNumeracao()
{
    Consola c;
    QVERIFY(c.t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Bica')")));
    QVERIFY(c.docPendente(QStringLiteral("x")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("numeracao")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")));
    c.w.atualizarTudo();
    // The server holds the store's history: the check that follows asks for it.
    c.ligado.servidor.responder(ServidorSyncFalso::PING, lojaComVendas());

    RoteiroModal roteiro({ responder(true), RoteiroModal::ok(), responder(false) });
    filho<QPushButton>(&c.w, "syncBotaoDesbloquear")->click();
    QCOMPARE(roteiro.mensagens,
        QStringList({ msg("gestao.sync_desbloquear_confirmar_numeracao"),
            msg("gestao.sync_reset_numeracao_ok", { { "backup", c.caminhoCopia() } }),
            msg("gestao.sync_restaurar_pergunta", { { "loja", "Loja Nova" } }) }));
    QVERIFY(QFile::exists(c.caminhoCopia()));
    QCOMPARE(c.contar("artigos"), 0);
    QCOMPARE(c.contar("docs"), 0);
    QCOMPARE(c.config("sync_bloqueado"), QStringLiteral("0"));
    QCOMPARE(c.config("sync_bloqueado_motivo"), QString());
    // The restore was declined: the mark stays "0" and the check asks again next time.
    QCOMPARE(c.config("sync_historico_verificado"), QStringLiteral("0"));
    // The run that brings the catalogue back.
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PULL), 1);
    QVERIFY(!!filho<QLabel>(&c.w, "syncAvisoBloqueado")->isHidden());
}

void TstGestaoSync::desbloquearNumeracaoSemCopia()
{
    Consola c;
    QVERIFY(c.t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Bica')")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("numeracao")));
    c.w.atualizarTudo();
    // Another program has the store open: no safety copy is made, so nothing is deleted.
    QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro_programa"));
    outro.setDatabaseName(c.t.caminho());
    QVERIFY(outro.open());
    QVERIFY(QSqlQuery(outro).exec(QStringLiteral("SELECT COUNT(*) FROM config")));

    QString texto;
    RoteiroModal roteiro({ responder(true), [&](QDialog *d) {
                              texto = qobject_cast<QMessageBox *>(d)->text();
                              return int(QMessageBox::Ok);
                          } });
    filho<QPushButton>(&c.w, "syncBotaoDesbloquear")->click();
    outro.close();
    outro = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro_programa"));
    QCOMPARE(roteiro.classes.size(), 2);
    QCOMPARE(texto,
        tx("gestao.sync_trocar_loja_erro_backup", { { "erro", tx("erro.base_aberta_noutro_programa") } }));
    QVERIFY(!QFile::exists(c.caminhoCopia()));
    QCOMPARE(c.contar("artigos"), 1);
    QCOMPARE(c.config("sync_bloqueado"), QStringLiteral("1"));
    QCOMPARE(c.config("sync_bloqueado_motivo"), QStringLiteral("numeracao"));
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PING), 0);
}

void TstGestaoSync::verificacaoDoHistorico_data()
{
    QTest::addColumn<QString>("servidor"); // "vazio", "vendas", "falha"
    QTest::addColumn<QString>("pendentes"); // "documento" and/or "catalogo" (an administrator)
    QTest::addColumn<int>("operador");
    QTest::addColumn<QString>("pergunta"); // the question's key, empty when none
    QTest::addColumn<bool>("sim");
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<QString>("depois"); // the box that follows, empty when none
    QTest::addColumn<QString>("marca");
    QTest::addColumn<int>("docs");
    // clang-format off
    QTest::newRow("vazio, nada pendente") << "vazio" << "" << 1 << "" << false << "" << "" << "1" << 0;
    QTest::newRow("vazio, pendentes, nao") << "vazio" << "documento" << 1 << "gestao.sync_limpar_pergunta" << false << "botaoNao" << "" << "1" << 1;
    QTest::newRow("vazio, pendentes, sim") << "vazio" << "documento" << 1 << "gestao.sync_limpar_pergunta" << true << "botaoNao" << "gestao.sync_limpar_ok" << "1" << 0;
    QTest::newRow("vazio, pendentes, sem super user") << "vazio" << "documento" << 2 << "" << false << "" << "" << "0" << 1;
    // A fresh till's administrator is no test record: it goes out, nothing is asked.
    QTest::newRow("vazio, so catalogo pendente") << "vazio" << "catalogo" << 1 << "" << false << "" << "" << "1" << 0;
    // The question counts only what the clearing deletes.
    QTest::newRow("vazio, documento e catalogo pendentes") << "vazio" << "documento+catalogo" << 1 << "gestao.sync_limpar_pergunta" << false << "botaoNao" << "" << "1" << 1;
    QTest::newRow("vendas, nada pendente, nao") << "vendas" << "" << 1 << "gestao.sync_restaurar_pergunta" << false << "botaoSim" << "" << "0" << 0;
    QTest::newRow("vendas, nada pendente, sim") << "vendas" << "" << 1 << "gestao.sync_restaurar_pergunta" << true << "botaoSim" << "gestao.sync_restaurar_ok" << "1" << 0;
    QTest::newRow("vendas, pendentes") << "vendas" << "documento" << 1 << "" << false << "" << "" << "0" << 1;
    // A fresh till's administrator waiting to go out does not hold back the history.
    QTest::newRow("vendas, so catalogo pendente") << "vendas" << "catalogo" << 1 << "gestao.sync_restaurar_pergunta" << true << "botaoSim" << "gestao.sync_restaurar_ok" << "1" << 0;
    QTest::newRow("servidor recusa") << "falha" << "" << 1 << "" << false << "" << "" << "0" << 0;
    // clang-format on
}

void TstGestaoSync::verificacaoDoHistorico()
{
    QFETCH(QString, servidor);
    QFETCH(QString, pendentes);
    QFETCH(int, operador);
    QFETCH(QString, pergunta);
    QFETCH(bool, sim);
    QFETCH(QString, padrao);
    QFETCH(QString, depois);
    QFETCH(QString, marca);
    QFETCH(int, docs);

    Consola c;
    c.w.definirOperador(operador);
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("0")));
    if (pendentes.contains(QLatin1String("documento")))
        QVERIFY(c.docPendente(QStringLiteral("teste-1")));
    if (pendentes.contains(QLatin1String("catalogo")))
        QVERIFY(c.t.sql(QStringLiteral("UPDATE utilizadores SET sync_pendente = 1")));
    if (servidor == QLatin1String("vendas")) {
        c.ligado.servidor.responder(ServidorSyncFalso::PING, lojaComVendas());
    } else if (servidor == QLatin1String("falha")) {
        // The check's store query fails; the run's own ping answers.
        c.ligado.servidor.enfileirar(ServidorSyncFalso::PING, RespostaSync::falha(QStringLiteral("ocupado"), 503));
    }

    QString padraoVisto;
    QList<RoteiroModal::Passo> passos;
    if (!pergunta.isEmpty())
        passos << responder(sim, &padraoVisto);
    if (!depois.isEmpty())
        passos << RoteiroModal::ok();
    RoteiroModal roteiro(passos);
    filho<QPushButton>(&c.w, "syncBotaoAgora")->click();

    const QString loja
        = servidor == QLatin1String("vendas") ? QStringLiteral("Loja Nova") : QStringLiteral("Loja Teste");
    QStringList esperadas;
    if (!pergunta.isEmpty())
        esperadas << caixa(tx("gestao.sync_titulo_msg"),
            I18n::t(pergunta, { { QStringLiteral("n"), 1 }, { QStringLiteral("loja"), loja } }));
    if (!depois.isEmpty())
        esperadas << caixa(tx("gestao.sync_titulo_msg"),
            I18n::t(depois, { { QStringLiteral("docs"), 0 }, { QStringLiteral("consultas"), 0 } }));
    QCOMPARE(roteiro.mensagens, esperadas);
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(padraoVisto, padrao);
    QCOMPARE(c.config("sync_historico_verificado"), marca);
    QCOMPARE(c.contar("docs"), docs);
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::RESTAURAR),
        depois == QLatin1String("gestao.sync_restaurar_ok") ? 1 : 0);
    // The clearing keeps the unsent documents in a safety copy first.
    QCOMPARE(QFile::exists(c.caminhoCopia()), depois == QLatin1String("gestao.sync_limpar_ok"));
    // The run follows the check in every case.
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PULL), 1);
}

void TstGestaoSync::importarCamposDoFicheiro_data()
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

void TstGestaoSync::importarCamposDoFicheiro()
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

void TstGestaoSync::importarMesmaLojaGravaTudo()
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

// A server address with a user and a password works as given, but no message and no
// label of the console shows its user information.
void TstGestaoSync::importarUrlComUtilizadorNaoOMostra()
{
    Consola c;
    c.ligado.servidor.responder(ServidorSyncFalso::PING, lojaComVendas());
    QUrl url(c.ligado.servidor.url());
    const QString semUtilizador = url.toString();
    url.setUserInfo(QStringLiteral("gerente:palavra-secreta"));
    const QByteArray json = QStringLiteral(R"({"sync_servidor_url":"%1","sync_api_key":"k","sync_loja_id":3})")
                                .arg(url.toString())
                                .toUtf8();
    RoteiroModal roteiro({ RoteiroModal::escolherFicheiro(c.gravarJson(json)), RoteiroModal::ok(), responder(false) });
    c.importar();
    QCOMPARE(roteiro.mensagens.value(0),
        msg("gestao.sync_importar_ok", { { "loja", "" }, { "id", "3" }, { "url", semUtilizador } }));
    QCOMPARE(filho<QLabel>(&c.w, "lojaValorServidor")->text(), semUtilizador);
    QCOMPARE(c.config("sync_servidor_url"), url.toString());
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PULL), 1);
}

void TstGestaoSync::importarModuloFiscal_data()
{
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<bool>("documentos");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("MZ sem documentos") << "MZ" << false << "MZ";
    QTest::newRow("desconhecido") << "XX" << false << "PT";
    QTest::newRow("MZ com documentos") << "MZ" << true << "PT";
}

void TstGestaoSync::importarModuloFiscal()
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

void TstGestaoSync::trocaParaLojaVaziaMantemDados()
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

void TstGestaoSync::trocaMantendoDadosEnviaTudo_data()
{
    QTest::addColumn<bool>("consola"); // the console's import, else the scriptable one
    QTest::newRow("consola") << true;
    QTest::newRow("invocavel") << false;
}

void TstGestaoSync::trocaMantendoDadosEnviaTudo()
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

void TstGestaoSync::limpezaComAlteracaoDuranteAPergunta_data()
{
    QTest::addColumn<QString>("durante"); // what happens while the clearing question is open
    QTest::addColumn<bool>("limpa");
    QTest::newRow("execucao do temporizador") << "execucao" << true;
    QTest::newRow("venda registada") << "venda" << false;
    QTest::newRow("envio confirmado") << "envio" << false;
}

void TstGestaoSync::limpezaComAlteracaoDuranteAPergunta()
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
        QCOMPARE(erroExecucao, DatabaseManager::mensagemTrabalhoEmCurso());
    }
    QCOMPARE(c.contar("docs"), limpa ? 0 : (durante == QLatin1String("venda") ? 2 : 1));
    QCOMPARE(c.config("sync_historico_verificado"), limpa ? QStringLiteral("1") : QStringLiteral("0"));
    QVERIFY(!c.t.db()->trabalhoExclusivoEmCurso());
}

void TstGestaoSync::trocaComServidorInacessivelPerguntaLimpeza()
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

void TstGestaoSync::trocaSemSuperUserRecusada()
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

void TstGestaoSync::execucaoDoTemporizadorDuranteATroca()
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
    QCOMPARE(erroTemporizador, DatabaseManager::mensagemTrabalhoEmCurso());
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

void TstGestaoSync::chaveMascarada_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("40") << 40 << QStringLiteral("abcdefgh…");
    QTest::newRow("8") << 8 << QStringLiteral("…");
    QTest::newRow("0") << 0 << QString();
}

void TstGestaoSync::chaveMascarada()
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

void TstGestaoSync::paginaNasTresLinguas()
{
    for (const QString &lingua : { QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("nl") }) {
        Consola c;
        I18n::definirIdiomaGlobal(c.t.db(), lingua);
        AppFiscal::carregar(c.t.db());
        for (int n = 1; n <= 12; ++n)
            QVERIFY(c.docPendente(QStringLiteral("doc-%1").arg(n), n));
        QVERIFY(c.t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("8")));
        QVERIFY(c.t.sql(QStringLiteral("INSERT INTO artigos (designacao, sync_pendente) VALUES ('Bica', 1)")));
        QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
        QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("numeracao")));
        GestaoWidget w(c.t.db());
        w.definirWebSync(&c.ligado.cliente);
        w.definirOperador(1);
        w.aplicarIdioma();
        filho<QPushButton>(&w, "navSincronismo")->click();
        w.resize(1366, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(filho<QLabel>(&w, "syncEstado")->text(), tx("gestao.sync_bloqueado"));
        QVERIFY(w.grab().save(pastaArtefactos() + QStringLiteral("/gestao_sync_") + lingua + QStringLiteral(".png")));
        const QStringList cortados = textosCortados(filho<QWidget>(&w, "paginaSincronismo"));
        QVERIFY2(cortados.isEmpty(), qPrintable(lingua + QLatin1Char('\n') + cortados.join(QLatin1Char('\n'))));
        QVERIFY(w.grab().save(pastaArtefactos() + QStringLiteral("/gestao_sync_") + lingua + QStringLiteral(".png")));

        // The store-link tab on the same screen.
        filho<QPushButton>(&w, "navConfiguracoes")->click();
        filho<QTabWidget>(&w, "tabsConfiguracoes")->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const QStringList cortadosLoja = textosCortados(filho<QWidget>(&w, "tabConfigLoja"));
        QVERIFY2(cortadosLoja.isEmpty(), qPrintable(lingua + QLatin1Char('\n') + cortadosLoja.join(QLatin1Char('\n'))));
        QVERIFY(w.grab().save(pastaArtefactos() + QStringLiteral("/gestao_loja_") + lingua + QStringLiteral(".png")));
        w.close();
    }
}

QTEST_MAIN(TstGestaoSync)
#include "tst_gestaosync.moc"
