// The console's frame: header, dashboard tab, the hidden page stack, the bottom bar with
// its permission gates, the operator-dependent controls and the full refresh.

#include "ui/management/gestaowidget.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "sync/websyncclient.h"
#include "ui/front/rolagemvertical.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cor = tema::cor;
namespace medida = tema::medida;

namespace {

using gestao::t;

// Page indexes of the stack.
enum PaginaGestao { PaginaDocumentos = 0, PaginaSincronismo = 1, PaginaConfiguracoes = 2, PaginaRelatorios = 3 };

const char *const PERM_TABELAS = "tabelas";
const char *const PERM_CONFIGURACOES = "configuracoes";
const char *const PERM_DASHBOARD = "dashboard";

// A super-user control: enabled only for a super user, otherwise it says why not.
void aplicarSuperUser(QWidget *controlo, bool super)
{
    if (!controlo)
        return;
    controlo->setEnabled(super);
    controlo->setToolTip(super ? QString() : t("gestao.config_util_super_admin_aviso"));
}

// A bottom-bar button. The checked one is drawn in bold, so its width is that of its
// text in bold: the text stays inside whichever button is checked, in every language.
class BotaoNav : public QPushButton
{
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override { return alargar(QPushButton::sizeHint()); }
    QSize minimumSizeHint() const override { return alargar(QPushButton::minimumSizeHint()); }

private:
    QSize alargar(QSize tamanho) const
    {
        QFont negrito = font();
        negrito.setBold(true);
        const int extra
            = QFontMetrics(negrito).horizontalAdvance(text()) - QFontMetrics(font()).horizontalAdvance(text());
        if (extra > 0)
            tamanho.rwidth() += extra;
        return tamanho;
    }
};

} // namespace

GestaoWidget::GestaoWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    // Every list, grid and page of the program scrolls under a finger.
    rolagemToqueEmTodas();
    setObjectName(QStringLiteral("paginaGestao"));
    gestao::rodaSoComFoco();
    construirUi();
    definirOperador(0);
}

