// The customer receipt's data as one map for the scriptable interface: the same content
// as the printed page, with numbers left as numbers and nothing HTML-escaped.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "db/db_caixa.h"
#include "printing/qrcodigo.h"
#include "printing/recibohtml.h"
#include "sales/fiscalmanager.h"

#include <QDateTime>

namespace {

// Only the four known codes have a translation key: "mbway" looks up "pagamento.metodo_mbway". Any
// other text is returned unchanged, so an unknown method is shown as it was recorded.
QString rotuloPagamentoTraduzido(const QString &metodo)
{
    if (metodo == QLatin1String("mb") || metodo == QLatin1String("cash")
        || metodo == QLatin1String("mbway") || metodo == QLatin1String("outros"))
        return I18n::t(QStringLiteral("pagamento.metodo_") + metodo);
    return metodo;
}

// Rebuilds the document from loosely typed maps. A missing key does not fail: it reads as 0, false
// or empty text. A sale map without nr_cert therefore gives 0, which the receipt later presents as
// test mode.
DocumentoEmitido documentoDeVenda(const QVariantMap &venda, const QVariantList &pagamentos)
{
    DocumentoEmitido doc;
    doc.doc_type = venda.value(QStringLiteral("doc_type")).toString();
    doc.doc_serie = venda.value(QStringLiteral("doc_serie")).toString();
    doc.numero = venda.value(QStringLiteral("numero")).toInt();
    doc.atcud = venda.value(QStringLiteral("atcud")).toString();
    doc.key_chrs = venda.value(QStringLiteral("key_chrs")).toString();
    doc.nr_cert = venda.value(QStringLiteral("nr_cert")).toInt();
    doc.total = venda.value(QStringLiteral("total")).toDouble();
    doc.troco = venda.value(QStringLiteral("troco")).toDouble();
    doc.emit_nif = venda.value(QStringLiteral("emit_nif")).toString();
    doc.adq_nif = venda.value(QStringLiteral("adq_nif")).toString();
    doc.adq_nome = venda.value(QStringLiteral("adq_nome")).toString();
    doc.adq_morada = venda.value(QStringLiteral("adq_morada")).toString();
    doc.adq_cp = venda.value(QStringLiteral("adq_cp")).toString();
    doc.adq_localidade = venda.value(QStringLiteral("adq_localidade")).toString();
    // The customer fields above must be filled in before this call, and code that reads them from
    // doc comes after it.
    limparDadosClienteRecibo(doc);
    doc.segunda_via = venda.value(QStringLiteral("segunda_via"), false).toBool();
    doc.n_via = venda.value(QStringLiteral("n_via")).toInt();
    doc.d_doc = venda.value(QStringLiteral("d_doc")).toString();
    doc.h_doc = venda.value(QStringLiteral("h_doc")).toString();
    const QVariantList refs = venda.value(QStringLiteral("refs_cm")).toList();
    for (const QVariant &r : refs)
        doc.refs_cm << r.toString();
    // A second copy's map carries the figures its document was issued with.
    for (const QVariant &v : venda.value(QStringLiteral("ivas_guardados")).toList()) {
        const QVariantMap m = v.toMap();
        // The braces fill the struct by position, so these three values must keep the order in
        // which its fields are declared.
        doc.ivas_guardados << ResumoTaxaIva{m.value(QStringLiteral("taxa")).toDouble(),
                                            m.value(QStringLiteral("base")).toDouble(),
                                            m.value(QStringLiteral("valor")).toDouble()};
    }
    for (const QVariant &v : venda.value(QStringLiteral("totais_artigos_guardados")).toList())
        doc.totais_artigos_guardados << v.toDouble();
    // The payments come in a list of their own, not inside the sale map, and keep their order on
    // the receipt.
    for (const QVariant &p : pagamentos) {
        const QVariantMap m = p.toMap();
        ParcelaPagamento parcela;
        parcela.metodo = m.value(QStringLiteral("metodo")).toString();
        parcela.valor = m.value(QStringLiteral("valor")).toDouble();
        doc.pagamentos << parcela;
    }
    return doc;
}

// The defaults apply only when the key is missing: a line without "iva" gets 23 and one without
// "quantidade" gets 1, but an explicit 0 stays 0. A value that is present and cannot be read as a
// number also becomes 0.
ItemComanda linhaDeMapa(const QVariantMap &m)
{
    ItemComanda item;
    item.artigo_id = m.value(QStringLiteral("artigo_id")).toInt();
    item.designacao = m.value(QStringLiteral("designacao")).toString();
    item.preco_unit = m.value(QStringLiteral("preco_unit")).toDouble();
    item.iva = m.value(QStringLiteral("iva"), 23.0).toDouble();
    item.quantidade = m.value(QStringLiteral("quantidade"), 1.0).toDouble();
    return item;
}

} // namespace

