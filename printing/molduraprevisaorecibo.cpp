/*
 * Builds the window the receipt previews share and runs their print step. prepararJanelaRecibo
 * sets the dialog's flags and size, and montarPrevisaoRecibo fills it with a header bar over a
 * page view. The two widgets it returns still need the caller: the print button has no connection
 * and the browser has no page. All widgets end up owned by the dialog, so the returned pointers
 * are valid only while it lives. imprimirReciboComAviso works apart from both and needs only the
 * HTML, its images and a parent for the warning.
 */
#include "printing/molduraprevisaorecibo.h"

#include "app/i18n.h"
#include "app/modal.h"
#include "printing/impressaodocumento.h"
#include "ui/tema.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace cor = tema::cor;
namespace medida = tema::medida;

void prepararJanelaRecibo(QDialog *dialogo, int larguraMinima)
{
    // setWindowFlags replaces the whole set, so Qt::Dialog is named again to keep this a top-level
    // window.
    dialogo->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialogo->setModal(true);
    dialogo->setMinimumSize(larguraMinima, 680);
}

MolduraPrevisaoRecibo montarPrevisaoRecibo(QDialog *dialogo, const QString &titulo)
{
    dialogo->setStyleSheet(QStringLiteral("background: %1;").arg(cor::controlo));
    // Passing the dialog installs the layout on it. A widget holds one layout, so this function
    // can fill a given dialog only once.
    auto *raiz = new QVBoxLayout(dialogo);
    raiz->setSpacing(0);
    raiz->setContentsMargins(0, 0, 0, 0);

    auto *barra = new QWidget(dialogo);
    barra->setFixedHeight(medida::alturaBarra);
    barra->setStyleSheet(tema::estiloBarraPrevisao());
    auto *linhaBarra = new QHBoxLayout(barra);
    linhaBarra->setContentsMargins(16, 0, 16, 0);

    auto *icone = new QLabel(QStringLiteral("🧾"), barra);
    icone->setStyleSheet(QStringLiteral("font-size: 20px; background: transparent;"));
    auto *rotuloTitulo = new QLabel(titulo, barra);
    rotuloTitulo->setObjectName(QStringLiteral("tituloRecibo"));
    rotuloTitulo->setStyleSheet(QStringLiteral(
        "font-size: 17px; font-weight: bold; color: %1; background: transparent;")
                                    .arg(cor::textoBrilhante));

    MolduraPrevisaoRecibo moldura;
    moldura.botaoImprimir = new QPushButton(I18n::t(QStringLiteral("receipt.imprimir")), barra);
    moldura.botaoImprimir->setObjectName(QStringLiteral("botaoImprimir"));
    moldura.botaoImprimir->setFixedHeight(medida::alturaBotaoBarra);
    moldura.botaoImprimir->setStyleSheet(tema::estiloBotaoCabecalho(cor::texto, QLatin1String("0 14px")));

    auto *botaoFechar = new QPushButton(QStringLiteral("✕"), barra);
    botaoFechar->setObjectName(QStringLiteral("botaoFechar"));
    botaoFechar->setFixedSize(34, 34);
    // The size goes into the style sheet too: a style-sheet minimum of 0 would otherwise
    // replace the fixed size's minimum and let the bar squeeze the button to its text.
    botaoFechar->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; border: 1px solid %2; color: %3; "
        "border-radius: 6px; font-size: 18px; font-weight: bold; padding: 0; margin: 0; "
        "min-width: 34px; max-width: 34px; min-height: 34px; max-height: 34px; }"
        "QPushButton:hover { background: %4; border-color: %4; color: %5; }")
                                   .arg(cor::controloSecundario, cor::borda, cor::textoBrilhante, cor::realce,
                                       cor::textoSobreCor));
    // Without a window frame there is no system close button. accept hides the dialog and leaves
    // it with the Accepted result.
    QObject::connect(botaoFechar, &QPushButton::clicked, dialogo, &QDialog::accept);

    linhaBarra->addWidget(icone);
    linhaBarra->addSpacing(8);
    linhaBarra->addWidget(rotuloTitulo);
    // The stretch takes the spare width, which keeps the title on the left and the buttons on the
    // right.
    linhaBarra->addStretch();
    linhaBarra->addWidget(moldura.botaoImprimir);
    linhaBarra->addSpacing(8);
    linhaBarra->addWidget(botaoFechar);
    raiz->addWidget(barra);

    moldura.browser = new QTextBrowser(dialogo);
    moldura.browser->setObjectName(QStringLiteral("previewRecibo"));
    // A click on a link would otherwise make the browser load its target in place of the receipt.
    moldura.browser->setOpenLinks(false);
    moldura.browser->setStyleSheet(QStringLiteral("QTextBrowser { background: %1; border: none; }").arg(cor::papel));
    raiz->addWidget(moldura.browser, 1);
    return moldura;
}

void imprimirReciboComAviso(const QString &html, const QMap<QString, QImage> &imagens, QWidget *pai,
                            const QString &tituloAviso)
{
    // An empty string means the print step has nothing to report.
    const QString erro = imprimirDocumentoHtml(html, imagens, pai);
    if (erro.isEmpty())
        return;
    mostrarMensagem(pai, QMessageBox::Warning, tituloAviso, erro);
}
