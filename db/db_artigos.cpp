// Articles as the catalogue screen maintains them: the list, the next numeric code, the
// save and the soft delete, with their invokable twins and the fiscal module's VAT rates.
#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "app/textovalido.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

// Lists every article not marked as deleted, the deactivated ones included, so they can be edited
// and activated again. The left join keeps articles without a family; their family name is NULL,
// which SQLite sorts first. A failed query returns the same empty list as a catalogue without
// articles.
QList<ArtigoGestao> DatabaseManager::gestaoArtigos()
{
    QList<ArtigoGestao> lista;
    QSqlQuery q(bd);
    // Rows are read once from first to last, so the driver need not keep earlier ones; this has to
    // be set before the query runs.
    q.setForwardOnly(true);
    const QString sql = QStringLiteral(
        "SELECT a.id, a.codigo, a.designacao, a.preco1, a.iva, a.desactivo,\n"
        "a.familia, f.nome AS familia_nome, f.cor_hex,\n"
        "a.seccao_id, a.flg_venda, a.flg_compra, a.baixa_stock,\n"
        "a.stock, a.stock_minimo, a.iva_compra, a.img,\n"
        "COALESCE(a.unidades, 'un') AS unidade,\n"
        "COALESCE(a.iva_codigo, 'normal') AS iva_codigo,\n"
        "COALESCE(a.iva_compra_codigo, 'normal') AS iva_compra_codigo\n"
        "FROM artigos a\n"
        "LEFT JOIN familias f ON f.id = a.familia\n"
        "WHERE COALESCE(a.apagado, 0) = 0\n"
        "ORDER BY f.nome, a.designacao");
    if (!executar(q, sql))
        return lista;

    // Positions are looked up once, before the loop, instead of by name for each row. The names
    // must match the aliases of the SELECT, so the column unidades is found as "unidade". A name
    // that is not there gives -1, and reading that position yields an invalid value that converts
    // to zero, false or an empty text.
    const QSqlRecord rec = q.record();
    const auto coluna = [&rec](const char *nome) { return rec.indexOf(QLatin1String(nome)); };
    const int cId = coluna("id"), cCodigo = coluna("codigo"), cDesignacao = coluna("designacao");
    const int cPreco = coluna("preco1"), cIva = coluna("iva"), cDesactivo = coluna("desactivo");
    const int cFamilia = coluna("familia"), cFamiliaNome = coluna("familia_nome"), cCor = coluna("cor_hex");
    const int cSeccao = coluna("seccao_id"), cVenda = coluna("flg_venda"), cCompra = coluna("flg_compra");
    const int cBaixa = coluna("baixa_stock"), cStock = coluna("stock"), cMinimo = coluna("stock_minimo");
    const int cIvaCompra = coluna("iva_compra"), cImg = coluna("img"), cUnidade = coluna("unidade");
    const int cIvaCodigo = coluna("iva_codigo"), cIvaCompraCodigo = coluna("iva_compra_codigo");

    while (q.next()) {
        ArtigoGestao a;
        a.id = q.value(cId).toInt();
        a.codigo = q.value(cCodigo).toString();
        a.designacao = q.value(cDesignacao).toString();
        a.preco1 = q.value(cPreco).toDouble();
        a.iva = q.value(cIva).toDouble();
        a.desactivo = q.value(cDesactivo).toBool();
        // NULL converts to 0 here, so 0 stands for an article without a family; the joined name
        // and colour then come out empty.
        a.familia = q.value(cFamilia).toInt();
        a.familia_nome = q.value(cFamiliaNome).toString();
        a.cor_hex = q.value(cCor).toString();
        a.seccao_id = q.value(cSeccao).toInt();
        a.flg_venda = q.value(cVenda).toBool();
        a.flg_compra = q.value(cCompra).toBool();
        a.baixa_stock = q.value(cBaixa).toBool();
        a.stock = q.value(cStock).toDouble();
        a.stock_minimo = q.value(cMinimo).toDouble();
        a.iva_compra = q.value(cIvaCompra).toDouble();
        a.img = q.value(cImg).toString();
        // The query replaced NULLs; these cover columns that hold an empty text.
        a.unidade = db_textoOu(q.value(cUnidade).toString(), QStringLiteral("un"));
        a.iva_codigo = db_textoOu(q.value(cIvaCodigo).toString(), QStringLiteral("normal"));
        a.iva_compra_codigo = db_textoOu(q.value(cIvaCompraCodigo).toString(), QStringLiteral("normal"));
        lista.append(a);
    }
    return lista;
}

