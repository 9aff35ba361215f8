// The management console on a fixture database: the frame's permission gates and
// operator rules, the dashboard, the documents page with its second copies, and the
// reports page with its printable HTML.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "printing/impressaodocumento.h"
#include "printing/receiptdialog.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/documentosteste.h"
#include "support/impressaopdf.h"
#include "support/roteiromodal.h"
#include "support/textoteste.h"
#include "ui/management/gestaowidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>

namespace {

// A message box as the script logs it, its title and text given by their keys.
QString caixa(const char *titulo, const char *texto)
{
    // The leading :: reaches the helper of the same name at global scope. Without it the lookup
    // would stop at this function, which takes keys and not translated text.
    return ::caixa(tx(titulo), tx(texto));
}

// Users beside the seeded super user 1: a role refused the catalogue, the configuration
// and the dashboard (2), a role without rules (3), no role (4), and a super user whose
// role would refuse everything (5).
bool criarUtilizadores(BdTeste &t)
{
    // The only rules written are refusals for the role mesas, shared by users 2 and 5. User 3 has
    // a role with no rule at all and user 4 has no role, so the tests can tell "refused" from
    // "nothing said".
    return t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, papel, super_user) VALUES "
                                "(2, 'Mesas', '2222', 'mesas', 0), (3, 'Caixa', '3333', 'caixa', 0), "
                                "(4, 'Sem papel', '4444', NULL, 0), (5, 'Super', '5555', 'mesas', 1)"))
        && t.sql(QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES "
                                "('mesas', 'tabelas', 0), ('mesas', 'configuracoes', 0), ('mesas', 'dashboard', 0)"));
}

// The fixed markup of one printed table of payment methods, written out by hand.
QString tabelaPagamentos(const QString &linhas, const QString &resumo)
{
    // The three header cells share this opening tag. The result is compared character by character
    // with the console's HTML, so quotes, spaces and attribute order count. Both arguments go in
    // as they are: linhas must already be table rows, and resumo already the finished summary
    // text.
    const QString th = QStringLiteral("<th align='left' style='background:#eee;'>");
    return QStringLiteral(
               "<table width='100%' cellspacing='0' cellpadding='4' border='1' style='border-collapse:collapse;'><tr>")
        + th + tx("gestao.rel_col_metodo") + QStringLiteral("</th>") + th + tx("gestao.rel_col_ndocs")
        + QStringLiteral("</th>") + th + tx("gestao.rel_col_total") + QStringLiteral("</th></tr>") + linhas
        + QStringLiteral("</table><div style='margin:4px 0 14px; font-weight:bold;'>") + resumo
        + QStringLiteral("</div>");
}

// Opens the expected page up to the period line, leaving body and html unclosed so that a test can
// append its tables and then the closing tags. The title is a translation key, while the two dates
// are given as they should read in print, such as 01/03/2024.
QString inicioRelatorio(const char *titulo, const QString &de, const QString &ate)
{
    return QStringLiteral(
               "<html><body style='font-family: sans-serif; font-size: 12px;'><h2 style='margin-bottom:2px;'>")
        + tx(titulo) + QStringLiteral("</h2><div style='color:#555; margin-bottom:10px;'>") + de + QStringLiteral(" — ")
        + ate + QStringLiteral("</div>");
}

// Two days with sales in March 2024 (2nd and 4th), paid in cash.
bool vendasDeMarco(BdTeste &t, const QString &rotuloMetodo = QStringLiteral("CASH"))
{
    // Document a keeps the default number and b takes 2, so the two have different references. The
    // totals 10 and 20 differ on purpose: a per-day report must show each one, a summary must show
    // 30.
    DocTeste a;
    a.data = QStringLiteral("2024-03-02");
    a.total = 10;
    DocTeste b;
    b.data = QStringLiteral("2024-03-04");
    b.total = 20;
    b.numero = 2;
    // An id of 0 counts as failure. Both inserts run first, then the payments are written only if
    // both ids are good, and the caller gets a single yes or no for the whole fixture.
    const int idA = inserirDocTeste(t, a);
    const int idB = inserirDocTeste(t, b);
    return idA && idB && pagamentoDocTeste(t, idA, 2, 10, rotuloMetodo)
        && pagamentoDocTeste(t, idB, 2, 20, rotuloMetodo);
}

// Setting the dates is enough to load the report: the tests read the table right after this call
// with no refresh. Between the two lines the period is half changed, with the new start and the
// old end, so results mean something only once both are set.
void definirPeriodo(GestaoWidget &w, const QDate &de, const QDate &ate)
{
    filho<QDateEdit>(&w, "relDataDe")->setDate(de);
    filho<QDateEdit>(&w, "relDataAte")->setDate(ate);
}

} // namespace

// Each test builds its own fixture database and its own console, so the tests do not depend on one
// another's data. What they do share is process-wide: the open windows, which cleanup closes, and
// the interface language, which outraLingua puts back. A slot ending in _data supplies the rows
// for the test of the same name, which runs once per row.
class TstGestao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void botoesPorPapel_data();
    void botoesPorPapel();
    void dashboardRecusadoAbreDocumentos();
    void portaoRecusadoMostraCaixa();
    void configuracaoDaLugarAosDocumentos();
    void avisoBloqueado_data();
    void avisoBloqueado();
    void marcarBotaoNav_data();
    void marcarBotaoNav();
    void paginasNaoSeAtualizamAoAbrir();
    void relatorioRecarregadoAoVoltar();

    void dashboardComparacao_data();
    void dashboardComparacao();
    void dashboardNumerosERecebimentos();
    void dashboardSemVendas();

    void documentosDoDia();
    void detalheDoDocumento();
    void segundaViaPelaPagina();
    void segundaViaRecusada();
    void semDocumentoSelecionado();

    void relatorioCelulas();
    void trocaDeTipoSemConsulta();
    void htmlResumido();
    void htmlPorDia();
    void htmlEscapaTextos();
    void periodoInvertido();
    void impressao();
    void outraLingua();
};

// Qt Test calls this by its name after every test function and every data row, also after a failed
// check. The console under test lived on the test's stack and is already destroyed, so this closes
// whatever other top-level windows remain before the next test starts.
void TstGestao::cleanup()
{
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->close();
}

