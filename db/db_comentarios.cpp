// Kitchen comments: the short catalogue of texts a waiter ticks on an order line.
#include "app/databasemanager.h"

#include <QSqlQuery>
#include <QVariant>

QList<Comentario> DatabaseManager::gestaoComentarios()
{
    QList<Comentario> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT id, descricao FROM comentarios ORDER BY descricao")))
        return lista;
    while (q.next()) {
        Comentario c;
        c.id = q.value(0).toInt();
        c.descricao = q.value(1).toString();
        lista.append(c);
    }
    return lista;
}