// Proposes one more than the highest code that is entirely a number. Codes "007", " 12 " and "A3"
// give 13: blanks are trimmed, leading zeros do not matter and "A3" is skipped. Gaps are not
// filled, and deleted articles count too, so their codes do not come up again. Nothing is
// reserved: the number stays a proposal until an article is saved with it.
qint64 DatabaseManager::proximoCodigoArtigo()
{
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    qint64 maior = 0;
    // A failed query and a table without numeric codes both lead to 1.
    if (!executar(q, QStringLiteral("SELECT codigo FROM artigos")))
        return 1;
    while (q.next()) {
        bool ok = false;
        // A code too large for an int, such as a thirteen-digit barcode, fails the conversion and
        // is skipped, so it does not push the sequence up to its own range. The 64-bit maior
        // leaves room for the final + 1 even after the largest int.
        const int codigo = q.value(0).toString().trimmed().toInt(&ok, 10);
        if (ok && codigo > maior)
            maior = codigo;
    }
    return maior + 1;
}

// An id below 1 inserts a new article and any other updates the row with that id. Both ways set
// sync_pendente to 1. On failure the reason reaches the caller through erro, set here for a
// missing name and otherwise handed on to alterarCatalogo.
bool DatabaseManager::gestaoSalvarArtigo(const ArtigoGestao &artigo, QString &erro)
{
    // Trimming serves only the test; the name is stored with whatever blanks surround it.
    if (artigo.designacao.trimmed().isEmpty()) {
        erro = I18n::t(QStringLiteral("erro.designacao_obrigatoria"));
        return false;
    }
    const QVariant familia = db_idOuNulo(artigo.familia);
    const QVariant seccao = db_idOuNulo(artigo.seccao_id);
    const QVariant img = db_textoOuNulo(artigo.img);
    const QString unidade = db_textoOu(artigo.unidade, QStringLiteral("un"));
    const QString ivaCodigo = db_textoOu(artigo.iva_codigo, QStringLiteral("normal"));
    const QString ivaCompraCodigo = db_textoOu(artigo.iva_compra_codigo, QStringLiteral("normal"));
    // Only the price is rounded to cents; VAT rates and stock quantities are bound as they came.
    const double preco = arredondarCentimos(artigo.preco1);
    const auto flag = [](bool b) { return b ? 1 : 0; };

    // Values are bound by position, so each list must follow the column order of its own
    // statement. The two orders differ: desactivo comes right after familia in the INSERT but
    // after unidades in the UPDATE. The opening stock and a fresh uid are written only on
    // insertion.
    if (artigo.id < 1)
        return alterarCatalogo(
            QStringLiteral("INSERT INTO artigos (codigo, designacao, preco1, iva, familia, desactivo, seccao_id, "
                           "flg_venda, flg_compra, baixa_stock, stock, stock_minimo, iva_compra, img, unidades, "
                           "iva_codigo, iva_compra_codigo, uid, sync_pendente) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {artigo.codigo, artigo.designacao, preco, artigo.iva, familia, flag(artigo.desactivo), seccao,
             flag(artigo.flg_venda), flag(artigo.flg_compra), flag(artigo.baixa_stock), artigo.stock,
             artigo.stock_minimo, artigo.iva_compra, img, unidade, ivaCodigo, ivaCompraCodigo, db_novoUid()},
            &erro);
    // Stock moves through its own movements, and the uid and the deleted mark are not
    // the editor's: an update leaves all three as they are.
    return alterarCatalogo(
        QStringLiteral("UPDATE artigos SET codigo=?, designacao=?, preco1=?, iva=?, familia=?, seccao_id=?, "
                       "flg_venda=?, flg_compra=?, baixa_stock=?, stock_minimo=?, iva_compra=?, img=?, "
                       "unidades=?, desactivo=?, iva_codigo=?, iva_compra_codigo=?, sync_pendente=1 "
                       "WHERE id=?"),
        {artigo.codigo, artigo.designacao, preco, artigo.iva, familia, seccao, flag(artigo.flg_venda),
         flag(artigo.flg_compra), flag(artigo.baixa_stock), artigo.stock_minimo, artigo.iva_compra, img,
         unidade, flag(artigo.desactivo), ivaCodigo, ivaCompraCodigo, artigo.id},
        &erro);
}

// The row stays in the table, so whatever refers to its id still finds it; gestaoArtigos filters
// it out. No error text is requested, so the caller learns only whether the change succeeded.
bool DatabaseManager::gestaoEliminarArtigo(int id)
{
    return alterarCatalogo(QStringLiteral("UPDATE artigos SET apagado = 1 WHERE id = ?"), {id});
}

// ---- Invokable twins ------------------------------------------------------------

