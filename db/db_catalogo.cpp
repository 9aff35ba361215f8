// The order screen's read-only view of the catalogue: sellable articles with their
// family, the active families, the decimals of a unit and catalogue image files.
#include "app/arranque.h"
#include "app/databasemanager.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QVariant>

// With so_ativos false the deactivated articles come too, marked by ativo, but articles not for
// sale or deleted stay out in both cases. A failed query returns the same empty list as an empty
// catalogue, so the caller cannot tell them apart from the result.
QList<Artigo> DatabaseManager::artigos(bool so_ativos)
{
    QList<Artigo> resultado;
    // The LEFT JOIN keeps an article whose family is missing; its family name and colour then read
    // as empty texts. A NULL sale flag counts as sellable and a NULL deleted flag as not deleted.
    // The aliases matter, because the columns are looked up by these names below.
    QString sql = QStringLiteral(
        "SELECT a.id, a.codigo, a.designacao, a.preco1 AS preco, a.iva, "
        "a.familia AS familia_id, a.img, f.nome AS familia_nome, f.cor_hex, a.desactivo, "
        "COALESCE(a.flg_venda, 1) AS flg_venda, "
        "COALESCE(a.unidades, 'un') AS unidade, "
        "COALESCE(a.iva_codigo, 'normal') AS iva_codigo "
        "FROM artigos a "
        "LEFT JOIN familias f ON f.id = a.familia "
        "WHERE COALESCE(a.flg_venda, 1) = 1 AND COALESCE(a.apagado, 0) = 0");
    // Extends the WHERE clause, so it has to be added before the ORDER BY; the leading space keeps
    // the two pieces of SQL apart.
    if (so_ativos)
        sql += QStringLiteral(" AND a.desactivo = 0");
    sql += QStringLiteral(" ORDER BY a.familia, a.designacao");

    QSqlQuery q(bd);
    // Must be set before the query runs. The rows are read once with next(), so the driver need
    // not keep them for moving back.
    q.setForwardOnly(true);
    if (!executar(q, sql))
        return resultado;

    // Positions are resolved by name once, before the loop, so the order of the SELECT can change
    // freely. A name that no longer matches gives -1, and its field would then read as 0 or empty
    // text in every row.
    const QSqlRecord rec = q.record();
    const int cId = rec.indexOf(QStringLiteral("id"));
    const int cCodigo = rec.indexOf(QStringLiteral("codigo"));
    const int cDesignacao = rec.indexOf(QStringLiteral("designacao"));
    const int cPreco = rec.indexOf(QStringLiteral("preco"));
    const int cIva = rec.indexOf(QStringLiteral("iva"));
    const int cFamilia = rec.indexOf(QStringLiteral("familia_id"));
    const int cFamiliaNome = rec.indexOf(QStringLiteral("familia_nome"));
    const int cCor = rec.indexOf(QStringLiteral("cor_hex"));
    const int cImg = rec.indexOf(QStringLiteral("img"));
    const int cDesactivo = rec.indexOf(QStringLiteral("desactivo"));
    const int cVenda = rec.indexOf(QStringLiteral("flg_venda"));
    const int cUnidade = rec.indexOf(QStringLiteral("unidade"));
    const int cIvaCodigo = rec.indexOf(QStringLiteral("iva_codigo"));

    while (q.next()) {
        Artigo a;
        a.id = q.value(cId).toInt();
        a.codigo = q.value(cCodigo).toString();
        a.designacao = q.value(cDesignacao).toString();
        a.preco = q.value(cPreco).toDouble();
        a.iva = q.value(cIva).toDouble();
        a.familia_id = q.value(cFamilia).toInt();
        a.familia_nome = q.value(cFamiliaNome).toString();
        a.cor_hex = q.value(cCor).toString();
        a.img = q.value(cImg).toString();
        // The table stores the opposite sense: desactivo 0 gives ativo true.
        a.ativo = !q.value(cDesactivo).toBool();
        a.flg_venda = q.value(cVenda).toBool();
        // COALESCE in the query replaces only NULL; a stored empty text passes through it, which
        // is why the default is given again here and for the VAT code.
        a.unidade = db_textoOu(q.value(cUnidade).toString(), QStringLiteral("un"));
        a.iva_codigo = db_textoOu(q.value(cIvaCodigo).toString(), QStringLiteral("normal"));
        resultado.append(a);
    }
    return resultado;
}

