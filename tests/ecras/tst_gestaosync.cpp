// The management console's sync page against the central-server double: the page's state
// and buttons, the pending rows, sync now, the image download, the unblock for both
// motives, the first-sync history check, and the page in the three languages. The
// store-link tab and the import of a store-configuration file: tst_gestaosync_loja.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "consolasync.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/roteiromodal.h"
#include "support/servidorsyncfalso.h"
#include "support/textoscortados.h"
#include "ui/management/gestaowidget.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Matches the exact text of the style sheet: one space after "color:" and a semicolon after the
// value. A style written as "color:#27ae60", or without the closing semicolon, fails the test even
// if the label looks right on screen.
bool contemCor(QLabel *l, const QString &cor)
{
    return l->styleSheet().contains(QStringLiteral("color: ") + cor + QLatin1Char(';'));
}

} // namespace

// Every slot works on a new store, made by BdTeste or by Consola, which also holds a client, the
// server double and a console widget. A test writes config values or rows, refreshes or clicks a
// control found by its object name, then compares three things: the boxes RoteiroModal recorded,
// the config and row counts left in the store, and the requests the double received. The slots
// with a _data partner run once for each of its rows. Renaming a widget's object name breaks these
// tests as surely as changing what it does.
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
    void textosDoServidorSemMarcacao_data();
    void textosDoServidorSemMarcacao();
    void paginaNasTresLinguas();
};

// Qt Test calls this before each test function and before each data row. The language is global to
// the process and paginaNasTresLinguas changes it, so it is loaded again here rather than left to
// the order in which the tests ran.
void TstGestaoSync::init()
{
    I18n::carregarIdiomaGlobal(nullptr);
}

// The first three columns are the setup, the rest what the page must show. A block wins over the
// other states. The sync button needs a client, a configuration and no block, while the images
// button depends on the block alone. The last-session text leaves its dash as soon as there is a
// configured client, blocked or not.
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

    BdTeste t(lojaNova());
    LigacaoSyncTeste ligado(t.db());
    // Empty credentials leave a client that exists but is not configured. That is a different case
    // from no client at all, which the test makes further down by not calling definirWebSync.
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
    // The 5 minutes are the same fallback that intervaloDoTextoSemSessao expects when it stores no
    // interval.
    QCOMPARE(ultima, ultimaMuda ? tx("gestao.sync_nenhuma_sessao", { { "min", 5 } }) : QStringLiteral("—"));
    QCOMPARE(filho<QLabel>(&w, "syncTabelasUltima")->text(), tx("gestao.sync_ultima_prefixo", { { "valor", ultima } }));
    QCOMPARE(filho<QLabel>(&w, "syncSerie")->text(), t.db()->serieLetraAtual());

    // Without a client the images button does nothing, and nothing opens.
    RoteiroModal roteiro;
    // Of the five rows, just "sem cliente" gets here: it has no client and an enabled images
    // button. A box opened by that click would be recorded in roteiro.classes, which must stay
    // empty.
    if (!cliente && imagens)
        filho<QPushButton>(&w, "syncBotaoImagens")->click();
    QCOMPARE(roteiro.classes, QStringList());
}

// Zero, a negative number and a text that is no number all fall back to 5 minutes, as does a
// missing value. A usable number such as 10 is shown as it is.
void TstGestaoSync::intervaloDoTextoSemSessao_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("minutos");
    QTest::newRow("0") << "0" << 5;
    QTest::newRow("-3") << "-3" << 5;
    QTest::newRow("abc") << "abc" << 5;
    // A null string, not an empty one: the test checks isNull() and then leaves the setting
    // unwritten. An empty string here would be stored and would test something else.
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
    // A second widget is built here because the one inside Consola existed before the interval was
    // stored. The label is read straight after this call, without atualizarTudo, so handing over
    // the client must itself refresh the page.
    w.definirWebSync(&c.ligado.cliente);
    QCOMPARE(filho<QLabel>(&w, "syncUltima")->text(), tx("gestao.sync_nenhuma_sessao", { { "min", minutos } }));
    // A later interval must not change the text already made: in the "10" row the label still says
    // 10 after 30 is stored and the page refreshed.
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_intervalo_min"), QStringLiteral("30")));
    w.atualizarTudo();
    QCOMPARE(filho<QLabel>(&w, "syncUltima")->text(), tx("gestao.sync_nenhuma_sessao", { { "min", minutos } }));
}

