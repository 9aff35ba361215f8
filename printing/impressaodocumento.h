#pragma once

// Printing of the HTML documents (customer receipts, cash receipts): the document is
// laid out by a QTextDocument on a high-resolution printer that a chooser prepares. By
// default the chooser is the platform's print dialog; tests install one that prints to
// a PDF file.

#include <QImage>
#include <QMap>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Prepares the printer for one job. True to print on it; false when the user cancelled.
using EscolhaImpressora = std::function<bool(QPrinter *impressora, QWidget *pai)>;

// Installs a chooser (an empty function restores the print dialog). Returns the previous one.
EscolhaImpressora definirEscolhaImpressora(EscolhaImpressora escolha);

// Prints `html` with its image resources (name in the page -> image) on the printer the
// chooser gives. Returns an empty text when printed or cancelled, else the reason it
// could not print (translated).
QString imprimirDocumentoHtml(const QString &html, const QMap<QString, QImage> &imagens,
                              QWidget *pai);
