#pragma once

// The customer receipt of one issued document (FS, FR, CM or a second copy) as one HTML
// page, and the pieces of it that the receipt data map shares: the printed date and
// time, the lines merged per article and the store's header lines. Pure functions of
// their inputs and of the fiscal context (module, currency, store fields); no widgets.

#include "app/registos.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Everything the page is laid out from.
struct DadosRecibo {
    QString mesa;
    QString operador;
    QList<ItemComanda> itens; // the document's lines, unmerged
    DocumentoEmitido doc;
    QString dataDoc;          // "dd/MM/yyyy"
    QString horaDoc;
    bool modoTeste = false;   // no certificate number yet
    QList<ResumoTaxaIva> ivas;
    bool temQr = false;       // an image resource "qr" goes with the page
};

// One row of the receipt's lines table.
struct ArtigoRecibo {
    QString designacao;
    double iva = 0;
    double quantidade = 0;
    double total = 0; // bruto rounded to cents
    double bruto = 0; // sum of unit price x quantity, not rounded
    QList<qsizetype> linhas; // the positions in the lines of the lines joined in this row

    // The mean unit price of the merged lines; 0 when the quantity is not positive. Taken
    // from the unrounded sum, so the row reads quantity x unit price = total: half a
    // portion at 7.25 prints 7.25 and 3.63.
    double precoUnit() const { return quantidade > 0 ? bruto / quantidade : 0.0; }
};

// The lines merged per article, in order of the article's first line, with that line's
// description and VAT rate. Lines without an article (id 0 or below) keep a row each.
QList<ArtigoRecibo> agruparArtigosRecibo(const QList<ItemComanda> &itens);

// The rows a receipt prints: the lines merged per article, each row with the total its
// document was issued with when the record carries them (a second copy), else the row's
// own rounded total.
QList<ArtigoRecibo> artigosDoRecibo(const QList<ItemComanda> &itens, const DocumentoEmitido &doc);

// The VAT rows a receipt prints and makes its QR text of: the ones a second copy carries
// from its stored document, else the buckets of the lines.
QList<ResumoTaxaIva> ivasDoRecibo(const QList<ItemComanda> &itens, const DocumentoEmitido &doc);

struct DataHoraRecibo {
    QString data; // "dd/MM/yyyy"
    QString hora;
};

// The date and time printed on a receipt: the document's own stored date (and its time
// when stored), which are the ones its signature covers; `agora` only for a record
// that carries no date (or no time). A stored date that does not read as "yyyy-MM-dd"
// prints empty.
DataHoraRecibo dataHoraRecibo(const DocumentoEmitido &doc, const QDateTime &agora);

// The printed date rewritten "yyyyMMdd" for the QR text.
QString dataQrRecibo(const QString &dataImpressa);

// The store's address parts (street; postal code and locality; country) and web parts
// (e-mail; site), the empty ones left out, unescaped.
QStringList partesEnderecoLoja();
QStringList partesWebLoja();

// The buyer's texts as a receipt prints them: without the characters that reorder the
// text around them (right-to-left override and its kin), which could make a printed
// name or number read differently from what was stored.
void limparDadosClienteRecibo(DocumentoEmitido &doc);

// The buyer's tax number counts when present and not the final consumer's 999999990.
bool nifAdquirenteConta(const QString &nif);
// Whether the receipt has a customer block at all.
bool temClienteRecibo(const DocumentoEmitido &doc);

// A div of class "small" holding `texto` (already HTML), with `atributos` written into
// the opening tag; an empty text gives an empty string.
QString htmlDivPequena(const QString &texto, const QString &atributos = QString());

// Money on printed documents: the currency symbol, then the amount rounded to cents with
// 2 decimals and "," (€12,50, MT 12,50, €-5,00).
QString formatarValorRecibo(double valor);

// The receipt page.
QString gerarHtmlRecibo(const DadosRecibo &dados);
