// The console's issued documents: the documents of one day, the lines of one of them,
// and a numbered second copy of its receipt.

#include "ui/management/gestaowidget.h"

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/modal.h"
#include "printing/receiptdialog.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace cor = tema::cor;

namespace {

using gestao::t;

// The first cell of the current row, which keeps the document's id; null without one.
QTableWidgetItem *documentoAtual(QTableWidget *tabela)
{
    // currentRow is -1 while no cell is current, as in an empty table, and item returns null for a
    // cell that was never set, so callers need only the one null test.
    const int linha = tabela->currentRow();
    return linha >= 0 ? tabela->item(linha, 0) : nullptr;
}

// The item belongs to nobody until setItem hands it to a table, so each result must go straight
// into a cell.
QTableWidgetItem *itemValor(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// Builds the page and keeps its widgets in members that atualizarDocumentos, the two document
// actions and aplicarIdioma use later. No query runs here: the date is set before its signal is
// connected, so the list stays empty until a refresh is called or the date changes.
QWidget *GestaoWidget::criarPaginaDocumentos()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaDocumentos"));
    QVBoxLayout *layout = gestao::layoutDePagina(pagina);

    auto *linha = new QHBoxLayout;
    lblDataDocumentos = new QLabel(t("gestao.data_label"), pagina);
    lblDataDocumentos->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; font-size: 13px;").arg(cor::texto));
    // Read once so that the field and the highlighted day agree even if midnight passes while the
    // page is built.
    const QDate hoje = QDate::currentDate();
    dataDocumentos = gestao::criarCampoData(hoje, "dataDocumentos", pagina);
    QTextCharFormat destaqueHoje;
    destaqueHoje.setBackground(QColor(cor::destaque));
    destaqueHoje.setForeground(QColor(cor::textoSobreDestaque));
    destaqueHoje.setFontWeight(QFont::Bold);
    // QDateEdit hands out a calendar widget only when its calendar popup is enabled, so this line
    // relies on criarCampoData returning a field with the popup on.
    dataDocumentos->calendarWidget()->setDateTextFormat(hoje, destaqueHoje);

    btnVerDetalhe = new QPushButton(t("gestao.ver_detalhe"), pagina);
    btnVerDetalhe->setObjectName(QStringLiteral("botaoVerDetalhe"));
    btnVerDetalhe->setStyleSheet(estiloBotao);
    btnSegundaVia = new QPushButton(t("gestao.segunda_via"), pagina);
    btnSegundaVia->setObjectName(QStringLiteral("botaoSegundaVia"));
    btnSegundaVia->setStyleSheet(estiloBotao);
    linha->addWidget(lblDataDocumentos);
    linha->addWidget(dataDocumentos);
    linha->addStretch(1);
    linha->addWidget(btnVerDetalhe);
    linha->addWidget(btnSegundaVia);
    layout->addLayout(linha);

    // These are translation keys rather than texts. Their order fixes the column indexes 0 to 6
    // that atualizarDocumentos fills, so a column added or moved here must be changed there too.
    // The closing 2 picks the client column as the one that stretches.
    tabelaDocumentos = gestao::criarTabelaLista(pagina, "tabelaDocumentos",
        { QStringLiteral("gestao.col_documento"), QStringLiteral("gestao.col_hora"),
            QStringLiteral("gestao.col_cliente"), QStringLiteral("gestao.col_nif"),
            QStringLiteral("gestao.col_pagamento"), QStringLiteral("gestao.col_total_maiusc"),
            QStringLiteral("gestao.col_estado") },
        2);
    layout->addWidget(tabelaDocumentos, 1);

    connect(dataDocumentos, &QDateEdit::dateChanged, this, [this] { atualizarDocumentos(); });
    connect(tabelaDocumentos, &QTableWidget::itemDoubleClicked, this, [this] { verDetalheDocumento(); });
    connect(btnVerDetalhe, &QPushButton::clicked, this, &GestaoWidget::verDetalheDocumento);
    connect(btnSegundaVia, &QPushButton::clicked, this, &GestaoWidget::reimprimirSegundaVia);
    return pagina;
}

// Runs the query for the chosen day again and rewrites every row. It may be called before the page
// is built, hence the test on the table; dataDocumentos needs no test of its own because it is
// created before the table.
void GestaoWidget::atualizarDocumentos()
{
    if (!tabelaDocumentos || !db)
        return;
    // The day goes to the database as ISO text with zero padding, so 5 March 2025 is sent as
    // 2025-03-05.
    const QList<DocumentoResumo> docs
        = db->gestaoDocumentos(dataDocumentos->date().toString(QStringLiteral("yyyy-MM-dd")));
    // Going from 8 documents to 3 deletes the last five rows with their cells, and setItem then
    // replaces the cells that remain. A day without documents leaves no rows, so the actions below
    // find no selection.
    tabelaDocumentos->setRowCount(int(docs.size()));
    for (int i = 0; i < docs.size(); ++i) {
        const DocumentoResumo &d = docs.at(i);
        // Type FT, series A and number 12 show as "FT A/12". The database id travels in this cell
        // under Qt::UserRole, and both document actions read it back from column 0.
        tabelaDocumentos->setItem(
            i, 0, gestao::celulaComId(QStringLiteral("%1 %2/%3").arg(d.doc_type, d.doc_serie).arg(d.numero), d.id));
        tabelaDocumentos->setItem(i, 1, new QTableWidgetItem(d.h_doc));
        tabelaDocumentos->setItem(i, 2, new QTableWidgetItem(d.nome_cf));
        tabelaDocumentos->setItem(i, 3, new QTableWidgetItem(d.contribuinte));
        tabelaDocumentos->setItem(i, 4, new QTableWidgetItem(d.des_form_pag));
        tabelaDocumentos->setItem(i, 5, itemValor(formatarValor(d.tot_valor)));
        auto *estado = new QTableWidgetItem(d.anulado ? t("gestao.doc_anulado") : t("gestao.doc_normal"));
        estado->setForeground(QColor(d.anulado ? cor::estadoMau : cor::estadoOk));
        tabelaDocumentos->setItem(i, 6, estado);
    }
    // Done after the loop because the width is measured from the cells present at that moment.
    tabelaDocumentos->resizeColumnToContents(0);
    tabelaDocumentos->resizeColumnToContents(1);
}

// Reached from the button and from a double click. It shows the lines of the current document in a
// modal dialog and changes nothing in the table or the database.
void GestaoWidget::verDetalheDocumento()
{
    QTableWidgetItem *primeira = documentoAtual(tabelaDocumentos);
    if (!primeira) {
        mostrarMensagem(this, QMessageBox::Information, t("gestao.detalhe_titulo"), t("gestao.selecionar_doc"),
            "avisoSelecionarDocumento");
        return;
    }
    // Id and reference are copied out of the cell, so the dialog does not depend on an item that a
    // table refresh would delete.
    const int id = primeira->data(Qt::UserRole).toInt();
    const QString referencia = primeira->text();
    // Without a database the dialog still opens, with its headers and no rows.
    const QList<LinhaDocumento> linhas = db ? db->gestaoLinhasDoc(id) : QList<LinhaDocumento>();

    // The dialog lives on the stack and owns the widgets created below, so all of them are
    // destroyed on return. executarModal therefore has to block until the dialog is closed.
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dialogoDetalheDocumento"));
    dialogo.setWindowTitle(t("gestao.documento_titulo", { { QStringLiteral("ref"), referencia } }));
    dialogo.setMinimumWidth(480);
    dialogo.setStyleSheet(
        QStringLiteral("QDialog { background: %1; } QLabel { color: %2; }").arg(cor::painel, cor::texto));
    auto *layout = new QVBoxLayout(&dialogo);
    layout->setContentsMargins(18, 18, 18, 14);

    auto *titulo = new QLabel(referencia, &dialogo);
    titulo->setStyleSheet(
        QStringLiteral("color: %1; font-size: 16px; font-weight: bold; background: transparent;").arg(cor::destaque));
    layout->addWidget(titulo);

    auto *tabela = new QTableWidget(int(linhas.size()), 4, &dialogo);
    tabela->setObjectName(QStringLiteral("tabelaLinhasDocumento"));
    tabela->setHorizontalHeaderLabels(
        { t("gestao.col_artigo"), t("gestao.col_qtd"), t("gestao.col_preco"), t("gestao.col_total_maiusc") });
    tabela->setStyleSheet(estiloTabela);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaDocumento &l = linhas.at(i);
        tabela->setItem(i, 0, new QTableWidgetItem(l.designacao));
        tabela->setItem(i, 1, gestao::celulaCentrada(textoQuantidadeEcra(l.quantidade)));
        tabela->setItem(i, 2, itemValor(formatarValor(l.preco_unit)));
        tabela->setItem(i, 3, itemValor(formatarValor(l.valor)));
    }
    layout->addWidget(tabela, 1);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Close, &dialogo);
    QPushButton *fechar = botoes->button(QDialogButtonBox::Close);
    fechar->setText(t("comum.fechar"));
    fechar->setStyleSheet(estiloBotao);
    // A Close button has the reject role, so the box emits rejected for it and never accepted;
    // without this connection the button would do nothing.
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    layout->addWidget(botoes);

    executarModal(&dialogo);
}