void GestaoWidget::construirUi()
{
    setStyleSheet(QStringLiteral("background: %1;").arg(cor::pagina));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header.
    btnTitulo = new QPushButton(t("gestao.titulo"));
    btnTitulo->setObjectName(QStringLiteral("botaoTituloGestao"));
    btnTitulo->setCursor(Qt::PointingHandCursor);
    // Drawn as the header's title, without a frame of its own.
    btnTitulo->setFlat(true);
    btnTitulo->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; font-size: 18px; font-weight: bold; background: transparent; border: none; "
        "padding: 0; text-align: left; }"
        "QPushButton:hover { color: %2; }")
                                 .arg(cor::textoForte, cor::destaque));
    layout->addWidget(gestao::criarCabecalho(
        this, btnTitulo, "botaoVoltarGestao", &btnVoltar, "botaoAtualizarGestao", &btnAtualizar));
    connect(btnVoltar, &QPushButton::clicked, this, &GestaoWidget::voltar);
    connect(btnTitulo, &QPushButton::clicked, this, &GestaoWidget::mostrarDashboard);
    // A refresh reads the settings back from the store: edits not yet saved are lost only
    // once the manager agrees.
    connect(btnAtualizar, &QPushButton::clicked, this, [this] {
        if (configGeralPorGuardar()
            && !I18n::perguntarSimNao(
                this, t("gestao.config_tab_geral"), t("gestao.config_descartar_pergunta"), false))
            return;
        atualizarTudo();
    });

    // The dashboard view: one tab.
    abasDashboard = new QTabWidget(this);
    abasDashboard->setObjectName(QStringLiteral("abasDashboard"));
    abasDashboard->setStyleSheet(estiloTabsEcra);
    abasDashboard->addTab(criarPaginaDashboard(), t("gestao.tab_dashboard"));
    layout->addWidget(abasDashboard, 1);

    // The pages view, hidden until a bottom-bar button opens a page.
    paginas = new QStackedWidget(this);
    paginas->setObjectName(QStringLiteral("paginasGestao"));
    paginas->addWidget(criarPaginaDocumentos());
    paginas->addWidget(criarPaginaSincronismo());
    paginas->addWidget(criarPaginaConfiguracoes());
    paginas->addWidget(criarPaginaRelatorios());
    paginas->hide();
    layout->addWidget(paginas, 1);

    // Bottom bar.
    auto *barra = new QWidget(this);
    barra->setFixedHeight(medida::alturaBarra);
    barra->setStyleSheet(tema::estiloBarraNav());
    auto *linhaBarra = new QHBoxLayout(barra);
    linhaBarra->setContentsMargins(8, 6, 8, 6);
    linhaBarra->setSpacing(6);

    navDocumentos = criarBotaoNav(t("gestao.tab_documentos"));
    navDocumentos->setObjectName(QStringLiteral("navDocumentos"));
    navTabelas = criarBotaoNav(t("nav.tabelas"));
    navTabelas->setObjectName(QStringLiteral("navTabelas"));
    navTabelas->setCheckable(false);
    navRelatorios = criarBotaoNav(t("gestao.tab_relatorios"));
    navRelatorios->setObjectName(QStringLiteral("navRelatorios"));
    navSincronismo = criarBotaoNav(t("gestao.tab_sincronismo"));
    navSincronismo->setObjectName(QStringLiteral("navSincronismo"));
    navConfiguracoes = criarBotaoNav(t("gestao.tab_configuracoes"));
    navConfiguracoes->setObjectName(QStringLiteral("navConfiguracoes"));
    for (QPushButton *b : { navDocumentos, navTabelas, navRelatorios, navSincronismo, navConfiguracoes })
        linhaBarra->addWidget(b);
    linhaBarra->addStretch(1);
    layout->addWidget(barra);

    connect(navDocumentos, &QPushButton::clicked, this, [this] { mostrarPagina(PaginaDocumentos); });
    connect(navSincronismo, &QPushButton::clicked, this, [this] { mostrarPagina(PaginaSincronismo); });
    connect(navRelatorios, &QPushButton::clicked, this, [this] {
        mostrarPagina(PaginaRelatorios);
        carregarRelatorio();
    });
    connect(navConfiguracoes, &QPushButton::clicked, this, [this] {
        if (verificarPermissao(QString::fromLatin1(PERM_CONFIGURACOES))) {
            mostrarPagina(PaginaConfiguracoes);
            return;
        }
        // The press toggled the button; the view has not changed, nor may its marks.
        marcarBotaoNav(paginas->isHidden() ? 0 : paginas->currentIndex() + 1);
    });
    connect(navTabelas, &QPushButton::clicked, this, [this] {
        if (verificarPermissao(QString::fromLatin1(PERM_TABELAS)))
            emit irTabelas();
    });

    // The console opens on the dashboard with no page button marked.
    marcarBotaoNav(0);
}

QPushButton *GestaoWidget::criarBotaoNav(const QString &texto)
{
    auto *botao = new BotaoNav(texto);
    botao->setFixedHeight(medida::alturaBotaoNav);
    botao->setCheckable(true);
    botao->setStyleSheet(tema::estiloBotaoNav(cor::controlo)
        + QStringLiteral("QPushButton:checked { background: %1; border: 1px solid %2; color: %3; font-weight: bold; }")
              .arg(cor::destaqueSelecionado, cor::destaque, cor::textoForte));
    return botao;
}

void GestaoWidget::marcarBotaoNav(int indice)
{
    navDocumentos->setChecked(indice == 1);
    navSincronismo->setChecked(indice == 2);
    navConfiguracoes->setChecked(indice == 3);
    navRelatorios->setChecked(indice == 4);
}

void GestaoWidget::mostrarPagina(int indice)
{
    abasDashboard->hide();
    paginas->setCurrentIndex(indice);
    paginas->show();
    marcarBotaoNav(indice + 1);
    if (indice == PaginaSincronismo && syncDadosPorLer)
        lerDadosSincronismo();
}

