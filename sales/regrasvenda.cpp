#include "sales/regrasvenda.h"

#include "app/dinheiro.h"
#include "app/i18n.h"
#include "sales/fiscalmanager.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// The payment methods: code text, method number (`num_form_pag`, `metodo_cod`) and the
// label stored and written into the payment text.
struct MetodoPagamento {
    const char *codigo;
    int numero;
    const char *rotulo;
};

const MetodoPagamento METODOS[] = {
    {"mb", 1, "MB"},
    {"cash", 2, "CASH"},
    {"mbway", 3, "MBWAY"},
    {"outros", 4, "OUTROS"},
};

// `num_form_pag` of a payment in several parts.
const int METODO_VARIAS_PARCELAS = 5;

const MetodoPagamento *metodoPorCodigo(const QString &codigo)
{
    for (const MetodoPagamento &m : METODOS) {
        if (codigo == QLatin1String(m.codigo))
            return &m;
    }
    return nullptr;
}

// The amount limit of a simplified invoice when none is stored, or a stored one is not
// above 0.
const double LIMITE_POR_OMISSAO = 100.0;

// Default VAT rates of the four slots of a document, used when a slot has no bucket.
const double TAXAS_SLOT_DEFEITO[4] = {23.0, 13.0, 6.0, 0.0};

// The message for a price, quantity, rate or amount that is not a usable number ("Valor
// inválido"): the same text the payment screen shows for a bad amount.
const char *const CHAVE_VALOR_INVALIDO = "pagamento.valor_insuficiente_titulo";

using FiscalManager::textoCentimos;

// The buyer's texts are kept within their columns (nome_cf 120, contribuinte 20,
// cliente_morada 150, cliente_cp 20, cliente_localidade 80): the store does not enforce a
// text's declared length, and the document must print what it stores.
QString cortarAColuna(const QString &texto, int largura)
{
    if (texto.size() <= largura)
        return texto;
    // Never half of a character that takes two UTF-16 units.
    const int n = texto.at(largura - 1).isHighSurrogate() ? largura - 1 : largura;
    return texto.left(n);
}

// The parts in order: a method that is none of the four codes (compared exactly) or an
// amount of 0 or less is dropped without a message; a kept part is rounded to cents and
// tendered at least what it settles.
QList<RegrasVenda::ParcelaAceite> aceitarParcelas(const QList<ParcelaPagamento> &pagamentos)
{
    QList<RegrasVenda::ParcelaAceite> aceites;
    for (const ParcelaPagamento &p : pagamentos) {
        const MetodoPagamento *m = metodoPorCodigo(p.metodo);
        if (!m || !(p.valor > 0))
            continue;
        const qint64 valor = emCentimos(p.valor);
        // A part under half a cent is nothing once rounded: dropped like a part of 0, so
        // no payment row of 0.00 is ever stored.
        if (valor <= 0)
            continue;
        qint64 recebido = p.recebido > 0 ? emCentimos(p.recebido) : valor;
        // Only cash hands back change; no part is ever tendered below what it settles.
        if (p.metodo != QLatin1String("cash") || valor > recebido)
            recebido = valor;
        aceites.append({QString::fromLatin1(m->codigo), m->numero, QString::fromLatin1(m->rotulo), valor, recebido});
    }
    return aceites;
}

// A payment a cent off the total is accepted; the cent is taken up by the last part that
// stays above 0 with it, so the stored parts settle the document's total exactly. Cash
// keeps what was tendered (a cent less to settle is a cent more change); any other part
// is tendered what it settles.
void acertarParcelas(QList<RegrasVenda::ParcelaAceite> *parcelas, qint64 diferenca)
{
    for (qsizetype i = parcelas->size() - 1; i >= 0 && diferenca != 0; --i) {
        RegrasVenda::ParcelaAceite &p = (*parcelas)[i];
        const qint64 valor = p.valor + diferenca;
        if (valor <= 0)
            continue;
        p.valor = valor;
        if (p.metodo != QLatin1String("cash") || valor > p.recebido)
            p.recebido = valor;
        return;
    }
}

// `num_form_pag` and `des_form_pag` of the accepted parts: one part names its method and
// the document total, several parts are method 5 and list each part's amount.
void descreverPagamento(RegrasVenda::DecisaoVenda *d)
{
    if (d->parcelas.size() == 1) {
        const RegrasVenda::ParcelaAceite &p = d->parcelas.first();
        d->numFormPag = p.numero;
        d->desFormPag = QStringLiteral("M:|%1 %2|R:%3|T:%4")
                            .arg(p.rotulo, textoCentimos(d->totais.total), textoCentimos(d->recebido),
                                 textoCentimos(d->troco));
        return;
    }
    d->numFormPag = METODO_VARIAS_PARCELAS;
    QStringList partes;
    for (const RegrasVenda::ParcelaAceite &p : d->parcelas)
        partes << QStringLiteral("%1 %2").arg(p.rotulo, textoCentimos(p.valor));
    d->desFormPag = QStringLiteral("M:|%1|R:%2|T:%3")
                        .arg(partes.join(QLatin1Char('+')), textoCentimos(d->recebido), textoCentimos(d->troco));
}

// The VAT slots: the lowest four rates in ascending order; the rest count only in the
// totals. A slot without a bucket keeps its default rate with nothing in it.
QList<RegrasVenda::FaixaIva> faixasIva(QList<ResumoTaxaIva> baldes)
{
    std::sort(baldes.begin(), baldes.end(),
              [](const ResumoTaxaIva &a, const ResumoTaxaIva &b) { return a.taxa < b.taxa; });
    QList<RegrasVenda::FaixaIva> faixas;
    for (int i = 0; i < 4; ++i) {
        if (i < baldes.size())
            faixas.append({baldes.at(i).taxa, emCentimos(baldes.at(i).base), emCentimos(baldes.at(i).valor)});
        else
            faixas.append({TAXAS_SLOT_DEFEITO[i], 0, 0});
    }
    return faixas;
}