// Checks the selection, then the database, and opens the receipt only once the reprint has been
// prepared. Each failure returns before the list is refreshed.
void GestaoWidget::reimprimirSegundaVia()
{
    QTableWidgetItem *primeira = documentoAtual(tabelaDocumentos);
    if (!primeira) {
        mostrarMensagem(this, QMessageBox::Information, t("gestao.segunda_via_titulo"), t("gestao.selecionar_doc"),
            "avisoSelecionarDocumento");
        return;
    }
    if (!db)
        return;

    QList<ItemComanda> itens;
    QString mesaNome;
    QString erro;
    // The items, the table name and the error text start empty and are handed over to be filled by
    // the call; doc.ok decides whether they are used for a receipt.
    const DocumentoEmitido doc = db->prepararReimpressao(primeira->data(Qt::UserRole).toInt(), itens, mesaNome, erro);
    if (!doc.ok) {
        // The specific error is preferred, with a general translated message when the call left
        // none.
        mostrarMensagem(this, QMessageBox::Warning, t("gestao.segunda_via_titulo"),
            erro.isEmpty() ? t("gestao.erro_reimprimir") : erro, "avisoSegundaVia");
        return;
    }
    auto *recibo = new ReceiptDialog(mesaNome, QString(), itens, doc, this);
    executarModal(recibo);
    // Deletion waits for the event loop, so events still pending for the dialog do not reach a
    // destroyed object. Without it each reprint would leave a dialog alive as a child of the
    // console.
    recibo->deleteLater();
    // Refreshing replaces the table's cells, which leaves primeira dangling, so this has to stay
    // after its last use.
    atualizarDocumentos();
}
