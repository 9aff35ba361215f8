// The catalogue screen's frame: header, the four tabs, the refresh sequence, the
// operator's rights, the permission gate and re-translation.
#include "ui/management/tabelaswidget.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/management/gestaowidget.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using gestao::t;

namespace {

void traduzirTexto(QPushButton *botao, const char *chave)
{
    if (botao)
        botao->setText(t(chave));
}

// The editors' style sheet, shared by the four editor dialogs.
const char *const ESTILO_EDITOR =
    "QDialog { background: #111827; }"
    "QLabel { color: #d1d5db; background: transparent; }"
    "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: #1f2937; border: 1px solid #374151;"
    " border-radius: 6px; color: #f3f4f6; padding: 7px; font-size: 14px; }"
    "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus { border-color: #f59e0b; }"
    "QCheckBox { color: #d1d5db; spacing: 8px; }"
    // Without a border of its own an unticked box does not show on the dark dialog.
    "QCheckBox::indicator { width: 16px; height: 16px; border: 1px solid #6b7280; border-radius: 3px;"
    " background: #1f2937; }"
    "QCheckBox::indicator:checked { background: #f59e0b; border-color: #f59e0b; }"
    "QCheckBox::indicator:disabled { border-color: #374151; background: #111827; }"
    "QCheckBox::indicator:checked:disabled { background: #78350f; border-color: #78350f; }"
    "QCheckBox:disabled { color: #6b7280; }";

} // namespace

TabelasWidget::TabelasWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    setObjectName(QStringLiteral("paginaTabelas"));
    operadorId = 0;
    indiceTabUtilizadores = -1;
    construirUi();
    definirOperador(0);
}

TabelasWidget::~TabelasWidget() = default;

const QString &TabelasWidget::estiloTabela()
{
    static const QString estilo = QStringLiteral(
        "QTableWidget { background: #111827; color: #d1d5db; gridline-color: #1f2937;"
        " border: 1px solid #1f2937; border-radius: 8px; font-size: 13px; outline: 0; }"
        "QHeaderView::section { background: #1f2937; color: #9ca3af; padding: 8px; border: none;"
        " border-bottom: 1px solid #374151; font-weight: bold; }"
        "QTableWidget::item { padding: 6px; }"
        "QTableWidget::item:selected { background: #1e3a5f; color: #ffffff; }"
        "QTableWidget::item:focus { border: none; outline: none; }");
    return estilo;
}

// The catalogue's buttons look exactly like the management console's: one text serves both.
const QString &TabelasWidget::estiloBotao()
{
    return GestaoWidget::estiloBotao;
}

const QString &TabelasWidget::estiloBotaoPrimario()
{
    return GestaoWidget::estiloBotaoPrimario;
}

const QStringList &TabelasWidget::colunasArtigos()
{
    static const QStringList chaves = {
        QStringLiteral("gestao.col_codigo"), QStringLiteral("gestao.col_designacao"),
        QStringLiteral("gestao.col_familia"), QStringLiteral("gestao.col_preco"),
        QStringLiteral("gestao.col_iva"), QStringLiteral("gestao.col_estado"),
    };
    return chaves;
}

const QStringList &TabelasWidget::colunasFamilias()
{
    static const QStringList chaves = {
        QStringLiteral("gestao.col_nome"), QStringLiteral("gestao.col_cor"),
        QStringLiteral("gestao.col_ativos"), QStringLiteral("gestao.col_total"),
    };
    return chaves;
}

const QStringList &TabelasWidget::colunasComentarios()
{
    static const QStringList chaves = {QStringLiteral("gestao.col_descricao")};
    return chaves;
}

const QStringList &TabelasWidget::colunasUtilizadores()
{
    static const QStringList chaves = {
        QStringLiteral("gestao.col_nome"), QStringLiteral("gestao.col_email"),
        QStringLiteral("gestao.col_pin"), QStringLiteral("gestao.col_papel"),
        QStringLiteral("gestao.col_gestor"), QStringLiteral("gestao.col_super_user"),
        QStringLiteral("gestao.col_estado"),
    };
    return chaves;
}

