#include "printing/segundavia.h"

#include "app/dinheiro.h"
#include "printing/recibohtml.h"
#include "sales/fiscalmanager.h"

#include <QMap>

#include <algorithm>

namespace {

qint64 centimosDaLinha(const DocumentoGuardado &d, qsizetype i)
{
    return i < d.valores.size() ? emCentimos(d.valores.at(i)) : emCentimos(FiscalManager::valorLinha(d.itens.at(i)));
}

// The VAT buckets of a document whose lines were each rounded to cents: a bucket's
// amount is its lines' stored amounts added up, its base those amounts without VAT added
// up line by line and rounded once, its VAT the rest.
QList<ResumoTaxaIva> baldesLinhaALinha(const DocumentoGuardado &d)
{
    struct Balde {
        double base = 0;
        qint64 bruto = 0;
    };
    QMap<qint64, Balde> baldes; // ordered by key: ascending rate
    for (qsizetype i = 0; i < d.itens.size(); ++i) {
        const ItemComanda &item = d.itens.at(i);
        const qint64 linha = centimosDaLinha(d, i);
        Balde &balde = baldes[FiscalManager::chaveTaxa(item.iva)];
        balde.base += deCentimos(linha) / (item.iva / 100.0 + 1.0);
        balde.bruto += linha;
    }
    QList<ResumoTaxaIva> resumo;
    for (auto it = baldes.cbegin(); it != baldes.cend(); ++it) {
        const qint64 base = emCentimos(it->base);
        resumo.append({ static_cast<double>(it.key()) / 100.0, deCentimos(base), deCentimos(it->bruto - base) });
    }
    return resumo;
}

bool mesmaFaixa(const ResumoTaxaIva &a, const ResumoTaxaIva &b)
{
    return FiscalManager::chaveTaxa(a.taxa) == FiscalManager::chaveTaxa(b.taxa) && mesmoValor(a.base, b.base)
        && mesmoValor(a.valor, b.valor);
}

// Whether the stored slots hold these buckets (the first four; further ones have no slot).
bool slotsGuardam(const QList<ResumoTaxaIva> &faixas, const QList<ResumoTaxaIva> &baldes)
{
    const qsizetype n = std::min<qsizetype>(baldes.size(), 4);
    if (faixas.size() < n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (!mesmaFaixa(faixas.at(i), baldes.at(i)))
            return false;
    }
    return true;
}

} // namespace

bool emitidoLinhaALinha(const DocumentoGuardado &d)
{
    qint64 soma = 0;
    for (qsizetype i = 0; i < d.itens.size(); ++i)
        soma += centimosDaLinha(d, i);
    const qint64 total = emCentimos(d.total);
    if (soma != total)
        return false;
    if (emCentimos(FiscalManager::totalDocumento(d.itens)) != total)
        return true;
    return slotsGuardam(d.faixas, baldesLinhaALinha(d)) && !slotsGuardam(d.faixas, FiscalManager::resumoIva(d.itens));
}

FigurasImpressas figurasImpressas(const DocumentoGuardado &d)
{
    const bool linhaALinha = emitidoLinhaALinha(d);
    FigurasImpressas f;

    f.ivas = linhaALinha ? baldesLinhaALinha(d) : FiscalManager::resumoIva(d.itens);
    for (qsizetype i = 0; i < std::min<qsizetype>(f.ivas.size(), d.faixas.size()) && i < 4; ++i) {
        const ResumoTaxaIva &faixa = d.faixas.at(i);
        if (FiscalManager::chaveTaxa(faixa.taxa) == FiscalManager::chaveTaxa(f.ivas.at(i).taxa))
            f.ivas[i] = faixa;
    }

    const QList<ArtigoRecibo> artigos = agruparArtigosRecibo(d.itens);
    for (const ArtigoRecibo &a : artigos) {
        if (!linhaALinha) {
            f.totaisArtigos.append(a.total);
            continue;
        }
        qint64 centimos = 0;
        for (const qsizetype i : a.linhas)
            centimos += centimosDaLinha(d, i);
        f.totaisArtigos.append(deCentimos(centimos));
    }
    return f;
}