void TstGestao::botoesPorPapel_data()
{
    // Each row pairs an operator id with whether the tables and configuration buttons must be on
    // offer.
    QTest::addColumn<int>("operador");
    QTest::addColumn<bool>("tabelas");
    QTest::addColumn<bool>("configuracoes");
    QTest::newRow("super user") << 1 << true << true;
    QTest::newRow("papel que recusa") << 2 << false << false;
    // A role without rules, and a user without a role, are allowed: a group is refused only by a
    // row that says so.
    QTest::newRow("papel sem regras") << 3 << true << true;
    QTest::newRow("sem papel") << 4 << true << true;
    // The super user flag wins over the role. User 5 has the same role as user 2 and still gets
    // both buttons.
    QTest::newRow("super user com papel que recusa") << 5 << true << true;
    // Ids 0 and 99 have no row in utilizadores. They are refused, unlike user 4, who exists but
    // has no role.
    QTest::newRow("ninguem") << 0 << false << false;
    QTest::newRow("utilizador desconhecido") << 99 << false << false;
}

void TstGestao::botoesPorPapel()
{
    QFETCH(int, operador);
    QFETCH(bool, tabelas);
    QFETCH(bool, configuracoes);
    BdTeste t(lojaNova());
    QVERIFY(criarUtilizadores(t));
    GestaoWidget w(t.db());
    w.definirOperador(operador);
    // The console is never shown in this test, so isVisible would be false for every button.
    // isHidden tells whether a button was hidden on its own account.
    QCOMPARE(!filho<QPushButton>(&w, "navTabelas")->isHidden(), tabelas);
    QCOMPARE(!filho<QPushButton>(&w, "navConfiguracoes")->isHidden(), configuracoes);
    // These three buttons do not depend on the role: they stay for every row, even for the unknown
    // operator.
    QVERIFY(!filho<QPushButton>(&w, "navDocumentos")->isHidden());
    QVERIFY(!filho<QPushButton>(&w, "navSincronismo")->isHidden());
    QVERIFY(!filho<QPushButton>(&w, "navRelatorios")->isHidden());
}

void TstGestao::dashboardRecusadoAbreDocumentos()
{
    BdTeste t(lojaNova());
    QVERIFY(criarUtilizadores(t));
    GestaoWidget w(t.db());
    // The dashboard tabs and the page stack take turns in the window: where one is visible, the
    // checks below expect the other hidden.
    auto *dashboard = filho<QTabWidget>(&w, "abasDashboard");
    auto *paginas = filho<QStackedWidget>(&w, "paginasGestao");
    auto *documentos = filho<QPushButton>(&w, "navDocumentos");
    RoteiroModal roteiro;

    // A console shown to an operator without the dashboard opens on the documents.
    w.definirOperador(2);
    // The operator is applied before the console is shown, so the choice of the first page already
    // knows that the dashboard is refused.
    w.show();
    QVERIFY(dashboard->isHidden());
    QVERIFY(paginas->isVisible());
    QCOMPARE(paginas->currentIndex(), 0);
    QVERIFY(documentos->isChecked());

    // Going to the reports first makes the title click prove something: it has to lead back to the
    // documents and move the mark, not just leave the page as it was.
    filho<QPushButton>(&w, "navRelatorios")->click();
    filho<QPushButton>(&w, "botaoTituloGestao")->click();
    QVERIFY(dashboard->isHidden());
    QCOMPARE(paginas->currentIndex(), 0);
    QVERIFY(documentos->isChecked());
    QVERIFY(!filho<QPushButton>(&w, "navRelatorios")->isChecked());
    // The refused dashboard is replaced in silence. No dialog opens, unlike the refused buttons in
    // portaoRecusadoMostraCaixa.
    QVERIFY(roteiro.classes.isEmpty());

    // With the right, the title leads back to the dashboard with no page button marked.
    w.definirOperador(3);
    filho<QPushButton>(&w, "botaoTituloGestao")->click();
    QVERIFY(dashboard->isVisible());
    QVERIFY(paginas->isHidden());
    QVERIFY(!documentos->isChecked());
    QVERIFY(roteiro.classes.isEmpty());
}

void TstGestao::portaoRecusadoMostraCaixa()
{
    BdTeste t(lojaNova());
    QVERIFY(criarUtilizadores(t));
    GestaoWidget w(t.db());
    w.definirOperador(3);
    w.show();
    auto *configuracoes = filho<QPushButton>(&w, "navConfiguracoes");
    auto *tabelas = filho<QPushButton>(&w, "navTabelas");
    QVERIFY(configuracoes->isVisible() && tabelas->isVisible());
    // The spy has to exist before the first click, as it counts only the signals sent after it was
    // made.
    QSignalSpy irTabelas(&w, &GestaoWidget::irTabelas);

    // The role's rules change after the operator was applied: both buttons still show.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES "
                                 "('caixa', 'tabelas', 0), ('caixa', 'configuracoes', 0)")));
    // The two answers are laid down before the clicks because a message box blocks inside click()
    // until something closes it. Each refused button uses up one.
    RoteiroModal roteiro({ RoteiroModal::ok(), RoteiroModal::ok() });
    configuracoes->click();
    tabelas->click();
    QCOMPARE(roteiro.mensagens,
        (QStringList {
            caixa("perm.negado_titulo", "perm.negado_msg"), caixa("perm.negado_titulo", "perm.negado_msg") }));
    // The rights are read again at the click, not taken from the state of the button, so the
    // refused click sends no signal.
    QCOMPARE(irTabelas.count(), 0);
    QVERIFY(filho<QTabWidget>(&w, "abasDashboard")->isVisible());
    // A click marks a checkable button by itself, so a refusal must also take the mark away.
    // Otherwise the button would name a page that is not open.
    QVERIFY(!configuracoes->isChecked());

    // As the super user, the same button now sends the signal once. The console stays on its
    // dashboard: it only asks for the tables and does not change its own page.
    w.definirOperador(1);
    tabelas->click();
    QCOMPARE(irTabelas.count(), 1);
    QVERIFY(filho<QTabWidget>(&w, "abasDashboard")->isVisible());
    QCOMPARE(roteiro.inesperados, 0);
}

