/*
 * Shows the receipt of one issued document and prints the same page. The constructor works out the
 * date, test mode, VAT rows and QR image once, and gerarHtml only copies them into the page's
 * data, so preview and print agree. The order counts: the QR text needs the VAT rows and the date,
 * and the page needs the QR image to know whether to show it.
 */
#include "printing/receiptdialog.h"

#include "app/i18n.h"
#include "printing/molduraprevisaorecibo.h"
#include "printing/qrcodigo.h"
#include "printing/recibohtml.h"
#include "sales/fiscalmanager.h"

#include <QDateTime>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

ReceiptDialog::ReceiptDialog(const QString &mesa, const QString &operador,
                             const QList<ItemComanda> &itens, const DocumentoEmitido &doc,
                             QWidget *parent)
    : QDialog(parent), mesa(mesa), operador(operador), itens(itens), doc(doc)
{
    prepararJanelaRecibo(this, 580);

    // `this->doc` is the stored copy; a plain `doc` here would be the parameter.
    const DataHoraRecibo quando = dataHoraRecibo(this->doc, QDateTime::currentDateTime());
    dataDoc = quando.data;
    horaDoc = quando.hora;
    modoTeste = this->doc.nr_cert == 0;
    ivas = ivasDoRecibo(this->itens, this->doc);
    qr = imagemQrCode(FiscalManager::conteudoQrCode(this->doc, ivas, dataQrRecibo(dataDoc)));

    construirUi();
}

ReceiptDialog::~ReceiptDialog() = default;

QString ReceiptDialog::gerarHtml() const
{
    DadosRecibo dados;
    dados.mesa = mesa;
    dados.operador = operador;
    dados.itens = itens;
    dados.doc = doc;
    dados.dataDoc = dataDoc;
    dados.horaDoc = horaDoc;
    dados.modoTeste = modoTeste;
    dados.ivas = ivas;
    dados.temQr = !qr.isNull();
    return gerarHtmlRecibo(dados);
}

void ReceiptDialog::construirUi()
{
    const MolduraPrevisaoRecibo moldura = montarPrevisaoRecibo(this, I18n::t(QStringLiteral("receipt.titulo")));
    connect(moldura.botaoImprimir, &QPushButton::clicked, this, &ReceiptDialog::imprimir);
    browser = moldura.browser;
    // The name must match the src of the footer's image tag. The image is registered before
    // setHtml so that the page finds it when laid out.
    if (!qr.isNull())
        browser->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("qr")), qr);
    browser->setHtml(gerarHtml());
}

void ReceiptDialog::imprimir()
{
    QMap<QString, QImage> imagens;
    if (!qr.isNull())
        imagens.insert(QStringLiteral("qr"), qr);
    imprimirReciboComAviso(gerarHtml(), imagens, this, I18n::t(QStringLiteral("receipt.titulo")));
}
