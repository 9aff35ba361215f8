// Production sections: the list that the article editor offers and the sections tab shows.
#include "app/databasemanager.h"

#include <QSqlQuery>
#include <QVariant>

QList<Seccao> DatabaseManager::listarSeccoesInfo()
{
    QList<Seccao> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT s.id, s.nome, s.impressora_id, s.ordem, s.ativo, i.nome AS imp FROM seccoes s "
                                    "LEFT JOIN impressoras i ON i.id = s.impressora_id ORDER BY s.ordem, s.nome")))
        return lista;
    while (q.next()) {
        Seccao s;
        s.id = q.value(0).toInt();
        s.nome = q.value(1).toString();
        s.impressora_id = q.value(2).isNull() ? 0 : q.value(2).toInt();
        s.ordem = q.value(3).toInt();
        s.ativo = q.value(4).toBool();
        s.impressora = q.value(5).isNull() ? QStringLiteral("—") : q.value(5).toString();
        lista.append(s);
    }
    return lista;
}
