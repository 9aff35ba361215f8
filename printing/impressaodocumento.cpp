#include "printing/impressaodocumento.h"

#include "app/i18n.h"
#include "app/modal.h"

#include <QPrintDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

namespace {

EscolhaImpressora &escolhaAtual()
{
    static EscolhaImpressora escolha;
    return escolha;
}

bool escolherNoDialogo(QPrinter *impressora, QWidget *pai)
{
    QPrintDialog dialogo(impressora, pai);
    return executarModal(&dialogo) == QDialog::Accepted;
}

} // namespace

EscolhaImpressora definirEscolhaImpressora(EscolhaImpressora escolha)
{
    EscolhaImpressora anterior = escolhaAtual();
    escolhaAtual() = std::move(escolha);
    return anterior;
}

QString imprimirDocumentoHtml(const QString &html, const QMap<QString, QImage> &imagens,
                              QWidget *pai)
{
    QPrinter impressora(QPrinter::HighResolution);
    const EscolhaImpressora &escolha = escolhaAtual();
    const bool escolhida = escolha ? escolha(&impressora, pai) : escolherNoDialogo(&impressora, pai);
    if (!escolhida)
        return QString();

    QTextDocument documento;
    for (auto it = imagens.constBegin(); it != imagens.constEnd(); ++it)
        documento.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    documento.setHtml(html);
    // The page is laid out in CSS pixels (1/96 inch) over the printer's printable area,
    // as on screen. Without a page size the document would be laid out in printer dots,
    // where the pages' pixel-sized fonts print minute beside their images.
    documento.setPageSize(QSizeF(impressora.pageLayout().paintRectPixels(96).size()));
    documento.print(&impressora);

    // QTextDocument::print reports nothing; a printer that could not be opened or
    // written is left in the error state.
    if (impressora.printerState() == QPrinter::Error) {
        const QString destino = impressora.outputFileName().isEmpty() ? impressora.printerName()
                                                                      : impressora.outputFileName();
        return I18n::t(QStringLiteral("printer.erro_imprimir_windows"),
                       {{QStringLiteral("destino"), destino}});
    }
    return QString();
}