void TstGestao::configuracaoDaLugarAosDocumentos()
{
    BdTeste t(lojaNova());
    QVERIFY(criarUtilizadores(t));
    GestaoWidget w(t.db());
    auto *paginas = filho<QStackedWidget>(&w, "paginasGestao");
    auto *configuracoes = filho<QPushButton>(&w, "navConfiguracoes");
    w.definirOperador(1);
    w.show();
    configuracoes->click();
    // The stack counts pages from 0, so the configuration is 2 here, while marcarBotaoNav calls
    // the same button 3 because its numbers start at 1.
    QCOMPARE(paginas->currentIndex(), 2);
    QVERIFY(configuracoes->isChecked());

    // On screen: the page gives way at once.
    w.definirOperador(2);
    QCOMPARE(paginas->currentIndex(), 0);
    QVERIFY(filho<QPushButton>(&w, "navDocumentos")->isChecked());
    QVERIFY(!configuracoes->isChecked());

    // Off screen: the next time the console is shown.
    w.definirOperador(1);
    // The configuration has to be opened again, since the change to operator 2 above left the
    // console on the documents.
    configuracoes->click();
    w.hide();
    // The operator changes while the window is hidden and the page is checked only after show, so
    // it does not matter here at which of the two steps the page is replaced.
    w.definirOperador(2);
    w.show();
    QCOMPARE(paginas->currentIndex(), 0);
    QVERIFY(filho<QPushButton>(&w, "navDocumentos")->isChecked());
}

void TstGestao::avisoBloqueado_data()
{
    // The first two columns are QVariant so that a null can mean "the key is absent", which
    // differs from a key that holds an empty text. The rows "sem motivo" and "motivo vazio" cover
    // the two cases.
    QTest::addColumn<QVariant>("bloqueado");
    QTest::addColumn<QVariant>("motivo");
    QTest::addColumn<bool>("visivel");
    QTest::addColumn<QString>("aviso");
    const QString numeracao = QStringLiteral("gestao.sync_bloqueado_aviso_numeracao");
    const QString backup = QStringLiteral("gestao.sync_bloqueado_aviso");
    // Only the reason numeracao has a text of its own. An empty, absent or unknown reason falls
    // back to the same text as backup.
    QTest::newRow("numeração") << QVariant("1") << QVariant("numeracao") << true << numeracao;
    QTest::newRow("backup") << QVariant("1") << QVariant("backup") << true << backup;
    QTest::newRow("motivo vazio") << QVariant("1") << QVariant("") << true << backup;
    QTest::newRow("outro motivo") << QVariant("1") << QVariant("outro") << true << backup;
    QTest::newRow("sem motivo") << QVariant("1") << QVariant() << true << backup;
    // Spaces around the stored flag are ignored, so " 1 " still blocks.
    QTest::newRow("com espaços") << QVariant(" 1 ") << QVariant("numeracao") << true << numeracao;
    // The label's text follows the reason even when the warning is hidden, so the expected text is
    // also given for the rows that show nothing.
    QTest::newRow("desbloqueado") << QVariant("0") << QVariant("numeracao") << false << numeracao;
    QTest::newRow("sem chave") << QVariant() << QVariant() << false << backup;
}

void TstGestao::avisoBloqueado()
{
    QFETCH(QVariant, bloqueado);
    QFETCH(QVariant, motivo);
    QFETCH(bool, visivel);
    QFETCH(QString, aviso);
    BdTeste t(lojaNova());
    QVERIFY(criarUtilizadores(t));
    // Both keys are removed first, so a row that leaves one out really tests its absence and not a
    // value that came with the new shop.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave IN ('sync_bloqueado', 'sync_bloqueado_motivo')")));
    if (!bloqueado.isNull())
        QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado"), bloqueado.toString()));
    if (!motivo.isNull())
        QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), motivo.toString()));

    // The console is built after the configuration is written, and the checks follow the operator
    // being set, with no refresh in between.
    GestaoWidget w(t.db());
    auto *texto = filho<QLabel>(&w, "syncAvisoBloqueado");
    auto *desbloquear = filho<QPushButton>(&w, "syncBotaoDesbloquear");
    w.definirOperador(1);
    QCOMPARE(!texto->isHidden(), visivel);
    QCOMPARE(texto->text(), I18n::t(aviso));
    QCOMPARE(!desbloquear->isHidden(), visivel);
    // Even for a super user the button is enabled only while there is a block to lift, so a hidden
    // button is a disabled one too.
    QCOMPARE(desbloquear->isEnabled(), visivel);
    QVERIFY(desbloquear->toolTip().isEmpty());

    // Only a super user may unblock; the others are told why.
    w.definirOperador(3);
    // The button stays in view for an ordinary operator, only disabled. Whether it shows depends
    // on the block, and whether it can be pressed depends on the block and the user.
    QCOMPARE(!desbloquear->isHidden(), visivel);
    QVERIFY(!desbloquear->isEnabled());
    QCOMPARE(desbloquear->toolTip(), tx("gestao.config_util_super_admin_aviso"));
}

void TstGestao::marcarBotaoNav_data()
{
    // Valid numbers run from 1 to 4. The values 0, 5 and -1 lie just outside on both sides and
    // must mark no button, without failing.
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("marcado");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("documentos") << 1 << "navDocumentos";
    QTest::newRow("sincronismo") << 2 << "navSincronismo";
    QTest::newRow("configuracoes") << 3 << "navConfiguracoes";
    QTest::newRow("relatorios") << 4 << "navRelatorios";
    QTest::newRow("5") << 5 << "";
    QTest::newRow("negativo") << -1 << "";
}

void TstGestao::marcarBotaoNav()
{
    QFETCH(int, indice);
    QFETCH(QString, marcado);
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    // The configuration is marked first so that the second call has a mark to remove. Without this
    // step the rows that expect no mark would pass even if the call did nothing.
    w.marcarBotaoNav(3);
    w.marcarBotaoNav(indice);
    for (const char *nome : { "navDocumentos", "navSincronismo", "navConfiguracoes", "navRelatorios" })
        QCOMPARE(filho<QPushButton>(&w, nome)->isChecked(), marcado == QLatin1String(nome));
    // The tables button leaves the console instead of opening one of its pages, so it can never
    // stay marked.
    QVERIFY(!filho<QPushButton>(&w, "navTabelas")->isCheckable());
}

