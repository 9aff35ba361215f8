// The catalogue screen's frame: header, the four tabs, the refresh sequence, the
// operator's rights, the permission gate and re-translation.
#include "ui/management/tabelaswidget.h"

#include "app/databasemanager.h"
#include "app/modal.h"
#include "ui/front/rolagemvertical.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/management/gestaowidget.h"
#include "ui/tema.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cor = tema::cor;

using gestao::t;
using gestao::traduzir;

namespace {

// The editors' style sheet, shared by the four editor dialogs.
const QString ESTILO_EDITOR = QStringLiteral(
    "QDialog { background: %1; }"
    "QLabel { color: %2; background: transparent; }"
    "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: %3; border: 1px solid %4;"
    " border-radius: 6px; color: %5; padding: 7px; font-size: 14px; }"
    "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus { border-color: %6; }"
    "QCheckBox { color: %2; spacing: 8px; }"
    "QCheckBox:disabled { color: %7; }")
    .arg(cor::painel, cor::texto, cor::controlo, cor::borda, cor::textoForte, cor::destaque, cor::textoApagado);

} // namespace

// Starts with nobody logged in: definirOperador(0) runs after construirUi because it hides the tab
// and buttons that construirUi creates. The lists fill later, in showEvent.
TabelasWidget::TabelasWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    // Every list, grid and page of the program scrolls under a finger.
    rolagemToqueEmTodas();
    setObjectName(QStringLiteral("paginaTabelas"));
    gestao::rodaSoComFoco();
    construirUi();
    definirOperador(0);
}

TabelasWidget::~TabelasWidget() = default;

