// Data of the three cash receipts (opening, movement, closing) as maps of raw values, for
// a front end that lays the receipt out itself.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "db/db_caixa.h"

#include <QDateTime>

namespace {

// The clock is read at each call and nothing is stored, so preparing the same receipt twice gives
// two different times. The result is finished text in local time, day first.
QString agoraRecibo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Used for articles, cancelled lines and cancelled orders alike, so a row without a name still
// shows something the reader can identify. Only an empty name falls back: one made of spaces is
// kept, and two empty texts give an empty result.
QString designacaoOuCodigo(const QString &designacao, const QString &codigo)
{
    return designacao.isEmpty() ? codigo : designacao;
}

} // namespace

QString nomeLojaOuMarca()
{
    const QString nome = AppFiscal::campoLoja(QStringLiteral("nome"));
    return nome.isEmpty() ? AppFiscal::marca() : nome;
}

// Only the store name and the time are obtained here. The session is not looked up, so the caller
// must pass an id, operator and amount that belong together. The amount goes out as a plain number
// and formatting is left to the front end.
QVariantMap DatabaseManager::prepararCaixaReciboAberturaQml(int sessaoId, const QString &operadorNome, double fundo)
{
    return {
        {QStringLiteral("tipo"), QStringLiteral("abertura")},
        {QStringLiteral("lojaNome"), nomeLojaOuMarca()},
        {QStringLiteral("sessaoId"), sessaoId},
        {QStringLiteral("operadorNome"), operadorNome},
        {QStringLiteral("dataHora"), agoraRecibo()},
        {QStringLiteral("fundo"), fundo},
    };
}

// The key "tipo" already names the kind of receipt, so the kind of movement travels as "tipoMov".
// The balance is taken as given and is not worked out from the amount: the caller passes the
// balance as it stands after the movement.
QVariantMap DatabaseManager::prepararCaixaReciboMovimentoQml(int sessaoId, const QString &tipo,
                                                             const QString &operadorNome, double valor,
                                                             const QString &motivo, double saldoApos)
{
    return {
        {QStringLiteral("tipo"), QStringLiteral("movimento")},
        {QStringLiteral("lojaNome"), nomeLojaOuMarca()},
        {QStringLiteral("sessaoId"), sessaoId},
        {QStringLiteral("tipoMov"), tipo},
        {QStringLiteral("operadorNome"), operadorNome},
        {QStringLiteral("dataHora"), agoraRecibo()},
        {QStringLiteral("valor"), valor},
        {QStringLiteral("motivo"), motivo},
        {QStringLiteral("saldoApos"), saldoApos},
    };
}

// Joins two sources: the names, balances and difference come from the caller, while the period and
// the sales figures are read by session id. The counted balance and the difference go into the map
// even when comContagem is false, so the reader must test that flag before showing them.
QVariantMap DatabaseManager::prepararCaixaReciboFechoQml(int sessaoId, const QString &abertaPor,
                                                         const QString &fechadaPor, double saldoEsperado,
                                                         bool comContagem, double saldoContado, double diferenca,
                                                         int posto)
{
    QString dataAbertura;
    QString dataFecho;
    // Both texts are filled through the pointers; one left untouched goes into the map empty.
    periodoSessaoCaixa(sessaoId, &dataAbertura, &dataFecho);
    // One summary feeds all the lists below as well as the document count and total, so the parts
    // of the receipt come from the same reading.
    const ResumoVendasPeriodo resumo = resumoFechoCaixa(sessaoId, posto);

    QVariantList metodos;
    for (const VendaPorMetodo &v : resumo.porMetodo)
        metodos << QVariantMap{{QStringLiteral("metodo"), v.metodo},
                               {QStringLiteral("n"), v.n},
                               {QStringLiteral("total"), v.total}};

    QVariantList iva;
    for (const ResumoTaxaIva &r : resumo.resumoIva)
        iva << QVariantMap{{QStringLiteral("taxa"), r.taxa},
                           {QStringLiteral("base"), r.base},
                           {QStringLiteral("valor"), r.valor}};

    QVariantList artigos;
    for (const VendaArtigo &v : resumo.vendasArtigos)
        artigos << QVariantMap{{QStringLiteral("designacao"), designacaoOuCodigo(v.designacao, v.codigo)},
                               {QStringLiteral("qtd"), v.qtd},
                               {QStringLiteral("total"), v.total}};

    QVariantList anulacoes;
    for (const DocumentoAnulado &a : resumo.anulacoes) {
        // Declared inside the loop so that each cancelled document starts with an empty list;
        // declared outside, it would also carry the lines of the documents before it.
        QVariantList linhas;
        for (const LinhaAnulada &l : a.linhas)
            linhas << QVariantMap{{QStringLiteral("designacao"), designacaoOuCodigo(l.designacao, l.codigo)},
                                  {QStringLiteral("quantidade"), l.quantidade},
                                  {QStringLiteral("valor"), l.valor}};
        // Only the first five characters of the time are kept: "14:35:20" becomes "14:35", and a
        // shorter text stays whole.
        anulacoes << QVariantMap{
            {QStringLiteral("docType"), a.doc_type},
            {QStringLiteral("docSerie"), a.doc_serie},
            {QStringLiteral("numero"), a.numero},
            {QStringLiteral("hDoc"), a.h_doc.left(5)},
            {QStringLiteral("totValor"), a.tot_valor},
            {QStringLiteral("operador"), a.operador},
            {QStringLiteral("linhas"), linhas},
        };
    }

    QVariantList pedidos;
    // In a text laid out as "yyyy-MM-dd HH:mm:ss" the hour starts at index 11, after the ten
    // characters of the date and the separator, so mid(11, 5) gives "HH:mm". A text with no time
    // part gives an empty one.
    for (const PedidoAnulado &p : resumo.pedidosAnulados)
        pedidos << QVariantMap{
            {QStringLiteral("criadoEm"), p.criado_em.mid(11, 5)},
            {QStringLiteral("mesaNome"), p.mesa_nome},
            {QStringLiteral("designacao"), designacaoOuCodigo(p.designacao, p.codigo)},
            {QStringLiteral("qtd"), p.qtd},
            {QStringLiteral("operador"), p.operador},
        };

    // Unlike the other two receipts this map has no "dataHora": its times are the opening and
    // closing of the session.
    return {
        {QStringLiteral("tipo"), QStringLiteral("fecho")},
        {QStringLiteral("lojaNome"), nomeLojaOuMarca()},
        {QStringLiteral("sessaoId"), sessaoId},
        {QStringLiteral("abertaPor"), abertaPor},
        {QStringLiteral("fechadaPor"), fechadaPor},
        {QStringLiteral("dataAbertura"), dataAbertura},
        {QStringLiteral("dataFecho"), dataFecho},
        {QStringLiteral("nDocs"), resumo.nDocs},
        {QStringLiteral("totValor"), resumo.totValor},
        {QStringLiteral("saldoEsperado"), saldoEsperado},
        {QStringLiteral("comContagem"), comContagem},
        {QStringLiteral("saldoContado"), saldoContado},
        {QStringLiteral("diferenca"), diferenca},
        {QStringLiteral("porMetodo"), metodos},
        {QStringLiteral("resumoIva"), iva},
        {QStringLiteral("vendasArtigos"), artigos},
        {QStringLiteral("anulacoes"), anulacoes},
        {QStringLiteral("pedidosAnulados"), pedidos},
    };
}
