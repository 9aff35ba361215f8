// Article families as the catalogue screen maintains them: the list with article counts,
// the plain id-and-name list, save and delete, with their invokable twins.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/textovalido.h"

#include <QSqlQuery>
#include <QVariant>

QList<FamiliaGestao> DatabaseManager::gestaoFamilias()
{
    QList<FamiliaGestao> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    // Deleted articles count nowhere; switched-off ones count in the total only.
    const QString sql = QStringLiteral(
        "SELECT f.id, f.nome, f.cor_hex, f.img, COUNT(a.id) AS total, "
        "COALESCE(SUM(CASE WHEN a.desactivo = 0 THEN 1 ELSE 0 END), 0) AS ativos "
        "FROM familias f "
        "LEFT JOIN artigos a ON a.familia = f.id AND COALESCE(a.apagado, 0) = 0 "
        "GROUP BY f.id, f.nome, f.cor_hex, f.img "
        "ORDER BY f.nome");
    if (!executar(q, sql))
        return lista;
    while (q.next()) {
        FamiliaGestao f;
        f.id = q.value(0).toInt();
        f.nome = q.value(1).toString();
        f.cor_hex = q.value(2).toString();
        f.img = q.value(3).toString();
        f.total_artigos = q.value(4).toInt();
        f.artigos_ativos = q.value(5).toInt();
        lista.append(f);
    }
    return lista;
}

QList<ItemSimples> DatabaseManager::familiasSimples()
{
    QList<ItemSimples> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT id, nome FROM familias ORDER BY nome")))
        return lista;
    while (q.next())
        lista.append(ItemSimples{q.value(0).toInt(), q.value(1).toString()});
    return lista;
}

bool DatabaseManager::gestaoSalvarFamilia(int id, const QString &nome, const QString &cor, const QString &img,
                                          QString &erro)
{
    if (nome.trimmed().isEmpty()) {
        erro = I18n::t(QStringLiteral("erro.nome_obrigatorio"));
        return false;
    }
    if (id > 0)
        return alterarCatalogo(QStringLiteral("UPDATE familias SET nome=?, cor_hex=?, img=?, sync_pendente=1 WHERE id=?"),
                               {nome, cor, db_textoOuNulo(img), id}, &erro);
    // Articles keep the id of a family that was deleted, so a new family takes an id
    // above every id still in use by families and articles alike: it must never gather
    // the articles of a deleted one.
    return alterarCatalogo(QStringLiteral("INSERT INTO familias (id, nome, cor_hex, img, uid, sync_pendente) "
                                          "SELECT MAX((SELECT COALESCE(MAX(id), 0) FROM familias), "
                                          "(SELECT COALESCE(MAX(familia), 0) FROM artigos)) + 1, ?, ?, ?, ?, 1"),
                           {nome, cor, db_textoOuNulo(img), db_novoUid()}, &erro);
}

bool DatabaseManager::gestaoEliminarFamilia(int id)
{
    return alterarCatalogo(QStringLiteral("DELETE FROM familias WHERE id = ?"), {id});
}

// ---- Invokable twins ------------------------------------------------------------

QVariantList DatabaseManager::gestaoFamiliasQml()
{
    QVariantList lista;
    for (const FamiliaGestao &f : gestaoFamilias()) {
        lista.append(QVariantMap{
            {QStringLiteral("id"), f.id},
            {QStringLiteral("nome"), f.nome},
            {QStringLiteral("cor_hex"), f.cor_hex},
            {QStringLiteral("total_artigos"), f.total_artigos},
            {QStringLiteral("artigos_ativos"), f.artigos_ativos},
        });
    }
    return lista;
}

QVariantList DatabaseManager::familiasSimplesQml()
{
    QVariantList lista;
    for (const ItemSimples &f : familiasSimples())
        lista.append(QVariantMap{{QStringLiteral("id"), f.id}, {QStringLiteral("nome"), f.texto}});
    return lista;
}

QVariantMap DatabaseManager::gestaoSalvarFamiliaQml(int id, const QString &nome, const QString &cor)
{
    // This entry takes no image: an edit keeps the one stored. When that image cannot be
    // read the family is not saved, since saving it would drop the picture.
    QString img;
    QString erro;
    bool ok = true;
    if (id > 0) {
        QSqlQuery q(bd);
        ok = db_executarComValores(q, QStringLiteral("SELECT img FROM familias WHERE id = ?"), {id}, &erro);
        if (ok && q.next())
            img = q.value(0).toString();
        else if (!ok)
            erroTexto = erro;
    }
    if (ok)
        ok = gestaoSalvarFamilia(id, textoValido(nome), textoValido(cor), img, erro);
    return db_resultado(ok, erro);
}

bool DatabaseManager::gestaoEliminarFamiliaQml(int id)
{
    return gestaoEliminarFamilia(id);
}