void TabelasWidget::traduzirCabecalhos(QTableWidget *tabela, const QStringList &chaves)
{
    if (!tabela)
        return;
    QStringList textos;
    textos.reserve(chaves.size());
    for (const QString &chave : chaves)
        textos << I18n::t(chave);
    tabela->setHorizontalHeaderLabels(textos);
}

QVBoxLayout *TabelasWidget::layoutDePagina(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    return layout;
}

QPushButton *TabelasWidget::criarBotao(QWidget *pai, const char *nome, const char *chave, const QString &estilo)
{
    auto *botao = new QPushButton(t(chave), pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setStyleSheet(estilo);
    return botao;
}

QTableWidget *TabelasWidget::criarTabela(QWidget *pai, const char *nome, const QStringList &colunas, int colunaEsticada)
{
    auto *tabela = new QTableWidget(0, colunas.size(), pai);
    tabela->setObjectName(QLatin1String(nome));
    traduzirCabecalhos(tabela, colunas);
    tabela->setStyleSheet(estiloTabela());
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->verticalHeader()->setVisible(false);
    tabela->horizontalHeader()->setSectionResizeMode(colunaEsticada, QHeaderView::Stretch);
    return tabela;
}

void TabelasWidget::ajustarColunas(QTableWidget *tabela, int colunaEsticada)
{
    for (int c = 0; c < tabela->columnCount(); ++c) {
        if (c != colunaEsticada)
            tabela->resizeColumnToContents(c);
    }
}

void TabelasWidget::juntarBarra(QVBoxLayout *layout, QPushButton *novo, QPushButton *editar, QPushButton *eliminar)
{
    auto *barra = new QHBoxLayout;
    barra->addWidget(novo);
    barra->addStretch(1);
    barra->addWidget(editar);
    barra->addWidget(eliminar);
    layout->addLayout(barra);
}

QFormLayout *TabelasWidget::montarEditor(QDialog &dialogo, const char *nome, const QString &titulo, int larguraMinima)
{
    return gestao::montarDialogoEditor(dialogo, nome, titulo, larguraMinima, QLatin1String(ESTILO_EDITOR), estiloBotao());
}

void TabelasWidget::construirUi()
{
    setStyleSheet(QStringLiteral("background: #0d1117;"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto *cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("cabecalhoTabelas"));
    cabecalho->setFixedHeight(56);
    cabecalho->setStyleSheet(QStringLiteral("background: #0d1117; border-bottom: 1px solid #1f2937;"));
    auto *linhaCabecalho = new QHBoxLayout(cabecalho);
    linhaCabecalho->setContentsMargins(16, 0, 16, 0);

    btnVoltar = new QPushButton(t("gestao.voltar"), cabecalho);
    btnVoltar->setObjectName(QStringLiteral("botaoVoltarTabelas"));
    btnVoltar->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: 1px solid #374151; border-radius: 20px; color: #f59e0b;"
        " font-size: 13px; font-weight: bold; padding: 6px 16px; min-height: 0; }"
        "QPushButton:hover { background: #1f2937; }"));
    connect(btnVoltar, &QPushButton::clicked, this, &TabelasWidget::voltar);
    linhaCabecalho->addWidget(btnVoltar);
    linhaCabecalho->addSpacing(12);

    lblTitulo = new QLabel(t("tabelas.titulo"), cabecalho);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("color: #f3f4f6; font-size: 18px; font-weight: bold; background: transparent;"));
    linhaCabecalho->addWidget(lblTitulo);
    linhaCabecalho->addStretch(1);

    btnAtualizar = new QPushButton(t("gestao.atualizar"), cabecalho);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setStyleSheet(estiloBotao());
    connect(btnAtualizar, &QPushButton::clicked, this, &TabelasWidget::atualizarTudo);
    linhaCabecalho->addWidget(btnAtualizar);
    raiz->addWidget(cabecalho);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setStyleSheet(QStringLiteral(
        "QTabWidget::pane { border: none; background: #0d1117; }"
        "QTabBar::tab { background: transparent; color: #9ca3af; padding: 12px 22px; font-size: 14px;"
        " border: none; border-bottom: 2px solid transparent; }"
        "QTabBar::tab:selected { color: #f59e0b; border-bottom: 2px solid #f59e0b; font-weight: bold; }"
        "QTabBar::tab:hover { color: #d1d5db; }"));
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
    webSync = cliente;
}

