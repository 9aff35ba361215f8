// What the sections, printers, zones and tables tabs of the configuration page share: the
// page of a list (notice, buttons, table), the frame of their editor dialogs and its
// fields, and the current row that an edit or a delete acts on.

#include "ui/management/gestaowidget.h"

#include "ui/management/gestaoauxiliar.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// Builds one list page from its description and writes the widgets back through the pointers in
// lista, so info, novo, editar, eliminar and tabela must all point to valid members.
QWidget *GestaoWidget::criarPaginaLista(const PaginaLista &lista)
{
    // Object names are joined from two parts: a plural of "Zonas" gives "tabZonas" for the page
    // and "tabelaZonas" for its table.
    const auto nome = [](const char *prefixo, const char *sufixo) {
        return QString::fromLatin1(prefixo) + QString::fromLatin1(sufixo);
    };
    auto *pagina = new QWidget;
    pagina->setObjectName(nome("tab", lista.plural));
    QVBoxLayout *layout = gestao::layoutDePagina(pagina);

    QLabel *info = criarRotuloI18n(QString::fromLatin1(lista.chaveInfo), gestao::estiloInfoLista);
    info->setObjectName(nome("rotuloInfo", lista.plural));
    info->setWordWrap(true);
    layout->addWidget(info);
    *lista.info = info;

    // The lambda captures by reference, which holds because it is called only inside this method;
    // connect keeps its own copy of the action.
    const auto botao = [&](const char *prefixo, const char *chave, const QString &estilo, Acao acao) {
        QPushButton *b = criarBotaoI18n(QString::fromLatin1(chave), estilo);
        b->setObjectName(nome(prefixo, lista.singular));
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    *lista.novo = botao("botaoNova", lista.chaveNovo, estiloBotaoPrimario, lista.aoNovo);
    *lista.editar = botao("botaoEditar", "gestao.editar", estiloBotao, lista.aoEditar);
    *lista.eliminar = botao("botaoEliminar", "gestao.eliminar", estiloBotao, lista.aoEliminar);
    gestao::juntarBarra(layout, *lista.novo, *lista.editar, *lista.eliminar);

    // The temporary Latin-1 name lives only until this statement ends, so the pointer is valid
    // just for the call. The table starts without a parent and gets one when it joins the layout.
    QTableWidget *tabela = gestao::criarTabelaLista(
        nullptr, nome("tabela", lista.plural).toLatin1().constData(), lista.chavesColunas, lista.colunaEsticada);
    // A double click on any cell makes its row current first, then edits it.
    connect(tabela, &QTableWidget::itemDoubleClicked, this, lista.aoEditar);
    layout->addWidget(tabela, 1);
    *lista.tabela = tabela;
    return pagina;
}

// The caller keeps ownership of the dialog and adds its fields to the returned form.
QFormLayout *GestaoWidget::montarEditor(QDialog &dialogo, const char *nome, const QString &titulo)
{
    return gestao::montarDialogoEditor(dialogo, nome, titulo, 420, estiloDialogo, estiloBotao);
}

QSpinBox *GestaoWidget::criarCaixaNumero(const char *nome, int minimo, int maximo, int valor)
{
    auto *caixa = new QSpinBox;
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The range must come before the value: a new spin box accepts 0 to 99, so setting 250 first
    // would leave 99. Values outside the new range are clamped too.
    caixa->setRange(minimo, maximo);
    caixa->setValue(valor);
    return caixa;
}

int GestaoWidget::linhaAtual(QTableWidget *tabela, const QString &titulo, const QString &texto)
{
    return gestao::linhaAtual(this, tabela, titulo, texto, "caixaSelecionar");
}

// Returns true only when a row is current and the deletion is confirmed. The id is written before
// the question is asked, so it is also set after a refusal; callers must go by the result.
bool GestaoWidget::confirmarEliminacao(QTableWidget *tabela, const QString &tituloSemLinha,
    const QString &textoSemLinha, const QString &titulo, const char *chaveMensagem, int *id)
{
    const int linha = linhaAtual(tabela, tituloSemLinha, textoSemLinha);
    if (linha < 0)
        return false;
    *id = gestao::idDaLinha(tabela, linha);
    // Id and name come from the same row index, so the question names the very record whose id is
    // returned.
    return gestao::perguntarEliminar(this, titulo, chaveMensagem, gestao::nomeDaLinha(tabela, linha));
}
