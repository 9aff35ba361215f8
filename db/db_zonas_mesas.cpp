// Zones and tables as the management console lists them. Nothing here writes them: the
// console sends each change to the central server and the pull brings it back.
#include "app/databasemanager.h"

#include <QSqlQuery>
#include <QVariant>

// Returns inactive zones too, as the query has no filter on ativo; the caller tells them apart by
// that field. A query that fails gives an empty list, the same result as a store without zones.
QList<Zona> DatabaseManager::listarZonasInfo()
{
    QList<Zona> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    // The count is a subquery per zone, so a zone without tables still gets its row, with n_mesas
    // 0. Inactive tables are counted as well. The reads below go by column position, so a column
    // added or moved here must be matched there.
    if (!executar(q, QStringLiteral("SELECT z.id, z.nome, z.ordem, z.ativo, (SELECT COUNT(*) FROM mesas m WHERE "
                                    "m.zona_id = z.id) AS n_mesas FROM zonas z ORDER BY z.ordem, z.nome")))
        return lista;
    while (q.next()) {
        Zona z;
        z.id = q.value(0).toInt();
        z.nome = q.value(1).toString();
        z.ordem = q.value(2).toInt();
        z.ativo = q.value(3).toBool();
        z.n_mesas = q.value(4).toInt();
        lista.append(z);
    }
    return lista;
}

QList<MesaGestao> DatabaseManager::listarMesasInfo()
{
    QList<MesaGestao> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    // The LEFT JOIN keeps a table whose zona_id is null or matches no zone; an inner join would
    // drop it from the list. Tables are grouped by zone id, not by the zone's ordem, so the groups
    // may come in another order than listarZonasInfo gives.
    if (!executar(q, QStringLiteral("SELECT m.id, m.nome, m.lugares, m.zona_id, z.nome AS zona_nome, m.ordem, m.ativo, "
                                    "m.multi_conta FROM mesas m LEFT JOIN zonas z ON z.id = m.zona_id "
                                    "ORDER BY m.zona_id, m.ordem, m.nome")))
        return lista;
    while (q.next()) {
        MesaGestao m;
        m.id = q.value(0).toInt();
        m.nome = q.value(1).toString();
        m.lugares = q.value(2).toInt();
        // A null zona_id reads as 0, and a null zona_nome as an empty string.
        m.zona_id = q.value(3).toInt();
        m.zona_nome = q.value(4).toString();
        m.ordem = q.value(5).toInt();
        m.ativo = q.value(6).toBool();
        m.multi_conta = q.value(7).toBool();
        lista.append(m);
    }
    return lista;
}

// ---- Invokable twins ------------------------------------------------------------

QVariantList DatabaseManager::listarZonasInfoQml()
{
    QVariantList lista;
    // The map keys are plain strings that the compiler can't check against their readers, so
    // renaming one means changing each reader too.
    for (const Zona &z : listarZonasInfo())
        lista.append(QVariantMap{{QStringLiteral("id"), z.id},
                                 {QStringLiteral("nome"), z.nome},
                                 {QStringLiteral("ordem"), z.ordem},
                                 {QStringLiteral("ativo"), z.ativo},
                                 {QStringLiteral("n_mesas"), z.n_mesas}});
    return lista;
}

QVariantList DatabaseManager::listarMesasInfoQml()
{
    QVariantList lista;
    // Keeps the order of listarMesasInfo, and its empty list when the query fails.
    for (const MesaGestao &m : listarMesasInfo())
        lista.append(QVariantMap{{QStringLiteral("id"), m.id},
                                 {QStringLiteral("nome"), m.nome},
                                 {QStringLiteral("lugares"), m.lugares},
                                 {QStringLiteral("zona_id"), m.zona_id},
                                 {QStringLiteral("zona_nome"), m.zona_nome},
                                 {QStringLiteral("ordem"), m.ordem},
                                 {QStringLiteral("ativo"), m.ativo},
                                 {QStringLiteral("multi_conta"), m.multi_conta}});
    return lista;
}