void decidirComprador(const RegrasVenda::Comprador &entrada, RegrasVenda::DecisaoVenda *d)
{
    d->comprador.nome = cortarAColuna(entrada.nome, 120);
    d->comprador.contribuinte = cortarAColuna(entrada.contribuinte, 20);
    d->comprador.morada = cortarAColuna(entrada.morada, 150);
    d->comprador.codPostal = cortarAColuna(entrada.codPostal, 20);
    d->comprador.localidade = cortarAColuna(entrada.localidade, 80);
    d->nomeDocumento =
        d->comprador.nome.trimmed().isEmpty() ? QStringLiteral("Consumidor Final") : d->comprador.nome;
    d->nifDocumento = d->comprador.contribuinte.trimmed().isEmpty()
                          ? QString::fromLatin1(FiscalManager::NIF_CONSUMIDOR_FINAL)
                          : d->comprador.contribuinte;
}

} // namespace

namespace RegrasVenda {

QString textoValorInvalido()
{
    return I18n::t(QString::fromLatin1(CHAVE_VALOR_INVALIDO));
}

QString recusaDasLinhas(const QList<ItemComanda> &itens)
{
    if (itens.isEmpty())
        return I18n::t(QStringLiteral("erro.conta_vazia"));
    if (!FiscalManager::linhasAceitaveis(itens))
        return textoValorInvalido();
    return QString();
}

QString recusaDaEntrada(const QList<ItemComanda> &itens, const QList<ParcelaPagamento> &pagamentos)
{
    if (itens.isEmpty())
        return I18n::t(QStringLiteral("erro.conta_vazia"));
    if (pagamentos.isEmpty())
        return I18n::t(QStringLiteral("erro.forma_pagamento_falta"));
    const QString linhas = recusaDasLinhas(itens);
    if (!linhas.isEmpty())
        return linhas;
    for (const ParcelaPagamento &p : pagamentos) {
        if (!valorAceitavel(p.valor) || !valorAceitavel(p.recebido))
            return textoValorInvalido();
    }
    return QString();
}

TotaisDocumento totaisDocumento(const QList<ItemComanda> &itens)
{
    TotaisDocumento t;
    t.baldes = FiscalManager::resumoIva(itens);
    t.total = emCentimos(FiscalManager::totalDocumento(itens));
    for (const ResumoTaxaIva &b : t.baldes) {
        t.liquido += emCentimos(b.base);
        t.iva += emCentimos(b.valor);
    }
    return t;
}

DecisaoVenda decidirVenda(const EntradaVenda &entrada)
{
    DecisaoVenda d;
    d.erro = recusaDaEntrada(entrada.itens, entrada.pagamentos);
    if (!d.erro.isEmpty())
        return d;
    if (!entrada.caixaAberta) {
        d.erro = I18n::t(QStringLiteral("erro.caixa_fechada_venda"));
        return d;
    }

    d.totais = totaisDocumento(entrada.itens);
    const double limite = entrada.limiteMaximo > 0 ? entrada.limiteMaximo : LIMITE_POR_OMISSAO;
    const bool fr = d.totais.total > emCentimos(limite);
    d.tipoDoc = fr ? 2 : 1;
    d.docType = fr ? QStringLiteral("FR") : QStringLiteral("FS");

    d.parcelas = aceitarParcelas(entrada.pagamentos);
    if (d.parcelas.isEmpty()) {
        d.erro = I18n::t(QStringLiteral("erro.forma_pagamento_falta"));
        return d;
    }
    qint64 soma = 0;
    for (const ParcelaAceite &p : d.parcelas)
        soma += p.valor;
    if (std::llabs(soma - d.totais.total) > 1) {
        d.erro = I18n::t(QStringLiteral("erro.soma_pagamentos"),
                         {{QStringLiteral("pago"), textoCentimos(soma)},
                          {QStringLiteral("total"), textoCentimos(d.totais.total)}});
        return d;
    }
    acertarParcelas(&d.parcelas, d.totais.total - soma);
    for (const ParcelaAceite &p : d.parcelas) {
        d.somaValor += p.valor;
        d.recebido += p.recebido;
    }
    d.troco = d.recebido - d.somaValor;
    descreverPagamento(&d);
    d.faixas = faixasIva(d.totais.baldes);
    decidirComprador(entrada.comprador, &d);
    return d;
}

void preencherDocumento(const DecisaoVenda &decisao, DocumentoEmitido *doc)
{
    doc->doc_type = decisao.docType;
    doc->total = deCentimos(decisao.totais.total);
    doc->troco = deCentimos(decisao.troco);
    doc->pagamentos.clear();
    for (const ParcelaAceite &p : decisao.parcelas)
        doc->pagamentos.append(ParcelaPagamento{p.metodo, deCentimos(p.valor), deCentimos(p.recebido)});
    doc->adq_nif = decisao.nifDocumento;
    doc->adq_nome = decisao.comprador.nome.trimmed();
    doc->adq_morada = decisao.comprador.morada.trimmed();
    doc->adq_cp = decisao.comprador.codPostal.trimmed();
    doc->adq_localidade = decisao.comprador.localidade.trimmed();
}

QString codigoMetodoPagamento(int numero)
{
    for (const MetodoPagamento &m : METODOS) {
        if (m.numero == numero)
            return QString::fromLatin1(m.codigo);
    }
    return QString();
}

} // namespace RegrasVenda
