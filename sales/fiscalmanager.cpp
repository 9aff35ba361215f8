#include "sales/fiscalmanager.h"

#include "app/dinheiro.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QMap>
#include <QStringList>

#include <iterator>

namespace {

bool letraOuDigitoAscii(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// A tax number (the store's or the buyer's) may only add letters and digits to the QR
// text: a "*" or ":" typed in a setting or at the till would otherwise start a field of
// its own.
QString nifParaQr(const QString &nif)
{
    QString limpo;
    for (const QChar c : nif) {
        if (letraOuDigitoAscii(c))
            limpo.append(c);
    }
    return limpo.isEmpty() ? QString::fromLatin1(FiscalManager::NIF_CONSUMIDOR_FINAL) : limpo;
}

// The ATCUD is a validation code, "-" and a number; nothing else of it reaches the QR
// text (a code stored before codes were checked cannot add a field either).
QString atcudParaQr(const QString &atcud)
{
    QString limpo;
    for (const QChar c : atcud) {
        if (letraOuDigitoAscii(c) || c == QLatin1Char('-'))
            limpo.append(c);
    }
    return limpo;
}

} // namespace

namespace FiscalManager {

qint64 chaveTaxa(double iva)
{
    const double centesimos = iva * 100.0;
    return static_cast<qint64>(centesimos >= 0 ? centesimos + 0.5 : centesimos - 0.5);
}

QString textoCentimos(qint64 centimos)
{
    const qint64 absoluto = centimos < 0 ? -centimos : centimos;
    return QStringLiteral("%1%2.%3")
        .arg(centimos < 0 ? QStringLiteral("-") : QString())
        .arg(absoluto / 100)
        .arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

bool linhasAceitaveis(const QList<ItemComanda> &itens)
{
    for (const ItemComanda &item : itens) {
        if (!valorAceitavel(item.preco_unit) || !valorAceitavel(item.quantidade)
            || !valorAceitavel(item.preco_unit * item.quantidade))
            return false;
        // A rate of -100 % would store a base of 0 with the whole line as VAT.
        if (!(item.iva >= 0 && item.iva < 100))
            return false;
    }
    return true;
}

double valorLinha(const ItemComanda &item)
{
    return arredondarCentimos(item.preco_unit * item.quantidade);
}

double totalDocumento(const QList<ItemComanda> &itens)
{
    double soma = 0;
    for (const ItemComanda &item : itens)
        soma += item.preco_unit * item.quantidade;
    return deCentimos(emCentimos(soma));
}

QList<ResumoTaxaIva> resumoIva(const QList<ItemComanda> &itens)
{
    QMap<qint64, double> brutos; // unrounded sum of each rate's lines, ordered by key: ascending rate
    for (const ItemComanda &item : itens)
        brutos[chaveTaxa(item.iva)] += item.preco_unit * item.quantidade;

    // Each bucket's amount is rounded where the running sum of the buckets is, so the
    // amounts add up to the document total exactly (the last running sum is that total).
    const qint64 total = emCentimos(totalDocumento(itens));
    QList<ResumoTaxaIva> resumo;
    resumo.reserve(brutos.size());
    double acumulado = 0;
    qint64 ateAqui = 0;
    for (auto it = brutos.cbegin(); it != brutos.cend(); ++it) {
        acumulado += it.value();
        const qint64 ateEste = std::next(it) == brutos.cend() ? total : emCentimos(acumulado);
        const qint64 bruto = ateEste - ateAqui;
        ateAqui = ateEste;
        ResumoTaxaIva r;
        r.taxa = static_cast<double>(it.key()) / 100.0;
        const qint64 base = emCentimos(deCentimos(bruto) / (r.taxa / 100.0 + 1.0));
        r.base = deCentimos(base);
        r.valor = deCentimos(bruto - base);
        resumo.append(r);
    }
    return resumo;
}

QString textoAssinatura(const QByteArray &keyBinAnterior, const QString &d_doc, const QString &d_sys,
                        const QString &h_doc, const QString &doc_type, const QString &doc_serie,
                        int numero, double total)
{
    const QString anterior =
        keyBinAnterior.isEmpty() ? QString() : QString::fromLatin1(keyBinAnterior.toBase64());
    return d_doc + QLatin1Char(';') + d_sys + QLatin1Char('T') + h_doc + QLatin1Char(';') + doc_type
        + QLatin1Char(' ') + doc_serie + QLatin1Char('/') + QString::number(numero) + QLatin1Char(';')
        + textoCentimos(emCentimos(total)) + QLatin1Char(';') + anterior;
}

AssinaturaDocumento assinarDocumento(const QByteArray &keyBinAnterior, const QString &d_doc,
                                     const QString &d_sys, const QString &h_doc,
                                     const QString &doc_type, const QString &doc_serie, int numero,
                                     double total)
{
    const QString texto =
        textoAssinatura(keyBinAnterior, d_doc, d_sys, h_doc, doc_type, doc_serie, numero, total);

    AssinaturaDocumento a;
    a.key_bin = QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1);
    qWarning().noquote() << QStringLiteral("FiscalManager: assinatura RSA indisponível — fallback SHA-1");

    // Four characters of the digest's Base64 text; a position past its end prints "0"
    // (the 28-character Base64 of a SHA-1 digest has no position 30).
    const QString b64 = QString::fromLatin1(a.key_bin.toBase64());
    for (int pos : {0, 10, 20, 30})
        a.key_chrs.append(pos < b64.size() ? b64.at(pos) : QLatin1Char('0'));
    a.key_version = 1;
    a.nr_cert = 0;
    return a;
}

QString conteudoQrCode(const DocumentoEmitido &doc, const QList<ResumoTaxaIva> &resumo,
                       const QString &data)
{
    // Exempt, reduced, intermediate and normal rates, summed in cents.
    qint64 isentoBase = 0;
    qint64 reduzidaBase = 0, reduzidaIva = 0;
    qint64 intermediaBase = 0, intermediaIva = 0;
    qint64 normalBase = 0, normalIva = 0;
    for (const ResumoTaxaIva &r : resumo) {
        const qint64 base = emCentimos(r.base);
        const qint64 iva = emCentimos(r.valor);
        if (r.taxa <= 0.01) {
            isentoBase += base;
        } else if (r.taxa < 9) {
            reduzidaBase += base;
            reduzidaIva += iva;
        } else if (r.taxa < 17) {
            intermediaBase += base;
            intermediaIva += iva;
        } else {
            normalBase += base;
            normalIva += iva;
        }
    }

    QStringList campos;
    campos << QStringLiteral("A:") + nifParaQr(doc.emit_nif);
    campos << QStringLiteral("B:") + nifParaQr(doc.adq_nif);
    campos << QStringLiteral("C:PT");
    campos << QStringLiteral("D:") + doc.doc_type;
    campos << QStringLiteral("E:N");
    campos << QStringLiteral("F:") + data;
    campos << QStringLiteral("G:")
            + doc.doc_type + QLatin1Char(' ') + doc.doc_serie + QLatin1Char('/')
            + QString::number(doc.numero);
    campos << QStringLiteral("H:") + atcudParaQr(doc.atcud);
    campos << QStringLiteral("I1:PT");
    if (isentoBase > 0)
        campos << QStringLiteral("I2:") + textoCentimos(isentoBase);
    if (reduzidaBase > 0) {
        campos << QStringLiteral("I3:") + textoCentimos(reduzidaBase);
        campos << QStringLiteral("I4:") + textoCentimos(reduzidaIva);
    }
    if (intermediaBase > 0) {
        campos << QStringLiteral("I5:") + textoCentimos(intermediaBase);
        campos << QStringLiteral("I6:") + textoCentimos(intermediaIva);
    }
    if (normalBase > 0) {
        campos << QStringLiteral("I7:") + textoCentimos(normalBase);
        campos << QStringLiteral("I8:") + textoCentimos(normalIva);
    }
    campos << QStringLiteral("N:") + textoCentimos(normalIva + (intermediaIva + reduzidaIva));
    campos << QStringLiteral("O:") + textoCentimos(emCentimos(doc.total));
    campos << QStringLiteral("Q:") + doc.key_chrs;
    campos << QStringLiteral("R:")
            + (doc.nr_cert >= 1 ? QString::number(doc.nr_cert) : QStringLiteral("9999"));
    return campos.join(QLatin1Char('*'));
}

bool codigoValidacaoAceitavel(const QString &codigo)
{
    if (codigo.isEmpty())
        return false;
    for (const QChar c : codigo) {
        if (!letraOuDigitoAscii(c))
            return false;
    }
    return true;
}

bool nifPortuguesValido(const QString &nif)
{
    // No Portuguese tax number begins with 0 ("000000000" passes the sum).
    if (nif.size() != 9 || nif.at(0) == QLatin1Char('0'))
        return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i) {
        const QChar c = nif.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        if (i < 8)
            soma += (c.unicode() - '0') * (9 - i);
    }
    const int resto = soma % 11;
    const int controlo = resto < 2 ? 0 : 11 - resto;
    return nif.at(8).unicode() - '0' == controlo;
}

} // namespace FiscalManager
