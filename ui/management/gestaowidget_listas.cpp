// What the sections, printers, zones and tables tabs of the configuration page share: the
// page of a list (notice, buttons, table), the frame of their editor dialogs and its
// fields, and the current row that an edit or a delete acts on.

#include "ui/management/gestaowidget.h"

#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using gestao::t;

const char *const propriedadeColunas = "i18nKeysColunas";

} // namespace

QWidget *GestaoWidget::criarPaginaLista(const PaginaLista &lista)
{
    const auto nome = [](const char *prefixo, const char *sufixo) {
        return QString::fromLatin1(prefixo) + QString::fromLatin1(sufixo);
    };
    auto *pagina = new QWidget;
    pagina->setObjectName(nome("tab", lista.plural));
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);

    QLabel *info = criarRotuloI18n(
        QString::fromLatin1(lista.chaveInfo), QStringLiteral("color:#9ca3af;font-size:12px;background:transparent;"));
    info->setObjectName(nome("rotuloInfo", lista.plural));
    info->setWordWrap(true);
    layout->addWidget(info);
    *lista.info = info;

    const auto botao = [&](const char *prefixo, const char *chave, const QString &estilo, Acao acao) {
        auto *b = new QPushButton(t(chave));
        b->setObjectName(nome(prefixo, lista.singular));
        b->setStyleSheet(estilo);
        b->setProperty("i18nKey", QString::fromLatin1(chave));
        botoesI18n.append(b);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    auto *linhaBotoes = new QHBoxLayout;
    *lista.novo = botao("botaoNova", lista.chaveNovo, estiloBotaoPrimario, lista.aoNovo);
    *lista.editar = botao("botaoEditar", "gestao.editar", estiloBotao, lista.aoEditar);
    *lista.eliminar = botao("botaoEliminar", "gestao.eliminar", estiloBotao, lista.aoEliminar);
    linhaBotoes->addWidget(*lista.novo);
    linhaBotoes->addStretch(1);
    linhaBotoes->addWidget(*lista.editar);
    linhaBotoes->addWidget(*lista.eliminar);
    layout->addLayout(linhaBotoes);

    auto *tabela = new QTableWidget(0, int(lista.chavesColunas.size()));
    tabela->setObjectName(nome("tabela", lista.plural));
    tabela->setProperty(propriedadeColunas, lista.chavesColunas);
    traduzirCabecalhosLista(tabela);
    tabela->setStyleSheet(estiloTabela);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->verticalHeader()->hide();
    // A double click on any cell makes its row current first, then edits it.
    connect(tabela, &QTableWidget::itemDoubleClicked, this, lista.aoEditar);
    layout->addWidget(tabela, 1);
    *lista.tabela = tabela;
    return pagina;
}

void GestaoWidget::traduzirCabecalhosLista(QTableWidget *tabela)
{
    if (!tabela)
        return;
    QStringList textos;
    const QStringList chaves = tabela->property(propriedadeColunas).toStringList();
    for (const QString &chave : chaves)
        textos << (chave.isEmpty() ? QString() : I18n::t(chave));
    tabela->setHorizontalHeaderLabels(textos);
}

QFormLayout *GestaoWidget::montarEditor(QDialog &dialogo, const QString &titulo, const char *nome)
{
    return gestao::montarDialogoEditor(dialogo, nome, titulo, 420, estiloDialogo, estiloBotao);
}

QLineEdit *GestaoWidget::criarCampoNome(QDialog &dialogo, const QString &nome)
{
    auto *campo = new QLineEdit(nome);
    campo->setObjectName(QStringLiteral("campoNome"));
    instalarTecladoAlfa(campo, t("gestao.campo_nome"), &dialogo, 60);
    return campo;
}

QSpinBox *GestaoWidget::criarCaixaNumero(const char *nome, int minimo, int maximo, int valor)
{
    auto *caixa = new QSpinBox;
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setButtonSymbols(QAbstractSpinBox::NoButtons);
    caixa->setRange(minimo, maximo);
    caixa->setValue(valor);
    return caixa;
}

int GestaoWidget::linhaAtual(QTableWidget *tabela, const QString &titulo, const QString &texto)
{
    if (!tabela)
        return -1;
    const int linha = tabela->currentRow();
    if (linha < 0)
        mostrarMensagem(this, QMessageBox::Information, titulo, texto, "caixaSelecionar");
    return linha;
}

bool GestaoWidget::confirmarEliminacao(QTableWidget *tabela, const QString &tituloSemLinha,
    const QString &textoSemLinha, const QString &titulo, const char *chaveMensagem, int *id)
{
    const int linha = linhaAtual(tabela, tituloSemLinha, textoSemLinha);
    if (linha < 0)
        return false;
    *id = gestao::idDaLinha(tabela, linha);
    return I18n::perguntarSimNao(
        this, titulo, t(chaveMensagem, { { QStringLiteral("nome"), gestao::nomeDaLinha(tabela, linha) } }));
}