// Everything about the sale comes from the arguments, while the shop's details come from its
// settings. Items and sale are first turned into typed values; date, taxes, QR code and article
// lines are then worked out from those, and the results are laid out in one map.
QVariantMap DatabaseManager::prepararReciboQml(const QString &mesa_nome, const QString &operador_nome,
                                               const QVariantList &itens, const QVariantList &pagamentos,
                                               const QVariantMap &venda)
{
    QList<ItemComanda> linhas;
    for (const QVariant &v : itens)
        linhas << linhaDeMapa(v.toMap());
    const DocumentoEmitido doc = documentoDeVenda(venda, pagamentos);

    // This one value gives both the date in the QR code and the date and time shown, so the two
    // cannot disagree. The current time is handed in here, which makes this the only place where
    // the clock is read.
    const DataHoraRecibo quando = dataHoraRecibo(doc, QDateTime::currentDateTime());
    // Computed once and used twice, for the QR code and for the tax summary, so both carry the
    // same figures.
    const QList<ResumoTaxaIva> ivas = ivasDoRecibo(linhas, doc);
    const QString modulo = AppFiscal::modulo();

    // Stays empty unless the module is "PT"; the key is still returned, so the page can test for
    // an empty string. The image travels as a data URL and needs no temporary file.
    QString qrImagem;
    if (modulo == QLatin1String("PT"))
        qrImagem = dataUrlPng(
            imagemQrCode(FiscalManager::conteudoQrCode(doc, ivas, dataQrRecibo(quando.data))));

    QVariantList artigos;
    // The lines shown come from artigosDoRecibo, not straight from itens, and may not match them
    // one to one. The unit price is asked of each article, while the total is taken as it stands
    // and not multiplied again here.
    for (const ArtigoRecibo &a : artigosDoRecibo(linhas, doc)) {
        artigos << QVariantMap{
            {QStringLiteral("designacao"), a.designacao},
            {QStringLiteral("quantidade"), a.quantidade},
            {QStringLiteral("precoUnit"), a.precoUnit()},
            {QStringLiteral("iva"), a.iva},
            {QStringLiteral("total"), a.total},
        };
    }

    QVariantList parcelas;
    for (const ParcelaPagamento &p : doc.pagamentos) {
        // Carries both the raw code and its label, so a script can decide by "metodo" while
        // showing translated text.
        parcelas << QVariantMap{
            {QStringLiteral("metodo"), p.metodo},
            {QStringLiteral("label"), rotuloPagamentoTraduzido(p.metodo)},
            {QStringLiteral("valor"), p.valor},
        };
    }

    QVariantList resumo;
    for (const ResumoTaxaIva &r : ivas) {
        resumo << QVariantMap{
            {QStringLiteral("taxa"), r.taxa},
            {QStringLiteral("base"), r.base},
            {QStringLiteral("valor"), r.valor},
        };
    }

    // Read beforehand so the "Tel: " prefix appears only when there is a number; otherwise the
    // contact line is an empty string.
    const QString telefone = AppFiscal::campoLoja(QStringLiteral("telefone"));
    // Decides whether the customer's tax number is shown. When it does not count, "clienteNif" is
    // empty even though doc.adq_nif may hold text.
    const bool nifConta = nifAdquirenteConta(doc.adq_nif);
    const QString joiner = QStringLiteral(" · ");

    // Every key is present whatever the sale holds; what does not apply is empty, 0 or false. The
    // document number joins type, series and number, so "FT", "A" and 12 give "FT A/12". nr_cert
    // drives two entries that must agree: 0 sets modoTeste and the test wording in numAt, while
    // 123 clears modoTeste and gives "Cert. AT nº 123".
    return {
        {QStringLiteral("numDoc"), doc.doc_type + QLatin1Char(' ') + doc.doc_serie
                                       + QLatin1Char('/') + QString::number(doc.numero)},
        {QStringLiteral("segundaVia"), doc.segunda_via},
        {QStringLiteral("nVia"), doc.n_via},
        {QStringLiteral("refsCm"), doc.refs_cm},
        {QStringLiteral("lojaNome"), nomeLojaOuMarca()},
        {QStringLiteral("lojaFiscalNome"), AppFiscal::campoLoja(QStringLiteral("nome_fiscal"))},
        {QStringLiteral("lojaNifLabel"),
         modulo == QLatin1String("MZ") ? QStringLiteral("NUIT") : QStringLiteral("NIF")},
        {QStringLiteral("lojaNif"), AppFiscal::campoLoja(QStringLiteral("nif"))},
        {QStringLiteral("lojaEndereco"), partesEnderecoLoja().join(joiner)},
        {QStringLiteral("lojaContactos"),
         telefone.isEmpty() ? QString() : QStringLiteral("Tel: ") + telefone},
        {QStringLiteral("lojaWeb"), partesWebLoja().join(joiner)},
        {QStringLiteral("lojaSlogan"), AppFiscal::campoLoja(QStringLiteral("slogan"))},
        {QStringLiteral("temCliente"), temClienteRecibo(doc)},
        {QStringLiteral("clienteNome"), doc.adq_nome},
        {QStringLiteral("clienteNif"), nifConta ? doc.adq_nif : QString()},
        {QStringLiteral("clienteMorada"), doc.adq_morada},
        {QStringLiteral("clienteCp"), doc.adq_cp},
        {QStringLiteral("clienteLocalidade"), doc.adq_localidade},
        {QStringLiteral("mesaNome"), mesa_nome},
        {QStringLiteral("operadorNome"), operador_nome},
        {QStringLiteral("dataDoc"), quando.data},
        {QStringLiteral("horaDoc"), quando.hora},
        {QStringLiteral("modulo"), modulo},
        {QStringLiteral("modoTeste"), doc.nr_cert == 0},
        {QStringLiteral("numAt"), doc.nr_cert == 0
                                      ? QStringLiteral("Nº TESTE/AT (chaves de teste)")
                                      : QStringLiteral("Cert. AT nº ") + QString::number(doc.nr_cert)},
        {QStringLiteral("keyChrs"), doc.key_chrs},
        {QStringLiteral("atcud"), doc.atcud},
        {QStringLiteral("qrImagem"), qrImagem},
        {QStringLiteral("itens"), artigos},
        {QStringLiteral("total"), doc.total},
        {QStringLiteral("troco"), doc.troco},
        {QStringLiteral("pagamentos"), parcelas},
        {QStringLiteral("ivaBreakdown"), resumo},
    };
}