void TabelasWidget::definirOperador(int id)
{
    operadorId = id;
    // Nobody logged in (0) gets no right: the gates fail closed.
    const bool podeGerir = db && operadorId > 0 && db->operadorPodeGerirUtilizadores(operadorId);
    if (tabs && indiceTabUtilizadores >= 0)
        tabs->setTabVisible(indiceTabUtilizadores, podeGerir);
    if (podeGerir)
        atualizarUtilizadores();

    const bool podeEditar = db && operadorId > 0
                            && db->operadorPodePermissao(operadorId, QStringLiteral("misc_editar_artigos"));
    for (QPushButton *botao : {btnNovoArtigo, btnEditarArtigo, btnEliminarArtigo, btnNovaFamilia,
                               btnEditarFamilia, btnEliminarFamilia}) {
        if (botao)
            botao->setVisible(podeEditar);
    }
}

bool TabelasWidget::verificarPermissao(const QString &chave)
{
    if (db && operadorId > 0 && db->operadorPodePermissao(operadorId, chave))
        return true;
    mostrarMensagem(this, QMessageBox::Warning, t("perm.negado_titulo"), t("perm.negado_msg"));
    return false;
}

int TabelasWidget::linhaSelecionada(QTableWidget *tabela, const QString &titulo, const QString &texto)
{
    const int linha = tabela ? tabela->currentRow() : -1;
    if (linha < 0)
        mostrarMensagem(this, QMessageBox::Information, titulo, texto);
    return linha;
}

void TabelasWidget::atualizarTudo()
{
    atualizarArtigos();
    atualizarFamilias();
    atualizarComentarios();
    atualizarUtilizadores();
}

void TabelasWidget::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    atualizarTudo();
}

void TabelasWidget::aplicarIdioma()
{
    traduzirTexto(btnVoltar, "gestao.voltar");
    if (lblTitulo)
        lblTitulo->setText(t("tabelas.titulo"));
    traduzirTexto(btnAtualizar, "gestao.atualizar");
    if (tabs) {
        tabs->setTabText(0, t("gestao.tab_artigos"));
        tabs->setTabText(1, t("gestao.tab_familias"));
        tabs->setTabText(2, t("gestao.tab_comentarios"));
        if (indiceTabUtilizadores >= 0)
            tabs->setTabText(indiceTabUtilizadores, t("gestao.config_tab_utilizadores"));
    }

    traduzirTexto(btnNovoArtigo, "gestao.novo_artigo");
    traduzirTexto(btnEditarArtigo, "gestao.editar");
    traduzirTexto(btnEliminarArtigo, "gestao.eliminar");
    if (pesquisaArtigo)
        pesquisaArtigo->setPlaceholderText(t("gestao.pesquisar_artigo"));
    if (filtroFamilia && filtroFamilia->count() > 0)
        filtroFamilia->setItemText(0, t("gestao.filtro_familia_todas"));
    traduzirCabecalhos(tabelaArtigos, colunasArtigos());

    traduzirTexto(btnNovaFamilia, "gestao.nova_familia");
    traduzirTexto(btnEditarFamilia, "gestao.editar");
    traduzirTexto(btnEliminarFamilia, "gestao.eliminar");
    traduzirCabecalhos(tabelaFamilias, colunasFamilias());

    traduzirTexto(btnNovoComentario, "gestao.novo_comentario");
    traduzirTexto(btnEditarComentario, "gestao.editar");
    traduzirTexto(btnEliminarComentario, "gestao.eliminar");
    traduzirCabecalhos(tabelaComentarios, colunasComentarios());

    if (lblInfoUtilizadores)
        lblInfoUtilizadores->setText(t("gestao.config_utilizadores_info"));
    traduzirTexto(btnNovoUtilizador, "gestao.novo_utilizador");
    traduzirTexto(btnEditarUtilizador, "gestao.editar");
    traduzirTexto(btnEliminarUtilizador, "gestao.eliminar");
    traduzirCabecalhos(tabelaUtilizadores, colunasUtilizadores());

    // The cell texts that the refreshers translate (family filter, states) follow too.
    definirOperador(operadorId);
    atualizarTudo();
}
