#include "printing/receiptdialog.h"

#include "app/i18n.h"
#include "app/modal.h"
#include "printing/impressaodocumento.h"
#include "printing/qrcodigo.h"
#include "printing/recibohtml.h"
#include "sales/fiscalmanager.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

ReceiptDialog::ReceiptDialog(const QString &mesa, const QString &operador,
                             const QList<ItemComanda> &itens, const DocumentoEmitido &doc,
                             QWidget *parent)
    : QDialog(parent), mesa(mesa), operador(operador), itens(itens), doc(doc)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setMinimumSize(580, 680);

    const DataHoraRecibo quando = dataHoraRecibo(this->doc, QDateTime::currentDateTime());
    dataDoc = quando.data;
    horaDoc = quando.hora;
    modoTeste = this->doc.nr_cert == 0;
    ivas = FiscalManager::resumoIva(this->itens);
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
    setStyleSheet(QStringLiteral("background: #1f2937;"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setSpacing(0);
    raiz->setContentsMargins(0, 0, 0, 0);

    auto *barra = new QWidget(this);
    barra->setFixedHeight(52);
    barra->setStyleSheet(
        QStringLiteral("background: #111827; border-bottom: 1px solid #374151;"));
    auto *linhaBarra = new QHBoxLayout(barra);
    linhaBarra->setContentsMargins(16, 0, 16, 0);

    auto *icone = new QLabel(QStringLiteral("🧾"), barra);
    icone->setStyleSheet(QStringLiteral("font-size: 20px; background: transparent;"));
    auto *titulo = new QLabel(I18n::t(QStringLiteral("receipt.titulo")), barra);
    titulo->setObjectName(QStringLiteral("tituloRecibo"));
    titulo->setStyleSheet(QStringLiteral(
        "font-size: 17px; font-weight: bold; color: #f9fafb; background: transparent;"));

    auto *botaoImprimir = new QPushButton(I18n::t(QStringLiteral("receipt.imprimir")), barra);
    botaoImprimir->setObjectName(QStringLiteral("botaoImprimir"));
    botaoImprimir->setFixedHeight(34);
    botaoImprimir->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1e293b; border: 1px solid #374151; color: #d1d5db; "
        "border-radius: 6px; font-size: 13px; padding: 0 14px; min-height: 0; }"
        "QPushButton:hover { background: #374151; color: white; }"));
    connect(botaoImprimir, &QPushButton::clicked, this, &ReceiptDialog::imprimir);

    auto *botaoFechar = new QPushButton(QStringLiteral("✕"), barra);
    botaoFechar->setObjectName(QStringLiteral("botaoFechar"));
    botaoFechar->setFixedSize(34, 34);
    botaoFechar->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1e293b; border: 1px solid #374151; color: #f9fafb; "
        "border-radius: 6px; font-size: 18px; font-weight: bold; padding: 0; margin: 0; "
        "min-width: 0; min-height: 0; }"
        "QPushButton:hover { background: #e94560; border-color: #e94560; color: white; }"));
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::accept);

    linhaBarra->addWidget(icone);
    linhaBarra->addSpacing(8);
    linhaBarra->addWidget(titulo);
    linhaBarra->addStretch();
    linhaBarra->addWidget(botaoImprimir);
    linhaBarra->addSpacing(8);
    linhaBarra->addWidget(botaoFechar);
    raiz->addWidget(barra);

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("previewRecibo"));
    browser->setOpenLinks(false);
    browser->setStyleSheet(QStringLiteral("QTextBrowser { background: white; border: none; }"));
    if (!qr.isNull())
        browser->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("qr")), qr);
    browser->setHtml(gerarHtml());
    raiz->addWidget(browser, 1);
}

void ReceiptDialog::imprimir()
{
    QMap<QString, QImage> imagens;
    if (!qr.isNull())
        imagens.insert(QStringLiteral("qr"), qr);
    const QString erro = imprimirDocumentoHtml(gerarHtml(), imagens, this);
    if (erro.isEmpty())
        return;
    QMessageBox aviso(QMessageBox::Warning, I18n::t(QStringLiteral("receipt.titulo")), erro,
                      QMessageBox::Ok, this);
    executarModal(&aviso);
}