// Follows one page through a series of refreshes, where each step builds on the rows left by the
// one before. The totals expected further down therefore include the rows inserted earlier.
void TstGestaoSync::pendentesTabelasEDocumentos()
{
    Consola c;
    auto *porEnviar = filho<QLabel>(&c.w, "syncPorEnviar");
    auto *detalhe = filho<QLabel>(&c.w, "syncDetalhe");
    auto *tabelas = filho<QTableWidget>(&c.w, "syncTabelaTabelas");
    auto *docs = filho<QTableWidget>(&c.w, "syncTabelaDocs");
    // One row waits before the first refresh, so a page that did count would show 1 instead of the
    // dash.
    QVERIFY(c.t.sql(QStringLiteral("INSERT INTO familias (nome, sync_pendente) VALUES ('Bebidas', 1)")));

    // Off screen (as the main window builds it, and refreshes it at each login and after
    // each timer run) a refresh counts no table: a long history would hold up the till.
    c.w.atualizarTudo();
    QCOMPARE(porEnviar->text(), QStringLiteral("—"));
    QCOMPARE(tabelas->rowCount(), 0);
    QCOMPARE(docs->rowCount(), 0);
    // On screen, on another page: still nothing. Opening the sync page reads them.
    c.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.w));
    c.w.atualizarTudo();
    QCOMPARE(tabelas->rowCount(), 0);
    filho<QPushButton>(&c.w, "navSincronismo")->click();
    QCOMPARE(porEnviar->text(), tx("gestao.sync_registos_n", { { "n", 1 } }));
    // Tables with nothing waiting are listed too: a single family is pending, yet there are 14
    // rows. A table added to the summary changes this number.
    QCOMPARE(tabelas->rowCount(), 14);
    QVERIFY(c.t.sql(QStringLiteral("UPDATE familias SET sync_pendente = 0")));

    c.w.atualizarTudo();
    QCOMPARE(porEnviar->text(), tx("gestao.sync_registos_n", { { "n", 0 } }));
    // With nothing waiting the detail is empty, not a line of zeros. The zeros appear below, where
    // the total is 1 but the pending row belongs to none of the nine groups.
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
    // The cursor at 1 makes the first document count as sent and leaves the second waiting. With
    // the kitchen comment still pending, the total is 1 + 1 = 2.
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("1")));
    c.w.atualizarTudo();
    QCOMPARE(porEnviar->text(), tx("gestao.sync_registos_n", { { "n", 2 } }));
    QCOMPARE(docs->rowCount(), 2);
    QCOMPARE(docs->item(0, 0)->text(), QStringLiteral("FS 260101A/2"));
    QCOMPARE(docs->item(0, 1)->text(), QStringLiteral("2026-02-27"));
    QCOMPARE(docs->item(0, 2)->text(), QStringLiteral("12:30:00"));
    // The expected amount goes through the page's own formatter, so the test does not fix a
    // decimal separator or a currency sign.
    QCOMPARE(docs->item(0, 3)->text(), GestaoWidget::formatarValor(12.5));
    QCOMPARE(docs->item(0, 4)->text(), tx("gestao.sync_pendente"));
    QCOMPARE(docs->item(0, 4)->foreground().color(), QColor(QStringLiteral("#f59e0b")));
    QCOMPARE(docs->item(1, 4)->text(), tx("gestao.sync_sincronizado"));
    QCOMPARE(docs->item(1, 4)->foreground().color(), QColor(QStringLiteral("#27ae60")));

    // The expected rows come from the store's own summary, so this checks that the page keeps its
    // order and puts the name in column 0 and the total in column 1. It does not check the
    // counting itself.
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