QVariantList DatabaseManager::gestaoArtigosQml()
{
    QVariantList lista;
    const QList<ArtigoGestao> artigos = gestaoArtigos();
    lista.reserve(artigos.size());
    for (const ArtigoGestao &a : artigos) {
        // The keys are the ones gestaoSalvarArtigoQml reads, so an entry can be edited and handed
        // back. On that way back familia_nome and the two rates are ignored, and cor_hex is not
        // passed on at all.
        lista.append(QVariantMap{
            {QStringLiteral("id"), a.id},
            {QStringLiteral("codigo"), a.codigo},
            {QStringLiteral("designacao"), a.designacao},
            {QStringLiteral("preco1"), a.preco1},
            {QStringLiteral("iva"), a.iva},
            {QStringLiteral("familia"), a.familia},
            {QStringLiteral("familia_nome"), a.familia_nome},
            {QStringLiteral("desactivo"), a.desactivo},
            {QStringLiteral("seccao_id"), a.seccao_id},
            {QStringLiteral("flg_venda"), a.flg_venda},
            {QStringLiteral("flg_compra"), a.flg_compra},
            {QStringLiteral("baixa_stock"), a.baixa_stock},
            {QStringLiteral("stock"), a.stock},
            {QStringLiteral("stock_minimo"), a.stock_minimo},
            {QStringLiteral("iva_compra"), a.iva_compra},
            {QStringLiteral("img"), a.img},
            {QStringLiteral("unidade"), a.unidade},
            {QStringLiteral("iva_codigo"), a.iva_codigo},
            {QStringLiteral("iva_compra_codigo"), a.iva_compra_codigo},
        });
    }
    return lista;
}

QString DatabaseManager::proximoCodigoArtigoQml()
{
    return QString::number(proximoCodigoArtigo());
}

// Missing keys take the defaults given here, and a missing id means a new article. For an existing
// article the map should therefore be complete: leaving out flg_venda stores it as true and
// leaving out preco1 stores a price of 0, whatever the row held before. Only stock is exempt,
// because an update does not write it.
QVariantMap DatabaseManager::gestaoSalvarArtigoQml(const QVariantMap &recebidos)
{
    const QVariantMap dados = mapaValido(recebidos);
    ArtigoGestao a;
    a.id = dados.value(QStringLiteral("id"), 0).toInt();
    a.codigo = dados.value(QStringLiteral("codigo")).toString();
    a.designacao = dados.value(QStringLiteral("designacao")).toString();
    a.preco1 = dados.value(QStringLiteral("preco1"), 0.0).toDouble();
    a.familia = dados.value(QStringLiteral("familia"), 0).toInt();
    a.seccao_id = dados.value(QStringLiteral("seccao_id"), 0).toInt();
    a.flg_venda = dados.value(QStringLiteral("flg_venda"), true).toBool();
    a.flg_compra = dados.value(QStringLiteral("flg_compra"), false).toBool();
    a.baixa_stock = dados.value(QStringLiteral("baixa_stock"), false).toBool();
    a.stock = dados.value(QStringLiteral("stock"), 0.0).toDouble();
    a.stock_minimo = dados.value(QStringLiteral("stock_minimo"), 0.0).toDouble();
    a.img = dados.value(QStringLiteral("img")).toString();
    a.unidade = dados.value(QStringLiteral("unidade"), QStringLiteral("un")).toString();
    a.desactivo = dados.value(QStringLiteral("desactivo"), false).toBool();
    a.iva_codigo = dados.value(QStringLiteral("iva_codigo"), QStringLiteral("normal")).toString();
    a.iva_compra_codigo = dados.value(QStringLiteral("iva_compra_codigo"), QStringLiteral("normal")).toString();
    // The rates always come from the category codes of the active fiscal module, never
    // from the caller.
    a.iva = AppFiscal::taxaPorCodigo(a.iva_codigo);
    // Computed after both codes are read, since each rate depends on its code. Sales and purchase
    // have separate codes, so the two rates may differ.
    a.iva_compra = AppFiscal::taxaPorCodigo(a.iva_compra_codigo);

    QString erro;
    const bool ok = gestaoSalvarArtigo(a, erro);
    return db_resultado(ok, erro);
}

bool DatabaseManager::gestaoEliminarArtigoQml(int id)
{
    return gestaoEliminarArtigo(id);
}

// Offers the rates for display, in the order the fiscal module gives them. Saving an article
// through gestaoSalvarArtigoQml takes a category code, not one of these numbers.
QVariantList DatabaseManager::taxasIvaQml()
{
    QVariantList lista;
    for (const double taxa : AppFiscal::taxasIva())
        lista.append(taxa);
    return lista;
}