void TstGestao::paginasNaoSeAtualizamAoAbrir()
{
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    w.definirOperador(1);
    w.show();
    auto *tabela = filho<QTableWidget>(&w, "tabelaDocumentos");
    auto *resumo = filho<QLabel>(&w, "relResumo");
    // The list is read while the database has no documents, which gives the stale state that the
    // rest of the test relies on.
    QCOMPARE(tabela->rowCount(), 0);

    // The reports button reloads the report each time; the documents button shows the
    // page as it was last refreshed.
    QVERIFY(inserirDocTeste(t, DocTeste()));
    filho<QPushButton>(&w, "navRelatorios")->click();
    QCOMPARE(resumo->text(),
        tx("gestao.rel_resumo",
            { { QStringLiteral("n"), QStringLiteral("1") },
                { QStringLiteral("total"), GestaoWidget::formatarValor(10) } }));
    // Two documents now exist, yet opening the documents page still shows the 0 rows of the last
    // refresh.
    QVERIFY(inserirDocTeste(t, DocTeste()));
    filho<QPushButton>(&w, "navDocumentos")->click();
    QCOMPARE(tabela->rowCount(), 0);
    // The second click reads the database again: two documents at the default total of 10 give 20.
    filho<QPushButton>(&w, "navRelatorios")->click();
    QCOMPARE(resumo->text(),
        tx("gestao.rel_resumo",
            { { QStringLiteral("n"), QStringLiteral("2") },
                { QStringLiteral("total"), GestaoWidget::formatarValor(20) } }));
    // The refresh button does bring the documents list up to date, so its count goes from 0 to 2.
    filho<QPushButton>(&w, "botaoAtualizarGestao")->click();
    QCOMPARE(tabela->rowCount(), 2);
}

void TstGestao::relatorioRecarregadoAoVoltar()
{
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    w.definirOperador(1);
    w.show();
    auto *resumo = filho<QLabel>(&w, "relResumo");
    // Builds the expected summary with the same key and number format as the console, so the test
    // checks the count and the total and not the wording.
    const auto resumoDe = [](int n, double total) {
        return tx("gestao.rel_resumo",
            { { QStringLiteral("n"), QString::number(n) },
                { QStringLiteral("total"), GestaoWidget::formatarValor(total) } });
    };
    filho<QPushButton>(&w, "navRelatorios")->click();
    QCOMPARE(resumo->text(), resumoDe(0, 0));

    // A sale made while the console is away shows in the report when it comes back on it.
    QVERIFY(inserirDocTeste(t, DocTeste()));
    // The console is hidden and shown with no button pressed, so the new figures can only come
    // from the reload that showing it causes while the reports page is open.
    w.hide();
    w.show();
    QCOMPARE(resumo->text(), resumoDe(1, 10));
}

void TstGestao::dashboardComparacao_data()
{
    // The arrow carries the direction and the percentage has no sign. From 80 to 90 the change is
    // 10 / 80 = 12.5%, shown as 13 with an up arrow, and from 80 to 70 it is 13 with a down arrow.
    QTest::addColumn<double>("ontem");
    QTest::addColumn<double>("hoje");
    QTest::addColumn<QString>("seta");
    QTest::addColumn<int>("pct");
    QTest::addColumn<QString>("cor");
    // With nothing sold yesterday there is no base to divide by, so a fixed text in grey takes the
    // place of the percentage.
    QTest::newRow("sem vendas ontem") << 0.0 << 50.0 << "" << 0 << "#6b7280";
    QTest::newRow("nada hoje") << 100.0 << 0.0 << "▼" << 100 << "#c0392b";
    // An unchanged day counts as a rise of 0%: up arrow and green.
    QTest::newRow("igual") << 80.0 << 80.0 << "▲" << 0 << "#27ae60";
    QTest::newRow("mais 12,5%") << 80.0 << 90.0 << "▲" << 13 << "#27ae60";
    QTest::newRow("menos 12,5%") << 80.0 << 70.0 << "▼" << 13 << "#c0392b";
}

void TstGestao::dashboardComparacao()
{
    QFETCH(double, ontem);
    QFETCH(double, hoje);
    QFETCH(QString, seta);
    QFETCH(int, pct);
    QFETCH(QString, cor);
    BdTeste t(lojaNova());
    // A value of 0 in a row means no document at all for that day, not a document with a total of
    // 0.
    if (ontem > 0) {
        DocTeste d;
        // Yesterday is worked out from the clock when the test runs, since the dashboard compares
        // with the real current date.
        d.data = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        d.total = ontem;
        QVERIFY(inserirDocTeste(t, d));
    }
    if (hoje > 0) {
        DocTeste d;
        d.total = hoje;
        QVERIFY(inserirDocTeste(t, d));
    }
    GestaoWidget w(t.db());
    // The figures are filled in without an operator and without showing the window.
    w.atualizarTudo();
    auto *comparacao = filho<QLabel>(&w, "kpiComparacaoOntem");
    // An empty arrow in the data row selects the text for a day without a base of comparison. pct
    // is not used in that case.
    const QString esperado = seta.isEmpty() ? tx("gestao.sem_dados_ontem")
                                            : tx("gestao.vs_ontem",
                                                { { QStringLiteral("seta"), seta }, { QStringLiteral("pct"), pct },
                                                    { QStringLiteral("valor"), GestaoWidget::formatarValor(ontem) } });
    QCOMPARE(comparacao->text(), esperado);
    QVERIFY2(comparacao->styleSheet().contains(QStringLiteral("color: ") + cor), qPrintable(comparacao->styleSheet()));
    QCOMPARE(filho<QLabel>(&w, "kpiVendasHoje")->text(), GestaoWidget::formatarValor(hoje));
}