// The results are read right after click(), so the handler must finish the whole run before it
// returns. A run moved to the background would need a wait here.
void TstGestaoSync::sincronizarAgora()
{
    QFETCH(bool, configurado);
    QFETCH(QString, recusa);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, marca);
    Consola c(configurado);
    // With the history marked as checked, the click goes straight to the run. Otherwise the check
    // would ask the server first and could add a box of its own.
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")));
    if (!recusa.isEmpty())
        c.ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::falha(recusa));
    auto *agora = filho<QPushButton>(&c.w, "syncBotaoAgora");
    QCOMPARE(agora->isEnabled(), configurado);
    // click() does nothing on a disabled button. Enabling it by hand reaches the handler's own
    // test of the configuration, which must hold even if the button's state is out of date.
    if (!configurado)
        agora->setEnabled(true);
    RoteiroModal roteiro({ RoteiroModal::ok() });
    agora->click();
    QCOMPARE(roteiro.mensagens, mensagens);
    QCOMPARE(agora->text(), tx("gestao.sync_agora"));
    if (!configurado) {
        // The refusal comes before any contact with the server: not even a ping goes out.
        QCOMPARE(c.ligado.servidor.pedidos().size(), 0);
        return;
    }
    QVERIFY(agora->isEnabled());
    QCOMPARE(filho<QLabel>(&c.w, "syncUltima")->text(), QStringLiteral("01/03 09:30:05") + marca);
    QCOMPARE(filho<QLabel>(&c.w, "syncTabelasUltima")->text(),
        tx("gestao.sync_ultima_prefixo", { { "valor", QStringLiteral("01/03 09:30:05") + marca } }));
    // The ping decides whether the run goes on: an answer leads to one pull, a refusal to none.
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PULL), recusa.isEmpty() ? 1 : 0);
}

// The double has no image to give, so the result box must report 0, and the button must get its
// text and its enabled state back.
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

// Unlike the sync button, the images button stays enabled without a configuration, as the "nao
// configurado" row of estadoDaPagina shows. The handler therefore has to refuse by itself and say
// why.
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
    // A block without a stored motive is handled like "backup": the same simple question, with no
    // reset of the numbering.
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
    // The step answers the question and also stores the object name of the box's default button in
    // padrao, so the test can check that pressing Enter does not unblock.
    RoteiroModal roteiro({ responder(sim, &padrao) });
    botao->click();
    // One question, default No, and nothing more.
    QCOMPARE(roteiro.mensagens, QStringList { msg("gestao.sync_desbloquear_confirmar") });
    QCOMPARE(padrao, QStringLiteral("botaoNao"));
    // Yes clears the block and its motive together. No must leave both as they were, or the next
    // visit would ask the question for the wrong motive.
    QCOMPARE(c.config("sync_bloqueado"), sim ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(c.config("sync_bloqueado_motivo"), sim ? QString() : motivo);
    // isHidden() is used because this window is not shown: isVisible() would be false whatever the
    // page had decided about the warning.
    QCOMPARE(!filho<QLabel>(&c.w, "syncAvisoBloqueado")->isHidden(), !sim);
    QCOMPARE(filho<QPushButton>(&c.w, "syncBotaoAgora")->isEnabled(), sim);
    // Unblocking for this motive changes the local settings and sends no ping. The next sync is a
    // separate step.
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PING), 0);
}

// The button's state dates from the last refresh, so the handler must read the user's right from
// the store again at the click. Here the button is still enabled, the right is gone, and the block
// must stay.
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

