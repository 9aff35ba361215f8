// What the sections, printers, zones and tables tabs of the configuration page share: the
// page of a list (notice, buttons, table), the frame of their editor dialogs and its
// fields, and the current row that an edit or a delete acts on.

#include "ui/management/gestaowidget.h"

#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using gestao::t;

const char *const propriedadeColunas = "i18nKeysColunas";

} // namespace

GestaoWidget::PaginaLista GestaoWidget::criarPaginaLista(const char *nome, const char *chaveInfo, const char *chaveNovo,
    const QStringList &chavesColunas, Acao aoNovo, Acao aoEditar, Acao aoEliminar)
{
    PaginaLista p;
    p.pagina = new QWidget;
    p.pagina->setObjectName(QString::fromLatin1(nome));
    auto *layout = new QVBoxLayout(p.pagina);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);

    p.info = criarRotuloI18n(
        QString::fromLatin1(chaveInfo), QStringLiteral("color:#9ca3af;font-size:12px;background:transparent;"));
    p.info->setWordWrap(true);
    layout->addWidget(p.info);

    const auto botao = [this](const char *chave, const QString &estilo, Acao acao) {
        auto *b = new QPushButton(t(chave));
        b->setStyleSheet(estilo);
        b->setProperty("i18nKey", QString::fromLatin1(chave));
        botoesI18n.append(b);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    auto *linhaBotoes = new QHBoxLayout;
    p.novo = botao(chaveNovo, estiloBotaoPrimario, aoNovo);
    p.editar = botao("gestao.editar", estiloBotao, aoEditar);
    p.eliminar = botao("gestao.eliminar", estiloBotao, aoEliminar);
    linhaBotoes->addWidget(p.novo);
    linhaBotoes->addStretch(1);
    linhaBotoes->addWidget(p.editar);
    linhaBotoes->addWidget(p.eliminar);
    layout->addLayout(linhaBotoes);

    p.tabela = new QTableWidget(0, int(chavesColunas.size()));
    p.tabela->setProperty(propriedadeColunas, chavesColunas);
    traduzirCabecalhosLista(p.tabela);
    p.tabela->setStyleSheet(estiloTabela);
    p.tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    p.tabela->verticalHeader()->hide();
    // A double click on any cell makes its row current first, then edits it.
    connect(p.tabela, &QTableWidget::itemDoubleClicked, this, aoEditar);
    layout->addWidget(p.tabela, 1);
    return p;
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
    dialogo.setObjectName(QString::fromLatin1(nome));
    dialogo.setWindowTitle(titulo);
    dialogo.setMinimumWidth(420);
    dialogo.setStyleSheet(estiloDialogo);

    auto *exterior = new QVBoxLayout(&dialogo);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->setSpacing(0);
    auto *rolagem = new QScrollArea(&dialogo);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *conteudo = new QWidget;
    auto *formulario = new QFormLayout(conteudo);
    formulario->setSpacing(12);
    formulario->setContentsMargins(20, 20, 20, 16);
    rolagem->setWidget(conteudo);
    exterior->addWidget(rolagem, 1);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialogo);
    botoes->setObjectName(QStringLiteral("botoesDialogo"));
    botoes->button(QDialogButtonBox::Save)->setText(t("comum.guardar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(t("comum.cancelar"));
    botoes->setStyleSheet(estiloBotao);
    botoes->setContentsMargins(20, 8, 20, 16);
    connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    exterior->addWidget(botoes);
    return formulario;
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
        gestao::mostrarMensagem(this, QMessageBox::Information, titulo, texto, "caixaSelecionar");
    return linha;
}