void GestaoWidget::mostrarDashboard()
{
    // Without the dashboard right the title button leads to the documents, silently.
    if (db && !db->operadorPodePermissao(operadorId, QString::fromLatin1(PERM_DASHBOARD))) {
        mostrarPagina(PaginaDocumentos);
        return;
    }
    paginas->hide();
    abasDashboard->show();
    marcarBotaoNav(0);
}

bool GestaoWidget::verificarPermissao(const QString &chave)
{
    if (!db || db->operadorPodePermissao(operadorId, chave))
        return true;
    mostrarMensagem(
        this, QMessageBox::Warning, t("perm.negado_titulo"), t("perm.negado_msg"), "avisoSemPermissao");
    return false;
}

void GestaoWidget::definirWebSync(WebSyncClient *cliente)
{
    if (webSync)
        disconnect(webSync, nullptr, this, nullptr);
    webSync = cliente;
    if (webSync)
        connect(webSync, &WebSyncClient::sincronizacaoConcluida, this, &GestaoWidget::onSyncConcluida);
    atualizarSincronismo();
}

void GestaoWidget::definirOperador(int id)
{
    operadorId = id;
    const bool super = db && db->operadorEhSuperUser(operadorId);

    if (botaoReporBackup) {
        aplicarSuperUser(botaoReporBackup, super);
        botaoReporBackup->setText(
            super ? t("gestao.config_util_repor_botao") : t("gestao.config_util_repor_bloqueado"));
    }

    const bool bloqueado = db && db->configBool(QStringLiteral("sync_bloqueado"), false);
    const QString motivo
        = db ? db->configStr(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("backup")) : QString();
    if (syncAvisoBloqueado) {
        syncAvisoBloqueado->setText(motivo == QLatin1String("numeracao") ? t("gestao.sync_bloqueado_aviso_numeracao")
                                                                         : t("gestao.sync_bloqueado_aviso"));
        syncAvisoBloqueado->setVisible(bloqueado);
    }
    if (syncBotaoDesbloquear) {
        syncBotaoDesbloquear->setVisible(bloqueado);
        syncBotaoDesbloquear->setEnabled(bloqueado && super);
        syncBotaoDesbloquear->setToolTip(super ? QString() : t("gestao.config_util_super_admin_aviso"));
    }
    aplicarSuperUser(botaoNovaSerie, super);
    if (botaoNovaSerie && novaSerieEmCurso)
        botaoNovaSerie->setEnabled(false);
    aplicarSuperUser(botaoResetLoja, super);

    const bool podeTabelas = !db || db->operadorPodePermissao(operadorId, QString::fromLatin1(PERM_TABELAS));
    const bool podeConfiguracoes
        = !db || db->operadorPodePermissao(operadorId, QString::fromLatin1(PERM_CONFIGURACOES));
    const bool podeDashboard = !db || db->operadorPodePermissao(operadorId, QString::fromLatin1(PERM_DASHBOARD));
    navTabelas->setVisible(podeTabelas);
    navConfiguracoes->setVisible(podeConfiguracoes);

    // Only while the console is on screen: a hidden console is put right by the refresh
    // that runs when it is shown again.
    if (!podeConfiguracoes && paginas->isVisible() && paginas->currentIndex() == PaginaConfiguracoes) {
        paginas->setCurrentIndex(PaginaDocumentos);
        marcarBotaoNav(1);
    }
    if (!podeDashboard && abasDashboard->isVisible())
        mostrarPagina(PaginaDocumentos);
}

void GestaoWidget::atualizarTudo()
{
    atualizarDashboard();
    atualizarDocumentos();
    atualizarSincronismo();
    atualizarConfigGeral();
    atualizarConfigLoja();
    atualizarSeccoes();
    atualizarImpressoras();
    atualizarZonas();
    atualizarMesas();
}

void GestaoWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    atualizarTudo();
    gestao::remedirSeparadores(this);
    // The report on screen when the console is left shows today's figures on the way back.
    if (!paginas->isHidden() && paginas->currentIndex() == PaginaRelatorios)
        carregarRelatorio();
}
