#pragma once

// The frame the receipt previews share (customer receipts and cash receipts): a
// frameless modal dialog with a dark header bar (icon, title, print and close buttons)
// over a white page view, and the print step with its warning.

#include <QImage>
#include <QMap>
#include <QString>

class QDialog;
class QPushButton;
class QTextBrowser;
class QWidget;

struct MolduraPrevisaoRecibo
{
    QPushButton *botaoImprimir = nullptr; // the caller connects it to its print slot
    QTextBrowser *browser = nullptr;      // the page view; the caller gives it the page
};

// Frameless and modal, at least `larguraMinima` wide and 680 pixels high.
void prepararJanelaRecibo(QDialog *dialogo, int larguraMinima);

// Builds the header bar titled `titulo` and, below it, the page view that takes the rest
// of the height. The close button accepts the dialog.
MolduraPrevisaoRecibo montarPrevisaoRecibo(QDialog *dialogo, const QString &titulo);

// Prints the page with its image resources; when it cannot, a warning titled
// `tituloAviso` over `pai` (the receipt, or the page that prints) gives the reason.
void imprimirReciboComAviso(const QString &html, const QMap<QString, QImage> &imagens, QWidget *pai,
                            const QString &tituloAviso);