// Goes through artigos(), so filter, order and defaults are the same for both. A new article field
// has to be added to the SELECT, to the row reading and to this map before the screen can see it.
QVariantList DatabaseManager::artigosQml(bool so_ativos)
{
    QVariantList lista;
    const QList<Artigo> linhas = artigos(so_ativos);
    lista.reserve(linhas.size());
    for (const Artigo &a : linhas) {
        QVariantMap mapa;
        mapa.insert(QStringLiteral("id"), a.id);
        mapa.insert(QStringLiteral("codigo"), a.codigo);
        mapa.insert(QStringLiteral("designacao"), a.designacao);
        mapa.insert(QStringLiteral("preco"), a.preco);
        mapa.insert(QStringLiteral("iva"), a.iva);
        mapa.insert(QStringLiteral("familia_id"), a.familia_id);
        mapa.insert(QStringLiteral("familia_nome"), a.familia_nome);
        mapa.insert(QStringLiteral("cor_hex"), a.cor_hex);
        mapa.insert(QStringLiteral("img"), a.img);
        mapa.insert(QStringLiteral("ativo"), a.ativo);
        mapa.insert(QStringLiteral("flg_venda"), a.flg_venda);
        mapa.insert(QStringLiteral("unidade"), a.unidade);
        mapa.insert(QStringLiteral("iva_codigo"), a.iva_codigo);
        lista.append(mapa);
    }
    return lista;
}

// The values are read by position, 0 to 3, so the order of the SELECT and the reads below must
// change together. A failed query gives an empty list.
QVariantList DatabaseManager::familias()
{
    QVariantList lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT id, nome, cor_hex, img FROM familias WHERE ativo = 1 ORDER BY id, nome")))
        return lista;
    while (q.next()) {
        QVariantMap mapa;
        mapa.insert(QStringLiteral("id"), q.value(0).toInt());
        mapa.insert(QStringLiteral("nome"), q.value(1).toString());
        mapa.insert(QStringLiteral("cor_hex"), q.value(2).toString());
        mapa.insert(QStringLiteral("img"), q.value(3).toString());
        lista.append(mapa);
    }
    return lista;
}

// Case and surrounding spaces do not count: " KG " becomes "kg" and gives 3, while "un", an empty
// text or an unknown unit gives 2.
int DatabaseManager::casasDecimaisUnidadeQml(const QString &unidade)
{
    const QString u = unidade.trimmed().toLower();
    if (u == QLatin1String("kg") || u == QLatin1String("l") || u == QLatin1String("m"))
        return 3;
    return 2;
}

bool DatabaseManager::nomeImagemValido(const QString &nome)
{
    // Names come from the central server (the pull, an upload's reply) and from the
    // catalogue rows, so they must never reach outside the images folder: relative
    // "/"-separated segments, none of them empty, "." or "..", and no drive, backslash
    // or control character anywhere.
    if (nome.isEmpty())
        return false;
    // The colon is refused at any position, not just after a drive letter.
    for (const QChar c : nome) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    }
    // The split keeps empty parts, and the check below relies on it: "/a.png" gives "" and "a.png"
    // and is refused, as are "a//b.png" and "a/". "pasta/a.png" passes.
    const QStringList segmentos = nome.split(QLatin1Char('/'));
    for (const QString &s : segmentos) {
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
            return false;
    }
    return true;
}

// Only builds the path; the folder is neither checked nor created here.
QString DatabaseManager::pastaImagens()
{
    return caminhoPastaDados() + QStringLiteral("/images");
}

// Does not look at the disk, so it also serves for a file that does not exist yet. An empty result
// means the name was refused and must be tested before the path is used.
QString DatabaseManager::caminhoImagemNaPasta(const QString &nome)
{
    if (!nomeImagemValido(nome))
        return QString();
    return pastaImagens() + QLatin1Char('/') + nome;
}

// An empty result covers both a refused name and a file that is not there.
QString DatabaseManager::caminhoImagemCatalogo(const QString &nome)
{
    const QString caminho = caminhoImagemNaPasta(nome);
    return !caminho.isEmpty() && QFileInfo::exists(caminho) ? caminho : QString();
}

QString DatabaseManager::caminhoImagemQml(const QString &nome)
{
    const QString caminho = caminhoImagemCatalogo(nome);
    if (caminho.isEmpty())
        return QString();
    return QUrl::fromLocalFile(caminho).toString();
}