// The longer unblock, for the "numeracao" motive: confirm, make a safety copy, delete the store's
// data, clear the block, then run the history check and a sync. The three boxes must come in this
// order.
void TstGestaoSync::desbloquearNumeracao()
{
    Consola c;
    QVERIFY(c.t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Bica')")));
    QVERIFY(c.docPendente(QStringLiteral("x")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("numeracao")));
    // Starts at "1" so that the "0" found at the end can come only from the reset. It is also what
    // makes the history check run again after the reset.
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")));
    c.w.atualizarTudo();
    // The server holds the store's history: the check that follows asks for it.
    c.ligado.servidor.responder(ServidorSyncFalso::PING, lojaComVendas());

    // Yes to the reset, OK to the box that gives the path of the copy, and No to the restore
    // offered by the check.
    RoteiroModal roteiro({ responder(true), RoteiroModal::ok(), responder(false) });
    filho<QPushButton>(&c.w, "syncBotaoDesbloquear")->click();
    QCOMPARE(roteiro.mensagens,
        QStringList({ msg("gestao.sync_desbloquear_confirmar_numeracao"),
            msg("gestao.sync_reset_numeracao_ok", { { "backup", c.caminhoCopia() } }),
            msg("gestao.sync_restaurar_pergunta", { { "loja", "Loja Nova" } }) }));
    QVERIFY(QFile::exists(c.caminhoCopia()));
    // Both the catalogue and the documents are gone from the store. The article stays at 0 after
    // the run because the double sends none back.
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

// The safety copy is the condition for the reset. When it cannot be made, the rows, the block and
// the motive must all be as before.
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
    // SQLite puts off reading the file until the first statement, so open() alone would not make
    // this connection a real user of the store.
    QVERIFY(QSqlQuery(outro).exec(QStringLiteral("SELECT COUNT(*) FROM config")));

    QString texto;
    // The second step reads the text of the box itself and closes it with Ok. The first confirms
    // the reset.
    RoteiroModal roteiro({ responder(true), [&](QDialog *d) {
                              texto = qobject_cast<QMessageBox *>(d)->text();
                              return int(QMessageBox::Ok);
                          } });
    filho<QPushButton>(&c.w, "syncBotaoDesbloquear")->click();
    // The connection is taken down before the comparisons, because a failing QCOMPARE leaves the
    // function and would keep it registered. The handle is replaced by an empty one first: Qt
    // warns when removeDatabase is called while a QSqlDatabase still refers to the connection.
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
    // Only the question whether the server answers came before the copy; no check or run
    // followed.
    QCOMPARE(c.ligado.servidor.pedidos().size(), 1);
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PING), 1);
}

// With an empty server, unsent documents lead to an offer to clear them, with No as default;
// either answer settles the check and sets the mark to "1". With sales on the server and no unsent
// document here, the restore is offered with Yes as default, and the mark becomes "1" only if it
// is accepted. Where the check could not be settled, the mark stays "0" and the question can come
// back.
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
    // Operator 2 is not a super user, so nothing is asked and nothing deleted. The mark stays "0",
    // which leaves the question open for someone with the right.
    QTest::newRow("vazio, pendentes, sem super user") << "vazio" << "documento" << 2 << "" << false << "" << "" << "0" << 1;
    // A fresh till's administrator is no test record: it goes out, nothing is asked.
    QTest::newRow("vazio, so catalogo pendente") << "vazio" << "catalogo" << 1 << "" << false << "" << "" << "1" << 0;
    // The question counts only what the clearing deletes.
    QTest::newRow("vazio, documento e catalogo pendentes") << "vazio" << "documento+catalogo" << 1 << "gestao.sync_limpar_pergunta" << false << "botaoNao" << "" << "1" << 1;
    QTest::newRow("vendas, nada pendente, nao") << "vendas" << "" << 1 << "gestao.sync_restaurar_pergunta" << false << "botaoSim" << "" << "0" << 0;
    QTest::newRow("vendas, nada pendente, sim") << "vendas" << "" << 1 << "gestao.sync_restaurar_pergunta" << true << "botaoSim" << "gestao.sync_restaurar_ok" << "1" << 0;
    // Unsent documents here and sales on the server: no restore is offered, the document stays and
    // the mark remains "0".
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
    // The mark at "0" is what makes the sync button run the history check before the sync.
    QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("0")));
    // The column can join both words, as in "documento+catalogo", so each is looked for inside the
    // text instead of compared with the whole.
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
    // The script holds as many steps as the row expects boxes: none, the question, or the question
    // and its result. A box beyond them is counted in roteiro.inesperados, checked below.
    if (!pergunta.isEmpty())
        passos << responder(sim, &padraoVisto);
    if (!depois.isEmpty())
        passos << RoteiroModal::ok();
    RoteiroModal roteiro(passos);
    filho<QPushButton>(&c.w, "syncBotaoAgora")->click();

    // The name must be the one the server gives in its answer: lojaComVendas() says "Loja Nova",
    // the double's usual answer "Loja Teste".
    const QString loja
        = servidor == QLatin1String("vendas") ? QStringLiteral("Loja Nova") : QStringLiteral("Loja Teste");
    QStringList esperadas;
    // Both values are passed whichever question it is. n is 1 even in the row with a document and
    // a pending user, because the user is not part of what would be cleared.
    if (!pergunta.isEmpty())
        esperadas << caixa(tx("gestao.sync_titulo_msg"),
            I18n::t(pergunta, { { QStringLiteral("n"), 1 }, { QStringLiteral("loja"), loja } }));
    if (!depois.isEmpty())
        esperadas << caixa(tx("gestao.sync_titulo_msg"),
            I18n::t(depois, { { QStringLiteral("docs"), 0 }, { QStringLiteral("consultas"), 0 } }));
    QCOMPARE(roteiro.mensagens, esperadas);
    QCOMPARE(roteiro.inesperados, 0);
    // In the rows without a question padraoVisto stays null, which QString compares as equal to
    // the empty text in the data.
    QCOMPARE(padraoVisto, padrao);
    QCOMPARE(c.config("sync_historico_verificado"), marca);
    QCOMPARE(c.contar("docs"), docs);
    // The history is asked for once, after a Yes. Offering the restore and getting a No must send
    // no such request.
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::RESTAURAR),
        depois == QLatin1String("gestao.sync_restaurar_ok") ? 1 : 0);
    // The clearing keeps the unsent documents in a safety copy first.
    QCOMPARE(QFile::exists(c.caminhoCopia()), depois == QLatin1String("gestao.sync_limpar_ok"));
    // The run follows the check in every case.
    QCOMPARE(c.ligado.servidor.contar(ServidorSyncFalso::PULL), 1);
}

