// What is still waiting to be sent to the central server.

#include "app/databasemanager.h"

#include <QSqlQuery>

namespace {

// The movement tables counted by cursor, each with the only filter it takes. A table and
// filter are written into a statement only when they are one of these pairs.
struct ContagemPorCursor {
    const char *tabela;
    const char *filtro;
};
const ContagemPorCursor CONTAGENS_POR_CURSOR[] = {
    {"docs", ""},
    {"consultas", ""},
    {"stock_movimentos", ""},
    {"caixa", ""},
    {"caixa_sessao", "AND estado = 'fechada'"},
    {"pedido_anulacoes", ""},
};

const ContagemPorCursor *contagemConhecida(const QString &tabela, const QString &filtro)
{
    for (const ContagemPorCursor &c : CONTAGENS_POR_CURSOR) {
        if (tabela == QLatin1String(c.tabela) && filtro.trimmed() == QLatin1String(c.filtro))
            return &c;
    }
    return nullptr;
}

// Table names and filters come only from the constant lists of this file.
int contar(QSqlDatabase &bd, const QString &sql)
{
    QSqlQuery q(bd);
    if (!q.exec(sql) || !q.next())
        return 0;
    return q.value(0).toInt();
}
} // namespace

int DatabaseManager::syncContarPorCursor(const QString &tabela, const QString &chaveCursor,
                                         const QString &filtroExtra)
{
    // A table or filter from outside the list counts nothing: no caller's text becomes SQL.
    const ContagemPorCursor *contagem = contagemConhecida(tabela, filtroExtra);
    if (!contagem)
        return 0;
    bool ok = false;
    qint64 cursor = configStr(chaveCursor, QStringLiteral("0")).toLongLong(&ok, 10);
    if (!ok)
        cursor = 0;
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id > ? %2")
                       .arg(QLatin1String(contagem->tabela), QLatin1String(contagem->filtro))))
        return 0;
    q.addBindValue(cursor);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

ContagemPendentes DatabaseManager::syncContarPendentes()
{
    ContagemPendentes c;
    c.docs = syncContarPorCursor(QStringLiteral("docs"), QStringLiteral("sync_cursor_docs"), QString());
    c.consultas = syncContarPorCursor(QStringLiteral("consultas"), QStringLiteral("sync_cursor_consultas"), QString());
    c.stockMovimentos =
        syncContarPorCursor(QStringLiteral("stock_movimentos"), QStringLiteral("sync_cursor_stockmov"), QString());
    c.caixa = syncContarPorCursor(QStringLiteral("caixa"), QStringLiteral("sync_cursor_caixa"), QString());
    c.caixaSessao = syncContarPorCursor(QStringLiteral("caixa_sessao"), QStringLiteral("sync_cursor_caixasessao"),
                                        QStringLiteral("AND estado = 'fechada'"));
    c.anulacoes =
        syncContarPorCursor(QStringLiteral("pedido_anulacoes"), QStringLiteral("sync_cursor_anulacoes"), QString());
    c.artigos = contar(bd, QStringLiteral("SELECT COUNT(*) FROM artigos WHERE sync_pendente = 1"));
    c.seccoes = contar(bd, QStringLiteral("SELECT COUNT(*) FROM seccoes WHERE sync_pendente = 1"));
    c.impressoras = contar(bd, QStringLiteral("SELECT COUNT(*) FROM impressoras WHERE sync_pendente = 1"));
    c.familias = contar(bd, QStringLiteral("SELECT COUNT(*) FROM familias WHERE sync_pendente = 1"));
    c.utilizadores = contar(bd, QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE sync_pendente = 1"));
    c.comentarios = contar(bd, QStringLiteral("SELECT COUNT(*) FROM comentarios WHERE sync_pendente = 1"));
    return c;
}