void TstGestao::dashboardNumerosERecebimentos()
{
    BdTeste t(lojaNova());
    QVERIFY(diaDeVendasTeste(t));
    GestaoWidget w(t.db());
    w.definirOperador(1);
    w.resize(1280, 800);
    w.show();
    // The day's 35 is the sum of the three receipt rows checked below, 24 + 6 + 5. Against
    // yesterday's 40 it is down by 5 / 40 = 12.5%, shown as 13.
    QCOMPARE(filho<QLabel>(&w, "kpiVendasHoje")->text(), GestaoWidget::formatarValor(35));
    QCOMPARE(filho<QLabel>(&w, "kpiDocsHoje")->text(), QStringLiteral("4"));
    QCOMPARE(filho<QLabel>(&w, "kpiMesasAbertas")->text(), QStringLiteral("1"));
    QCOMPARE(filho<QLabel>(&w, "kpiArtigosAtivos")->text(), QStringLiteral("2"));
    QCOMPARE(filho<QLabel>(&w, "kpiComparacaoOntem")->text(),
        tx("gestao.vs_ontem",
            { { QStringLiteral("seta"), QStringLiteral("▼") }, { QStringLiteral("pct"), 13 },
                { QStringLiteral("valor"), GestaoWidget::formatarValor(40) } }));

    // Cash 24 (a row and the till-2 document), card 6, and the two unknown forms.
    auto *painel = filho<QWidget>(&w, "painelRecebimentos");
    QStringList metodos;
    // findChildren returns the labels in the order they were created, so this comparison also
    // checks the order of the rows: here 24, then 6, then 5.
    for (QLabel *l : painel->findChildren<QLabel *>(QStringLiteral("recebimentoMetodo")))
        metodos << l->text();
    QCOMPARE(metodos,
        (QStringList { QStringLiteral("💵 ") + tx("pagamento.metodo_cash"),
            QStringLiteral("💳 ") + tx("pagamento.metodo_mb"), tx("pagamento.metodo_outro_desconhecido") }));
    QStringList valores;
    for (QLabel *l : painel->findChildren<QLabel *>(QStringLiteral("recebimentoValor")))
        valores << l->text();
    // The counts of the rows add up to 5 while the day has 4 documents, so they must not be read
    // as a split of the day's documents.
    auto linha = [](double total, int n) {
        return GestaoWidget::formatarValor(total) + QStringLiteral("   ·   ")
            + tx("gestao.docs_count", { { QStringLiteral("n"), n } });
    };
    QCOMPARE(valores, (QStringList { linha(24, 2), linha(6, 1), linha(5, 2) }));
    // Separators go between rows only, so three rows have two.
    QCOMPARE(painel->findChildren<QWidget *>(QStringLiteral("separadorRecebimento")).size(), 2);
    QVERIFY(!painel->findChild<QLabel *>(QStringLiteral("recebimentosVazio")));

    // Rows added to a shown panel appear at the next pass of the event loop.
    QCoreApplication::processEvents();
    QVERIFY(w.grab().save(pastaArtefactos() + QStringLiteral("/gestao_dashboard.png")));

    // A refresh rebuilds the list from scratch.
    w.atualizarTudo();
    // Rows released with deleteLater remain children of the panel until their deferred delete is
    // delivered, and processEvents does not do that here. Without this line the old rows could be
    // counted with the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(painel->findChildren<QWidget *>(QStringLiteral("linhaRecebimento")).size(), 3);
}

void TstGestao::dashboardSemVendas()
{
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *painel = filho<QWidget>(&w, "painelRecebimentos");
    auto *vazio = painel->findChild<QLabel *>(QStringLiteral("recebimentosVazio"));
    // The pointer is checked before its text is read, so a missing label fails the test instead of
    // crashing it.
    QVERIFY(vazio);
    QCOMPARE(vazio->text(), tx("gestao.sem_vendas_hoje"));
    QVERIFY(painel->findChildren<QWidget *>(QStringLiteral("linhaRecebimento")).isEmpty());

    // One method: its row and no separator.
    const int id = inserirDocTeste(t, DocTeste());
    // The payment is written without a label, so the name shown comes from the payment form 3.
    QVERIFY(pagamentoDocTeste(t, id, 3, 10));
    w.atualizarTudo();
    // The label for a day without sales must be truly gone before the last check, which looks for
    // it among the panel's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto metodos = painel->findChildren<QLabel *>(QStringLiteral("recebimentoMetodo"));
    QCOMPARE(metodos.size(), 1);
    QCOMPARE(metodos.first()->text(), QStringLiteral("📱 ") + tx("pagamento.metodo_mbway"));
    QVERIFY(painel->findChildren<QWidget *>(QStringLiteral("separadorRecebimento")).isEmpty());
    QVERIFY(!painel->findChild<QLabel *>(QStringLiteral("recebimentosVazio")));
}

