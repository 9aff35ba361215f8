#include "app/registos.h"

#include "app/textovalido.h"

#include <QVariantList>

namespace {

// An amount of a map: the default when the key is missing; a value that does not read
// as a number gives 0 and clears *legivel.
double numeroDoMapa(const QVariantMap &mapa, const QString &chave, double porOmissao, bool *legivel)
{
    const auto it = mapa.constFind(chave);
    if (it == mapa.constEnd())
        return porOmissao;
    bool ok = false;
    const double valor = it->toDouble(&ok);
    if (!ok && legivel)
        *legivel = false;
    return ok ? valor : 0.0;
}

} // namespace

void registarTiposMeta()
{
    // Queued connections and QVariant look these types up by name.
    qRegisterMetaType<Artigo>("Artigo");
    qRegisterMetaType<QList<ItemComanda>>("QList<ItemComanda>");
}

QVariantMap itemParaMapa(const ItemComanda &item)
{
    QVariantMap m;
    m.insert(QStringLiteral("artigo_id"), item.artigo_id);
    m.insert(QStringLiteral("codigo"), item.codigo);
    m.insert(QStringLiteral("designacao"), item.designacao);
    m.insert(QStringLiteral("preco_unit"), item.preco_unit);
    m.insert(QStringLiteral("iva"), item.iva);
    m.insert(QStringLiteral("quantidade"), item.quantidade);
    m.insert(QStringLiteral("comentarios"), item.comentarios);
    return m;
}

ItemComanda itemDeMapa(const QVariantMap &mapa, bool *legivel)
{
    ItemComanda item;
    item.artigo_id = mapa.value(QStringLiteral("artigo_id"), item.artigo_id).toInt();
    item.codigo = textoValido(mapa.value(QStringLiteral("codigo")).toString());
    item.designacao = textoValido(mapa.value(QStringLiteral("designacao")).toString());
    item.preco_unit = numeroDoMapa(mapa, QStringLiteral("preco_unit"), item.preco_unit, legivel);
    item.iva = numeroDoMapa(mapa, QStringLiteral("iva"), item.iva, legivel);
    item.quantidade = numeroDoMapa(mapa, QStringLiteral("quantidade"), item.quantidade, legivel);
    item.comentarios = valorValido(mapa.value(QStringLiteral("comentarios")).toStringList()).toStringList();
    return item;
}

QVariantMap parcelaParaMapa(const ParcelaPagamento &parcela)
{
    QVariantMap m;
    m.insert(QStringLiteral("metodo"), parcela.metodo);
    m.insert(QStringLiteral("valor"), parcela.valor);
    m.insert(QStringLiteral("recebido"), parcela.recebido);
    return m;
}

QList<ItemComanda> linhasDocumentoDeMapas(const QVariantList &itens, bool *legivel)
{
    QList<ItemComanda> linhas;
    linhas.reserve(itens.size());
    for (const QVariant &v : itens) {
        ItemComanda item = itemDeMapa(v.toMap(), legivel);
        item.comentarios.clear();
        linhas.append(item);
    }
    return linhas;
}

ParcelaPagamento parcelaDeMapa(const QVariantMap &mapa, bool *legivel)
{
    ParcelaPagamento p;
    p.metodo = textoValido(mapa.value(QStringLiteral("metodo")).toString());
    p.valor = numeroDoMapa(mapa, QStringLiteral("valor"), 0.0, legivel);
    // A method other than cash hands over exactly what it settles.
    p.recebido = numeroDoMapa(mapa, QStringLiteral("recebido"), p.valor, legivel);
    return p;
}

QVariantMap documentoParaMapa(const DocumentoEmitido &doc, MapaDocumento forma)
{
    QVariantMap m;
    m.insert(QStringLiteral("ok"), doc.ok);
    m.insert(QStringLiteral("erro"), doc.erro);
    m.insert(QStringLiteral("doc_id"), doc.doc_id);
    m.insert(QStringLiteral("doc_type"), doc.doc_type);
    m.insert(QStringLiteral("doc_serie"), doc.doc_serie);
    m.insert(QStringLiteral("numero"), doc.numero);
    m.insert(QStringLiteral("atcud"), doc.atcud);
    m.insert(QStringLiteral("key_chrs"), doc.key_chrs);
    m.insert(QStringLiteral("nr_cert"), doc.nr_cert);
    m.insert(QStringLiteral("total"), doc.total);
    m.insert(QStringLiteral("troco"), doc.troco);
    m.insert(QStringLiteral("emit_nif"), doc.emit_nif);
    m.insert(QStringLiteral("adq_nif"), doc.adq_nif);
    if (forma != MapaDocumento::Consulta) {
        m.insert(QStringLiteral("adq_nome"), doc.adq_nome);
        m.insert(QStringLiteral("adq_morada"), doc.adq_morada);
        m.insert(QStringLiteral("adq_cp"), doc.adq_cp);
        m.insert(QStringLiteral("adq_localidade"), doc.adq_localidade);
    }
    m.insert(QStringLiteral("refs_cm"), doc.refs_cm);
    m.insert(QStringLiteral("segunda_via"), doc.segunda_via);
    m.insert(QStringLiteral("n_via"), doc.n_via);
    m.insert(QStringLiteral("d_doc"), doc.d_doc);
    m.insert(QStringLiteral("h_doc"), doc.h_doc);
    if (forma == MapaDocumento::Completo) {
        QVariantList pagamentos;
        pagamentos.reserve(doc.pagamentos.size());
        for (const ParcelaPagamento &p : doc.pagamentos)
            pagamentos.append(parcelaParaMapa(p));
        m.insert(QStringLiteral("pagamentos"), pagamentos);
    }
    return m;
}

QVariantMap artigoParaMapa(const Artigo &artigo)
{
    QVariantMap m;
    m.insert(QStringLiteral("id"), artigo.id);
    m.insert(QStringLiteral("codigo"), artigo.codigo);
    m.insert(QStringLiteral("designacao"), artigo.designacao);
    m.insert(QStringLiteral("preco"), artigo.preco);
    m.insert(QStringLiteral("iva"), artigo.iva);
    m.insert(QStringLiteral("familia_id"), artigo.familia_id);
    m.insert(QStringLiteral("familia_nome"), artigo.familia_nome);
    m.insert(QStringLiteral("cor_hex"), artigo.cor_hex);
    m.insert(QStringLiteral("img"), artigo.img);
    m.insert(QStringLiteral("ativo"), artigo.ativo);
    m.insert(QStringLiteral("flg_venda"), artigo.flg_venda);
    m.insert(QStringLiteral("unidade"), artigo.unidade);
    m.insert(QStringLiteral("iva_codigo"), artigo.iva_codigo);
    return m;
}
