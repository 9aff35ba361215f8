// The tables query of the tables page: every active table with its zone, the number and
// sum of its open bills, its latest activity and who opened its latest bill.
#include "app/databasemanager.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// One statement for the whole page. The bill join and the sub-select both look bills up
// by mesa_id, which is indexed.
const char *const SQL_MESAS =
    "SELECT m.id, m.nome, m.lugares, m.zona_id, m.multi_conta, "
    "z.nome AS zona_nome, "
    "COUNT(c.id) AS n_contas, "
    "COALESCE(SUM(c.total), 0) AS total_aberto, "
    "MAX(c.atualizado_em) AS ultima_atividade, "
    "(SELECT u.nome FROM contas_abertas ca "
    "LEFT JOIN utilizadores u ON u.id = ca.operador_id "
    "WHERE ca.mesa_id = m.id "
    "ORDER BY ca.atualizado_em DESC LIMIT 1) AS ultimo_operador "
    "FROM mesas m "
    "LEFT JOIN zonas z ON z.id = m.zona_id "
    "LEFT JOIN contas_abertas c ON c.mesa_id = m.id "
    "WHERE m.ativo = 1 "
    "GROUP BY m.id, m.nome, m.lugares, m.zona_id, m.multi_conta, z.nome "
    "ORDER BY m.zona_id, m.ordem, m.nome";

} // namespace

// Runs the query anew at each call and returns one Mesa per active table, in the order the
// statement sorts them. A failed query gives an empty list, just as when no table is active; only
// the text that executar leaves in erroTexto tells the two apart.
QList<Mesa> DatabaseManager::mesas()
{
    QList<Mesa> resultado;
    QSqlQuery q(bd);
    if (!executar(q, QString::fromLatin1(SQL_MESAS)))
        return resultado;

    // Columns are looked up by name, once, before the loop, so the SELECT list can be reordered as
    // long as its names and aliases stay. A name that is not found gives -1, and its values would
    // then read as 0 or empty.
    const QSqlRecord rec = q.record();
    const int cId = rec.indexOf(QStringLiteral("id"));
    const int cNome = rec.indexOf(QStringLiteral("nome"));
    const int cLugares = rec.indexOf(QStringLiteral("lugares"));
    const int cZona = rec.indexOf(QStringLiteral("zona_id"));
    const int cZonaNome = rec.indexOf(QStringLiteral("zona_nome"));
    const int cMulti = rec.indexOf(QStringLiteral("multi_conta"));
    const int cContas = rec.indexOf(QStringLiteral("n_contas"));
    const int cTotal = rec.indexOf(QStringLiteral("total_aberto"));
    const int cOperador = rec.indexOf(QStringLiteral("ultimo_operador"));
    const int cAtividade = rec.indexOf(QStringLiteral("ultima_atividade"));

    // A table with no open bill still gives one row, through the left joins: n_contas is 0,
    // total_aberto is 0, and the latest activity and operator are NULL, which become empty
    // strings. A NULL zone reads as zona_id 0 with an empty name.
    while (q.next()) {
        Mesa m;
        m.id = q.value(cId).toInt();
        m.nome = q.value(cNome).toString();
        m.lugares = q.value(cLugares).toInt();
        m.zona_id = q.value(cZona).toInt();
        m.zona_nome = q.value(cZonaNome).toString();
        m.multi_conta = q.value(cMulti).toBool();
        m.n_contas = q.value(cContas).toInt();
        m.total_aberto = q.value(cTotal).toDouble();
        m.ultimo_operador = q.value(cOperador).toString();
        m.ultima_atividade = q.value(cAtividade).toString();
        resultado.append(m);
    }
    return resultado;
}

// Turns each Mesa into a map for the script side, keeping the order of mesas(). The keys are what
// scripts read, so renaming one breaks them without a compile error.
QVariantList DatabaseManager::mesasQml()
{
    QVariantList lista;
    const QList<Mesa> linhas = mesas();
    lista.reserve(linhas.size());
    for (const Mesa &m : linhas) {
        QVariantMap mapa;
        mapa.insert(QStringLiteral("id"), m.id);
        mapa.insert(QStringLiteral("nome"), m.nome);
        mapa.insert(QStringLiteral("lugares"), m.lugares);
        mapa.insert(QStringLiteral("zona_id"), m.zona_id);
        mapa.insert(QStringLiteral("zona_nome"), m.zona_nome);
        mapa.insert(QStringLiteral("n_contas"), m.n_contas);
        mapa.insert(QStringLiteral("total_aberto"), m.total_aberto);
        mapa.insert(QStringLiteral("multi_conta"), m.multi_conta);
        mapa.insert(QStringLiteral("ultimo_operador"), m.ultimo_operador);
        mapa.insert(QStringLiteral("ultima_atividade"), m.ultima_atividade);
        // Derived from the amount, not from the number of bills: a table with one open bill of
        // 0.00 has n_contas 1 and ocupada false, and at 0.50 it becomes true.
        mapa.insert(QStringLiteral("ocupada"), m.total_aberto > 0.0);
        lista.append(mapa);
    }
    return lista;
}
