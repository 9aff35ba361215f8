#pragma once

// The fiscal figures and identity of a document: VAT buckets, the SHA-1 hash chain and
// the text of the tax authority's invoice QR code. Pure functions without state; the
// database look-ups they need (the predecessor's hash) are the callers' business.

#include <QByteArray>
#include <QList>
#include <QString>

#include "app/registos.h"

// The signer's result for one document.
struct AssinaturaDocumento {
    QByteArray key_bin;   // raw 20-byte SHA-1 digest; the next document's predecessor hash
    QString key_chrs;     // 4 characters printed on the receipt and in the QR text
    qint32 key_version = 1;
    qint32 nr_cert = 0;
};

namespace FiscalManager {

// Tax number of the anonymous final consumer: the buyer of a document issued to no one
// in particular.
inline constexpr char NIF_CONSUMIDOR_FINAL[] = "999999990";

// Lines a document can be issued for: every price, quantity and line value acceptable
// (valorAceitavel, app/dinheiro.h), and every VAT rate at least 0 and below 100 %.
bool linhasAceitaveis(const QList<ItemComanda> &itens);

// The VAT rate in hundredths of a percent, rounded half away from zero: the key of its
// bucket (rates equal to the hundredth share one).
qint64 chaveTaxa(double iva);

// An amount of cents as a machine text: 2 decimals, "." as separator ("-0.50").
QString textoCentimos(qint64 centimos);

// The value of one line, VAT included, rounded to cents (halves away from zero): what the
// document stores for the line.
double valorLinha(const ItemComanda &item);

// The bill's total: unit price x quantity added up over the lines and rounded to cents
// once, so two half portions of a 7.25 dish cost 7.25. The rounded line values may add
// up to a few cents more or less.
double totalDocumento(const QList<ItemComanda> &itens);

// One bucket per VAT rate (rates equal to the hundredth share a bucket), in ascending
// rate. A bucket's amount is its lines' unrounded sum, rounded where the running sum of
// the buckets is, so the buckets' amounts add up to totalDocumento exactly; its base is
// that amount without VAT, rounded to cents, and its VAT is the rest.
QList<ResumoTaxaIva> resumoIva(const QList<ItemComanda> &itens);

// The text whose SHA-1 digest signs a document: date, system date and time, the
// document's reference, its total and the Base64 of the predecessor's digest (nothing
// for the first document of a chain).
QString textoAssinatura(const QByteArray &keyBinAnterior, const QString &d_doc, const QString &d_sys,
                        const QString &h_doc, const QString &doc_type, const QString &doc_serie,
                        int numero, double total);

// Signs one document, chaining it to its predecessor's `key_bin`.
AssinaturaDocumento assinarDocumento(const QByteArray &keyBinAnterior, const QString &d_doc,
                                     const QString &d_sys, const QString &h_doc,
                                     const QString &doc_type, const QString &doc_serie, int numero,
                                     double total);

// The QR text of a document; `data` goes unchanged into field "F:".
QString conteudoQrCode(const DocumentoEmitido &doc, const QList<ResumoTaxaIva> &resumo,
                       const QString &data);

// A series' validation code as the tax authority gives it: letters (A-Z, a-z) and digits
// only, at least one. Anything else could add fields to the QR text through the ATCUD.
bool codigoValidacaoAceitavel(const QString &codigo);

// A Portuguese tax number (NIF): nine digits, the first not 0, whose last is the check
// digit of the first eight, weighted 9 down to 2, modulo 11 (a remainder of 0 or 1 gives
// 0, else 11 minus it).
bool nifPortuguesValido(const QString &nif);

} // namespace FiscalManager