void TstGestao::documentosDoDia()
{
    BdTeste t(lojaNova());
    DocTeste normal;
    normal.data = QStringLiteral("2025-05-10");
    normal.total = 12345.5;
    normal.nomeCf = QStringLiteral("Ana");
    const int idNormal = inserirDocTeste(t, normal);
    // The copy differs only in its number and in being cancelled. A cancelled document stays in
    // the list, and is told apart by the state column and its colour.
    DocTeste anulado = normal;
    anulado.numero = 2;
    anulado.anulado = true;
    const int idAnulado = inserirDocTeste(t, anulado);
    QVERIFY(idNormal && idAnulado);

    GestaoWidget w(t.db());
    auto *tabela = filho<QTableWidget>(&w, "tabelaDocumentos");
    // Changing the date loads the list by itself, with no refresh.
    filho<QDateEdit>(&w, "dataDocumentos")->setDate(QDate(2025, 5, 10));
    QCOMPARE(tabela->rowCount(), 2);
    // Both documents have the same date and time, and the later one comes first: number 2 is on
    // row 0.
    QCOMPARE(linhaTabela(tabela, 0),
        (QStringList { QStringLiteral("FS 260101A/2"), QStringLiteral("12:30:00"), QStringLiteral("Ana"),
            QStringLiteral("999999990"), QStringLiteral("CASH"), GestaoWidget::formatarValor(12345.5),
            tx("gestao.doc_anulado") }));
    // The first cell of each row carries the document's id in its user data, apart from the
    // reference shown in it.
    QCOMPARE(tabela->item(0, 0)->data(Qt::UserRole).toInt(), idAnulado);
    QCOMPARE(tabela->item(0, 6)->foreground().color(), QColor(QStringLiteral("#c0392b")));
    QCOMPARE(tabela->item(1, 6)->text(), tx("gestao.doc_normal"));
    QCOMPARE(tabela->item(1, 6)->foreground().color(), QColor(QStringLiteral("#27ae60")));
    QCOMPARE(tabela->item(1, 5)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    // The thousands are parted by a non-breaking space, so an amount cannot be split over two
    // lines. An ordinary space in the expected text would fail.
    QCOMPARE(GestaoWidget::formatarValor(12345.5), QStringLiteral("€12") + QChar(0x00a0) + QStringLiteral("345,50"));
    QCOMPARE(GestaoWidget::formatarValor(0.5), QStringLiteral("€0,50"));
    // As a double, 2.675 is slightly less than its decimal form and plain rounding to cents would
    // give 2,67. The format has to give 2,68.
    QCOMPARE(GestaoWidget::formatarValor(2.675), QStringLiteral("€2,68"));

    filho<QDateEdit>(&w, "dataDocumentos")->setDate(QDate(2025, 5, 11));
    QCOMPARE(tabela->rowCount(), 0);
}

void TstGestao::detalheDoDocumento()
{
    BdTeste t(lojaNova());
    const int id = inserirDocTeste(t, DocTeste());
    QVERIFY(linhaDocTeste(t, id, 1, QStringLiteral("Bica"), 1.5, 0.8));
    // The last argument of 0 sets this line apart from the other two, and the dialog must leave it
    // out.
    QVERIFY(linhaDocTeste(t, id, 2, QStringLiteral("Anulada"), 1, 2, 0));
    QVERIFY(linhaDocTeste(t, id, 3, QStringLiteral("Tosta"), 2, 3.25));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *tabela = filho<QTableWidget>(&w, "tabelaDocumentos");
    // The detail button works on the selected row. Without a selection it only shows a message, as
    // semDocumentoSelecionado checks.
    tabela->selectRow(0);

    QStringList titulos;
    QList<QStringList> linhas;
    // The callback runs while the dialog is open, the only time its table can be read, and
    // returning Rejected then closes it. If the table is not found the loop is skipped, linhas
    // stays empty and the comparison below fails.
    RoteiroModal roteiro({ [&](QDialog *d) {
        auto *linhasDoc = d->findChild<QTableWidget *>(QStringLiteral("tabelaLinhasDocumento"));
        for (int i = 0; linhasDoc && i < linhasDoc->rowCount(); ++i)
            linhas << linhaTabela(linhasDoc, i);
        return int(QDialog::Rejected);
    } });
    filho<QPushButton>(&w, "botaoVerDetalhe")->click();
    QCOMPARE(roteiro.titulos,
        QStringList { tx("gestao.documento_titulo", { { QStringLiteral("ref"), QStringLiteral("FS 260101A/1") } }) });
    // A quantity with a fraction shows it, so quantity x price reads as the amount beside it.
    QCOMPARE(linhas,
        (QList<QStringList> { { QStringLiteral("Bica"), QStringLiteral("1,5"), GestaoWidget::formatarValor(0.8),
                                  GestaoWidget::formatarValor(1.2) },
            { QStringLiteral("Tosta"), QStringLiteral("2"), GestaoWidget::formatarValor(3.25),
                GestaoWidget::formatarValor(6.5) } }));
    // Looking at a document writes nothing.
    QCOMPARE(t.valor(QStringLiteral("SELECT n_reimp FROM docs")).toInt(), 0);
}

void TstGestao::segundaViaPelaPagina()
{
    BdTeste t(lojaNova());
    DocTeste d;
    d.nomeCf = QString();
    const int id = inserirDocTeste(t, d);
    QVERIFY(linhaDocTeste(t, id, 1, QStringLiteral("Bica"), 2, 0.8));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *tabela = filho<QTableWidget>(&w, "tabelaDocumentos");

    // Two copies in a row show that the number moves on. The row is selected again on each pass
    // because the list is read again after a copy.
    for (int via = 1; via <= 2; ++via) {
        tabela->selectRow(0);
        QString html;
        RoteiroModal roteiro({ [&html](QDialog *dlg) {
            // If some other dialog opens, the cast gives null, html stays empty and the checks
            // below fail with a readable message.
            if (auto *recibo = qobject_cast<ReceiptDialog *>(dlg))
                html = recibo->gerarHtml();
            return int(QDialog::Accepted);
        } });
        filho<QPushButton>(&w, "botaoSegundaVia")->click();
        QCOMPARE(roteiro.classes, QStringList { QStringLiteral("ReceiptDialog") });
        QVERIFY2(html.contains(QStringLiteral("2ª VIA (Nº %1)").arg(via)), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("Bica")));
        QVERIFY(html.contains(QStringLiteral("Mesa: —")));
        // The counter stored in the document and the number printed on the copy must agree: 1
        // after the first pass, 2 after the second.
        QCOMPARE(t.valor(QStringLiteral("SELECT n_reimp FROM docs WHERE id = %1").arg(id)).toInt(), via);
    }
    // The list was read again after each copy.
    QCOMPARE(tabela->rowCount(), 1);
}

