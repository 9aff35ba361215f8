#pragma once

// While alive, every HTML document printed through imprimirDocumentoHtml goes to a PDF
// file instead of the print dialog; the previous chooser comes back on destruction.

#include "printing/impressaodocumento.h"

#include <QPrinter>
#include <QString>

class ImpressaoPdf
{
public:
    explicit ImpressaoPdf(const QString &ficheiro)
        : anterior(definirEscolhaImpressora([this](QPrinter *impressora, QWidget *) {
              ++trabalhos;
              impressora->setOutputFormat(QPrinter::PdfFormat);
              impressora->setOutputFileName(destino);
              return true;
          })),
          destino(ficheiro)
    {
    }
    ~ImpressaoPdf() { definirEscolhaImpressora(anterior); }

    ImpressaoPdf(const ImpressaoPdf &) = delete;
    ImpressaoPdf &operator=(const ImpressaoPdf &) = delete;

    // The file of the next job.
    void definirFicheiro(const QString &ficheiro) { destino = ficheiro; }
    int trabalhosImpressos() const { return trabalhos; }

private:
    EscolhaImpressora anterior;
    QString destino;
    int trabalhos = 0;
};