// `chave` is a translation key and `nome` the Qt object name. The click is left for the caller to
// connect, and the text is set once here, so aplicarIdioma has to set it again for each button
// kept in a member.
QPushButton *TabelasWidget::criarBotao(QWidget *pai, const char *nome, const char *chave, const QString &estilo)
{
    auto *botao = new QPushButton(t(chave), pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setStyleSheet(estilo);
    return botao;
}

// The stretched column is skipped because its width comes from the space left over. An index
// outside the table, such as -1, skips nothing and sizes every column.
void TabelasWidget::ajustarColunas(QTableWidget *tabela, int colunaEsticada)
{
    for (int c = 0; c < tabela->columnCount(); ++c) {
        if (c != colunaEsticada)
            tabela->resizeColumnToContents(c);
    }
}

QFormLayout *TabelasWidget::montarEditor(QDialog &dialogo, const char *nome, const QString &titulo, int larguraMinima)
{
    return gestao::montarDialogoEditor(
        dialogo, nome, titulo, larguraMinima, ESTILO_EDITOR, GestaoWidget::estiloBotao);
}

void TabelasWidget::construirUi()
{
    // A rule without a selector is inherited by the child widgets too, which is why the title
    // label below asks for a transparent background.
    setStyleSheet(QStringLiteral("background: %1;").arg(cor::pagina));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    lblTitulo = new QLabel(t("tabelas.titulo"));
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(
        QStringLiteral("color: %1; font-size: 18px; font-weight: bold; background: transparent;").arg(cor::textoForte));
    // The call receives the addresses of btnVoltar and btnAtualizar, which are null until then, so
    // the two connections must come after it.
    QWidget *cabecalho
        = gestao::criarCabecalho(this, lblTitulo, "botaoVoltarTabelas", &btnVoltar, "btnAtualizar", &btnAtualizar);
    cabecalho->setObjectName(QStringLiteral("cabecalhoTabelas"));
    // Signal to signal: the click is passed on as this widget's own voltar(), and whoever shows
    // the screen decides where to go.
    connect(btnVoltar, &QPushButton::clicked, this, &TabelasWidget::voltar);
    connect(btnAtualizar, &QPushButton::clicked, this, &TabelasWidget::atualizarTudo);
    raiz->addWidget(cabecalho);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setStyleSheet(GestaoWidget::estiloTabsEcra);
    // The order matters: aplicarIdioma renames the first three tabs by the fixed indexes 0, 1 and
    // 2. Only the users tab has its index stored.
    tabs->addTab(criarTabArtigos(), t("gestao.tab_artigos"));
    tabs->addTab(criarTabFamilias(), t("gestao.tab_familias"));
    tabs->addTab(criarTabComentarios(), t("gestao.tab_comentarios"));
    indiceTabUtilizadores = tabs->addTab(criarTabUtilizadores(), t("gestao.config_tab_utilizadores"));
    // Nobody sees the users tab until an operator with the right is set.
    tabs->setTabVisible(indiceTabUtilizadores, false);
    raiz->addWidget(tabs, 1);
}

void TabelasWidget::definirWebSync(WebSyncClient *cliente)
{
    // Only the pointer is kept and the destructor does not delete it, so the client must outlive
    // its use here. It is null until this is called.
    webSync = cliente;
}

void TabelasWidget::definirOperador(int id)
{
    // The id must be stored first, since aplicarDireitos reads it. The users list is reloaded here
    // only when the operator may manage users.
    operadorId = id;
    if (aplicarDireitos())
        atualizarUtilizadores();
}

bool TabelasWidget::aplicarDireitos()
{
    // Nobody logged in (0) gets no right: the gates fail closed.
    const bool podeGerir = db && operadorId > 0 && db->operadorPodeGerirUtilizadores(operadorId);
    if (tabs && indiceTabUtilizadores >= 0)
        tabs->setTabVisible(indiceTabUtilizadores, podeGerir);

    // A separate right from podeGerir: an operator can have one without the other. The id is
    // tested first, so the database is not asked about operator 0.
    const bool podeEditar = db && operadorId > 0
                            && db->operadorPodePermissao(operadorId, QStringLiteral("misc_editar_artigos"));
    for (QPushButton *botao : {btnNovoArtigo, btnEditarArtigo, btnEliminarArtigo, btnNovaFamilia,
                               btnEditarFamilia, btnEliminarFamilia}) {
        // Comment and user buttons are not in this list, so this right leaves them as they are.
        if (botao)
            botao->setVisible(podeEditar);
    }
    return podeGerir;
}

// Asks the database object on every call instead of relying on hidden buttons. With no database or
// operator 0 the answer is a refusal, box included.
bool TabelasWidget::verificarPermissao(const QString &chave)
{
    if (db && operadorId > 0 && db->operadorPodePermissao(operadorId, chave))
        return true;
    mostrarMensagem(this, QMessageBox::Warning, t("perm.negado_titulo"), t("perm.negado_msg"));
    return false;
}

// Calls all four refreshers whatever the rights are, the users one included while its tab is
// hidden.
void TabelasWidget::atualizarTudo()
{
    atualizarArtigos();
    atualizarFamilias();
    atualizarComentarios();
    atualizarUtilizadores();
}

void TabelasWidget::showEvent(QShowEvent *evento)
{
    // Runs on every show, not just the first, so changes made while the screen was hidden appear.
    // The rights are not worked out again here.
    QWidget::showEvent(evento);
    atualizarTudo();
    gestao::remedirSeparadores(this);
}

void TabelasWidget::aplicarIdioma()
{
    traduzir(btnVoltar, "gestao.voltar");
    traduzir(lblTitulo, "tabelas.titulo");
    traduzir(btnAtualizar, "gestao.atualizar");
    if (tabs) {
        tabs->setTabText(0, t("gestao.tab_artigos"));
        tabs->setTabText(1, t("gestao.tab_familias"));
        tabs->setTabText(2, t("gestao.tab_comentarios"));
        if (indiceTabUtilizadores >= 0)
            tabs->setTabText(indiceTabUtilizadores, t("gestao.config_tab_utilizadores"));
    }

    traduzir(btnNovoArtigo, "gestao.novo_artigo");
    traduzir(btnEditarArtigo, "gestao.editar");
    traduzir(btnEliminarArtigo, "gestao.eliminar");
    if (pesquisaArtigo)
        pesquisaArtigo->setPlaceholderText(t("gestao.pesquisar_artigo"));
    // Item 0 is the entry for all families; the family names after it are data and are not
    // translated here. An empty box has no item to rename.
    if (filtroFamilia && filtroFamilia->count() > 0)
        filtroFamilia->setItemText(0, t("gestao.filtro_familia_todas"));

    traduzir(btnNovaFamilia, "gestao.nova_familia");
    traduzir(btnEditarFamilia, "gestao.editar");
    traduzir(btnEliminarFamilia, "gestao.eliminar");

    traduzir(btnNovoComentario, "gestao.novo_comentario");
    traduzir(btnEditarComentario, "gestao.editar");
    traduzir(btnEliminarComentario, "gestao.eliminar");

    traduzir(lblInfoUtilizadores, "gestao.config_utilizadores_info");
    traduzir(btnNovoUtilizador, "gestao.novo_utilizador");
    traduzir(btnEditarUtilizador, "gestao.editar");
    traduzir(btnEliminarUtilizador, "gestao.eliminar");

    for (QTableWidget *tabela : { tabelaArtigos, tabelaFamilias, tabelaComentarios, tabelaUtilizadores })
        gestao::retraduzirCabecalhos(tabela);

    // The rights again, then the refresh: the cell texts that the refreshers translate
    // (family filter, states) follow too.
    aplicarDireitos();
    // Already reloads the users, so aplicarDireitos is called above instead of definirOperador,
    // which could load them twice.
    atualizarTudo();
}