void TstGestao::segundaViaRecusada()
{
    BdTeste t(lojaNova());
    const int id = inserirDocTeste(t, DocTeste());
    // The trigger makes every update of n_reimp fail, while the rest of the database goes on
    // working. This reaches the error path without breaking the reading of the document.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER sem_reimpressao BEFORE UPDATE OF n_reimp ON docs "
                                 "BEGIN SELECT RAISE(ABORT, 'contador bloqueado'); END")));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    filho<QTableWidget>(&w, "tabelaDocumentos")->selectRow(0);
    RoteiroModal roteiro({ RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoSegundaVia")->click();
    // Only the error box opens and no receipt is shown: a copy that could not be counted must not
    // be printed.
    QCOMPARE(roteiro.classes, QStringList { QStringLiteral("QMessageBox") });
    QCOMPARE(roteiro.mensagens, QStringList { caixa("gestao.segunda_via_titulo", "gestao.erro_reimprimir") });
    QCOMPARE(t.valor(QStringLiteral("SELECT n_reimp FROM docs WHERE id = %1").arg(id)).toInt(), 0);
}

void TstGestao::semDocumentoSelecionado()
{
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    w.atualizarTudo();
    // One answer for each button. Both boxes carry the same text, each under the title of its own
    // action.
    RoteiroModal roteiro({ RoteiroModal::ok(), RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoVerDetalhe")->click();
    filho<QPushButton>(&w, "botaoSegundaVia")->click();
    QCOMPARE(roteiro.mensagens,
        (QStringList { caixa("gestao.detalhe_titulo", "gestao.selecionar_doc"),
            caixa("gestao.segunda_via_titulo", "gestao.selecionar_doc") }));
}

void TstGestao::relatorioCelulas()
{
    BdTeste t(lojaNova());
    DocTeste d;
    // At 23%, a total of 12.30 splits into 10.00 and 2.30 of tax. The line agrees with it, 1.5 x
    // 8.20 = 12.30, so the four kinds of report must all reach the same total.
    d.data = QStringLiteral("2024-03-02");
    d.total = 12.3;
    const int id = inserirDocTeste(t, d);
    QVERIFY(linhaDocTeste(t, id, 1, QStringLiteral("Bica"), 1.5, 8.2, 1, QStringLiteral("A1")));
    QVERIFY(pagamentoDocTeste(t, id, 1, 12.3, QStringLiteral("MB")));
    GestaoWidget w(t.db());
    definirPeriodo(w, QDate(2024, 3, 1), QDate(2024, 3, 31));
    auto *tabela = filho<QTableWidget>(&w, "relTabela");

    QCOMPARE(tabela->rowCount(), 1);
    // No kind was chosen, so this is the report the console starts with. The rate and the quantity
    // further down use a point as decimal mark, while the amounts use a comma.
    QCOMPARE(linhaTabela(tabela, 0),
        (QStringList { QStringLiteral("23.00%"), GestaoWidget::formatarValor(10), GestaoWidget::formatarValor(2.3),
            GestaoWidget::formatarValor(12.3) }));
    QCOMPARE(filho<QLabel>(&w, "relResumo")->text(),
        tx("gestao.rel_resumo",
            { { QStringLiteral("n"), QStringLiteral("1") },
                { QStringLiteral("total"), GestaoWidget::formatarValor(12.3) } }));

    filho<QPushButton>(&w, "relBotaoArtigos")->click();
    QCOMPARE(linhaTabela(tabela, 0),
        (QStringList { QStringLiteral("A1"), QStringLiteral("Bica"), QStringLiteral("1.500"),
            GestaoWidget::formatarValor(12.3) }));
    filho<QPushButton>(&w, "relBotaoPagamento")->click();
    QCOMPARE(linhaTabela(tabela, 0),
        (QStringList { QStringLiteral("MB"), QStringLiteral("1"), GestaoWidget::formatarValor(12.3) }));
    filho<QPushButton>(&w, "relBotaoOperador")->click();
    QCOMPARE(linhaTabela(tabela, 0),
        (QStringList { QStringLiteral("Gerente"), QStringLiteral("1"), GestaoWidget::formatarValor(12.3) }));
    // The columns belong to the kind of report, so the headers must change with it and not only
    // the cells.
    QCOMPARE(tabela->horizontalHeaderItem(0)->text(), tx("gestao.rel_col_operador"));
}

void TstGestao::trocaDeTipoSemConsulta()
{
    BdTeste t(lojaNova());
    QVERIFY(vendasDeMarco(t));
    GestaoWidget w(t.db());
    // The test starts from a kind other than tax, so the click on the tax button below is a real
    // change.
    filho<QPushButton>(&w, "relBotaoPagamento")->click();
    definirPeriodo(w, QDate(2024, 3, 1), QDate(2024, 3, 5));
    auto *tabela = filho<QTableWidget>(&w, "relTabela");
    QCOMPARE(tabela->rowCount(), 1);

    // Another kind is drawn from the report already loaded: the database is not read.
    QVERIFY(t.sql(QStringLiteral("DROP TABLE docs")));
    filho<QPushButton>(&w, "relBotaoIva")->click();
    QCOMPARE(tabela->rowCount(), 1);
    QCOMPARE(tabela->item(0, 0)->text(), QStringLiteral("23.00%"));
    QCOMPARE(tabela->item(0, 3)->text(), GestaoWidget::formatarValor(30));
}

void TstGestao::htmlResumido()
{
    BdTeste t(lojaNova());
    QVERIFY(vendasDeMarco(t));
    GestaoWidget w(t.db());
    filho<QPushButton>(&w, "relBotaoPagamento")->click();
    definirPeriodo(w, QDate(2024, 3, 1), QDate(2024, 3, 5));
    // The summary joins the two days in one row, 10 + 20 = 30 in 2 documents. The summarised
    // layout is the one the console starts with, so the check box is not touched.
    const QString esperado
        = inicioRelatorio("gestao.rel_pagamento", QStringLiteral("01/03/2024"), QStringLiteral("05/03/2024"))
        + tabelaPagamentos(
            QStringLiteral("<tr><td>CASH</td><td>2</td><td>€30,00</td></tr>"), QStringLiteral("2 docs · Total: €30,00"))
        + QStringLiteral("</body></html>");
    QCOMPARE(w.htmlRelatorio(), esperado);
}

void TstGestao::htmlPorDia()
{
    BdTeste t(lojaNova());
    QVERIFY(vendasDeMarco(t));
    GestaoWidget w(t.db());
    filho<QPushButton>(&w, "relBotaoPagamento")->click();
    definirPeriodo(w, QDate(2024, 3, 1), QDate(2024, 3, 5));
    // Without the summary each day with sales gets a heading, a table and a total of its own. The
    // 1st, 3rd and 5th have no sales and leave no trace in the page.
    filho<QCheckBox>(&w, "relResumido")->setChecked(false);
    const QString esperado
        = inicioRelatorio("gestao.rel_pagamento", QStringLiteral("01/03/2024"), QStringLiteral("05/03/2024"))
        + QStringLiteral("<h3 style='margin:10px 0 2px;'>02/03/2024</h3>")
        + tabelaPagamentos(
            QStringLiteral("<tr><td>CASH</td><td>1</td><td>€10,00</td></tr>"), QStringLiteral("1 docs · Total: €10,00"))
        + QStringLiteral("<h3 style='margin:10px 0 2px;'>04/03/2024</h3>")
        + tabelaPagamentos(
            QStringLiteral("<tr><td>CASH</td><td>1</td><td>€20,00</td></tr>"), QStringLiteral("1 docs · Total: €20,00"))
        + QStringLiteral("</body></html>");
    QCOMPARE(w.htmlRelatorio(), esperado);
}

void TstGestao::htmlEscapaTextos()
{
    BdTeste t(lojaNova());
    // The method's label holds markup, which must reach the table and the paper as plain
    // characters.
    QVERIFY(vendasDeMarco(t, QStringLiteral("<b>x</b>")));
    GestaoWidget w(t.db());
    filho<QPushButton>(&w, "relBotaoPagamento")->click();
    definirPeriodo(w, QDate(2024, 3, 1), QDate(2024, 3, 5));
    QCOMPARE(filho<QTableWidget>(&w, "relTabela")->item(0, 0)->text(), QStringLiteral("<b>x</b>"));
    // The two layouts are checked separately, so neither can leave the text unescaped.
    for (const bool resumido : { true, false }) {
        filho<QCheckBox>(&w, "relResumido")->setChecked(resumido);
        const QString html = w.htmlRelatorio();
        QVERIFY(html.contains(QStringLiteral("<td>&lt;b&gt;x&lt;/b&gt;</td>")));
        // Reading the page back the way a rich text document does shows what would be seen on
        // paper: the tags as text, and not an x in bold.
        QTextDocument impresso;
        impresso.setHtml(html);
        QVERIFY(impresso.toPlainText().contains(QStringLiteral("<b>x</b>")));
    }
}

void TstGestao::periodoInvertido()
{
    BdTeste t(lojaNova());
    QVERIFY(vendasDeMarco(t));
    GestaoWidget w(t.db());
    // The start lies after the end. The dates are not swapped: the report is simply empty,
    // although both sales fall between the two days.
    definirPeriodo(w, QDate(2024, 3, 5), QDate(2024, 3, 1));
    QCOMPARE(filho<QTableWidget>(&w, "relTabela")->rowCount(), 0);
    // An empty report keeps its four columns.
    QCOMPARE(filho<QTableWidget>(&w, "relTabela")->columnCount(), 4);
    QCOMPARE(filho<QLabel>(&w, "relResumo")->text(), QStringLiteral("0 docs · Total: €0,00"));
    filho<QCheckBox>(&w, "relResumido")->setChecked(false);
    // In the per-day layout a period without sales has only its title and dates, in the order they
    // were given, and no table.
    QCOMPARE(w.htmlRelatorio(),
        inicioRelatorio("gestao.rel_iva", QStringLiteral("05/03/2024"), QStringLiteral("01/03/2024"))
            + QStringLiteral("</body></html>"));
}

void TstGestao::impressao()
{
    BdTeste t(lojaNova());
    QVERIFY(vendasDeMarco(t));
    GestaoWidget w(t.db());
    definirPeriodo(w, QDate(2024, 3, 1), QDate(2024, 3, 5));
    // No answers are prepared. The check at the end needs the log of dialogs to be empty for both
    // the cancelled and the finished print.
    RoteiroModal roteiro;

    // Cancelled: nothing is printed and nothing is said.
    int pedidos = 0;
    // The replacement stands in for the printer dialog and returns false, as if the user had
    // cancelled. The previous choice is kept to be put back, as the lambda holds a reference to a
    // local counter and must not outlive this test.
    const EscolhaImpressora anterior = definirEscolhaImpressora([&pedidos](QPrinter *, QWidget *) {
        ++pedidos;
        return false;
    });
    filho<QPushButton>(&w, "relBotaoImprimir")->click();
    definirEscolhaImpressora(anterior);
    // The printer was asked for exactly once, so the click did reach the printing step and was
    // stopped there.
    QCOMPARE(pedidos, 1);

    const QString ficheiro = pastaArtefactos() + QStringLiteral("/gestao_relatorio.pdf");
    // A file left by an earlier run would satisfy the size check below even if nothing were
    // printed.
    QFile::remove(ficheiro);
    {
        // The inner block ends the life of pdf before the file is measured.
        ImpressaoPdf pdf(ficheiro);
        filho<QPushButton>(&w, "relBotaoImprimir")->click();
        QCOMPARE(pdf.trabalhosImpressos(), 1);
    }
    QVERIFY(QFileInfo(ficheiro).size() > 0);
    QVERIFY(roteiro.classes.isEmpty());
}

void TstGestao::outraLingua()
{
    BdTeste t(lojaNova());
    QVERIFY(vendasDeMarco(t));
    GestaoWidget w(t.db());
    w.definirOperador(1);
    filho<QPushButton>(&w, "relBotaoPagamento")->click();
    definirPeriodo(w, QDate(2024, 3, 1), QDate(2024, 3, 5));
    // Kept before the language changes, so that the new header can be shown to differ from it.
    const QString cabecalhoPt = filho<QTableWidget>(&w, "relTabela")->horizontalHeaderItem(0)->text();

    // After a login in English the fixed texts follow, and the report is drawn again
    // from the data already loaded.
    QVERIFY(t.sql(QStringLiteral("DROP TABLE doc_pagamentos")));
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("en")));
    // The language is global to the process, and other tests compare with Portuguese text. The
    // guard also runs when a check fails and returns early. It is declared after t, so it runs
    // while the database still exists.
    const auto voltarAoPortugues = qScopeGuard([&t] { I18n::definirIdiomaGlobal(t.db(), QStringLiteral("pt")); });
    w.aplicarIdioma();
    auto *tabela = filho<QTableWidget>(&w, "relTabela");
    QCOMPARE(tabela->horizontalHeaderItem(0)->text(), tx("gestao.rel_col_metodo"));
    // The check above compares two texts read in the current language and would pass even if it
    // had not changed. This one proves that it did.
    QVERIFY(tabela->horizontalHeaderItem(0)->text() != cabecalhoPt);
    QCOMPARE(tabela->rowCount(), 1);
    QCOMPARE(filho<QPushButton>(&w, "navDocumentos")->text(), tx("gestao.tab_documentos"));
    QCOMPARE(filho<QPushButton>(&w, "botaoVoltarGestao")->text(), tx("gestao.voltar"));
    QCOMPARE(filho<QPushButton>(&w, "botaoSegundaVia")->text(), tx("gestao.segunda_via"));
    QCOMPARE(filho<QTableWidget>(&w, "tabelaDocumentos")->horizontalHeaderItem(6)->text(), tx("gestao.col_estado"));
    QCOMPARE(filho<QTabWidget>(&w, "abasDashboard")->tabText(0), tx("gestao.tab_dashboard"));
    // This text is composed by the dashboard and not a fixed caption, but it must follow the
    // language as well.
    QCOMPARE(filho<QLabel>(&w, "kpiComparacaoOntem")->text(), tx("gestao.sem_dados_ontem"));
}

// Builds the application object that the widgets need and runs the slots of the class. As the
// class is declared in a .cpp file, its moc output has to be included after it, on the next line,
// or the program does not link.
QTEST_MAIN(TstGestao)
#include "tst_gestao.moc"