void TstGestaoSync::textosDoServidorSemMarcacao_data()
{
    QTest::addColumn<QString>("onde");
    QTest::newRow("erro de uma sincronização") << "erro";
    QTest::newRow("pergunta do restauro com o nome da loja") << "pergunta";
    QTest::newRow("nome da loja no separador da ligação") << "rotulo";
}

// A text from the server (an error, a store's name) is shown as it is: never as a heading,
// never as a link whose shown address is not where it leads.
void TstGestaoSync::textosDoServidorSemMarcacao()
{
    QFETCH(QString, onde);
    // A heading, and a link that shows one address and leads to another. A QLabel left in its
    // default AutoText format would draw this as rich text. Comparing text() would not reveal it,
    // since that returns the source either way, so the tests below also check the format.
    const QString marcacao
        = QStringLiteral("<h1 style='color:red'>Urgente</h1><a href=\"http://mau.exemplo\">http://bom.exemplo</a>");
    Consola c;
    if (onde == QLatin1String("rotulo")) {
        QVERIFY(c.t.db()->configSet(QStringLiteral("loja_nome"), marcacao));
        c.w.atualizarTudo();
        auto *rotulo = filho<QLabel>(&c.w, "lojaValorNome");
        QCOMPARE(rotulo->text(), marcacao);
        QCOMPARE(rotulo->textFormat(), Qt::PlainText);
        return;
    }
    if (onde == QLatin1String("erro")) {
        // The history check is skipped, so the first box to open is the run's own error, carrying
        // the server's text.
        QVERIFY(c.t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")));
        c.ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::falha(marcacao));
    } else {
        // The 5 documents on the server make the check offer the restore, and that question
        // contains the store's name.
        c.ligado.servidor.responder(ServidorSyncFalso::PING,
            RespostaSync::ok({ { "loja", marcacao }, { "docs_no_servidor", 5 } }));
    }
    QList<Qt::TextFormat> formatos;
    QList<bool> ligacoes;
    QStringList textos;
    // QMessageBox shows its text in an inner label that Qt names "qt_msgbox_label", and the format
    // and link setting are read from there. If the label is not found nothing is recorded, and the
    // check for an empty list fails the test. The local name caixa hides the helper caixa() inside
    // this lambda.
    const RoteiroModal::Passo ver = [&](QDialog *d) {
        auto *caixa = qobject_cast<QMessageBox *>(d);
        auto *rotulo = caixa ? caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")) : nullptr;
        if (rotulo) {
            formatos << rotulo->textFormat();
            ligacoes << rotulo->openExternalLinks();
            textos << rotulo->text();
        }
        return int(QMessageBox::Ok);
    };
    RoteiroModal roteiro({ ver, ver });
    filho<QPushButton>(&c.w, "syncBotaoAgora")->click();
    // Must come before the calls to at(0), which are not allowed on an empty list.
    QVERIFY(!textos.isEmpty());
    // Looks for the markup inside the text, because the restore question puts its own words around
    // the store's name.
    QVERIFY2(textos.at(0).contains(marcacao), qPrintable(textos.at(0)));
    QCOMPARE(formatos.at(0), Qt::PlainText);
    QCOMPARE(ligacoes.at(0), false);
}

void TstGestaoSync::paginaNasTresLinguas()
{
    // A new store for each language, so the rows and settings of one pass do not reach the next.
    for (const QString &lingua : { QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("nl") }) {
        Consola c;
        I18n::definirIdiomaGlobal(c.t.db(), lingua);
        AppFiscal::carregar(c.t.db());
        for (int n = 1; n <= 12; ++n)
            QVERIFY(c.docPendente(QStringLiteral("doc-%1").arg(n), n));
        // Of the twelve documents, 1 to 8 count as sent and 9 to 12 as waiting, so both status
        // texts are on the page when its fit is measured.
        QVERIFY(c.t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("8")));
        QVERIFY(c.t.sql(QStringLiteral("INSERT INTO artigos (designacao, sync_pendente) VALUES ('Bica', 1)")));
        QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
        // The block brings its warning onto the page, so its text is measured too in every
        // language.
        QVERIFY(c.t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("numeracao")));
        // Built after the language is set, unlike the widget inside Consola, which already existed
        // when the language changed.
        GestaoWidget w(c.t.db());
        w.definirWebSync(&c.ligado.cliente);
        w.definirOperador(1);
        w.aplicarIdioma();
        filho<QPushButton>(&w, "navSincronismo")->click();
        // Whether a text is cut depends on the size of the window, so the size is fixed before the
        // page is shown and measured.
        w.resize(1366, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(filho<QLabel>(&w, "syncEstado")->text(), tx("gestao.sync_bloqueado"));
        // Saved before the check for cut texts: a failing QVERIFY2 leaves the function, and the
        // picture is most useful in that case.
        QVERIFY(w.grab().save(pastaArtefactos() + QStringLiteral("/gestao_sync_") + lingua + QStringLiteral(".png")));
        const QStringList cortados = textosCortados(filho<QWidget>(&w, "paginaSincronismo"));
        QVERIFY2(cortados.isEmpty(), qPrintable(lingua + QLatin1Char('\n') + cortados.join(QLatin1Char('\n'))));
        QVERIFY(w.grab().save(pastaArtefactos() + QStringLiteral("/gestao_sync_") + lingua + QStringLiteral(".png")));

        // The store-link tab on the same screen.
        filho<QPushButton>(&w, "navConfiguracoes")->click();
        filho<QTabWidget>(&w, "tabsConfiguracoes")->setCurrentIndex(1);
        // Lets the newly chosen tab finish its layout. Measured before that, its labels could
        // still have sizes that are not the final ones.
        QCoreApplication::processEvents();
        const QStringList cortadosLoja = textosCortados(filho<QWidget>(&w, "tabConfigLoja"));
        QVERIFY2(cortadosLoja.isEmpty(), qPrintable(lingua + QLatin1Char('\n') + cortadosLoja.join(QLatin1Char('\n'))));
        QVERIFY(w.grab().save(pastaArtefactos() + QStringLiteral("/gestao_loja_") + lingua + QStringLiteral(".png")));
        w.close();
    }
}

// Creates the QApplication that the widgets need and runs the slots. The .moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TstGestaoSync)
#include "tst_gestaosync.moc"
