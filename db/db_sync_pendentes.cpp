// What is still waiting to be sent to the central server, and what the local tables hold.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "db/db_contagens.h"
#include "db/db_sync.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// The movement tables counted by cursor, each with the only filter it takes. A table and
// filter are written into a statement only when they are one of these pairs.
struct ContagemPorCursor {
    const char *tabela;
    // Appended after an existing WHERE condition, so it starts with AND, or is empty when every
    // row counts.
    const char *filtro;
    // Serves twice: as the setting that holds the cursor, and as the value of chave that marks the
    // table's rows in sync_repeticoes.
    const char *chaveCursor;
};
// The tables, filters and keys match those of MOVIMENTOS, which selects the rows to send. A table
// added only there would be sent but never counted here.
const ContagemPorCursor CONTAGENS_POR_CURSOR[] = {
    {"docs", "", "sync_cursor_docs"},
    {"consultas", "", "sync_cursor_consultas"},
    {"stock_movimentos", "", "sync_cursor_stockmov"},
    {"caixa", "", "sync_cursor_caixa"},
    {"caixa_sessao", "AND estado = 'fechada'", "sync_cursor_caixasessao"},
    {"pedido_anulacoes", "", "sync_cursor_anulacoes"},
};

// The catalogue tables, whose rows wait while their sync_pendente is 1.
const char *const TABELAS_CATALOGO[] = {"artigos", "seccoes", "impressoras", "familias", "utilizadores", "comentarios"};

// The rows of a movement table above a cursor or on its retry list (the table's rows
// under the cursor key, and the numbers of an older build's list, read from the list,
// never the caller's text): how many there are, or only whether there is one. The two
// halves are asked apart, each answered by the primary keys at once; the values bound
// are the cursor, the cursor again and its key.
QString sqlPorCursor(const ContagemPorCursor &c, bool soSeExiste, const QList<qint64> &antigas)
{
    QString naLista = QStringLiteral("id IN (SELECT id FROM sync_repeticoes WHERE chave = ?)");
    // The parentheses keep the OR inside the cursor condition. With cursor 100 and an older list
    // of 7 and 120, row 120 belongs only to the half above the cursor; without them it would be
    // counted in both.
    if (!antigas.isEmpty())
        naLista = QStringLiteral("(%1 OR id IN (%2))").arg(naLista, db_textoRepeticoes(antigas));
    const QString acima = QStringLiteral("FROM %1 WHERE id > ? %2").arg(QLatin1String(c.tabela), QLatin1String(c.filtro));
    // The halves split at the cursor (id > ? and id <= ?), so their sum counts no row twice. With
    // cursor 100, rows up to 103 and a retry list of 40 and 102, the first half gives 3, the
    // second gives 1 for row 40, and the total is 4.
    const QString repetidas = QStringLiteral("FROM %1 WHERE id <= ? AND %2 %3")
                                  .arg(QLatin1String(c.tabela), naLista, QLatin1String(c.filtro));
    // Both forms return a single number, which lets lerPorCursor read either. The EXISTS form
    // gives 0 or 1 and can stop at the first row found.
    return soSeExiste ? QStringLiteral("SELECT EXISTS (SELECT 1 %1) OR EXISTS (SELECT 1 %2)").arg(acima, repetidas)
                      : QStringLiteral("SELECT (SELECT COUNT(*) %1) + (SELECT COUNT(*) %2)").arg(acima, repetidas);
}

// The first column of the statement's first row, with the cursor and its key bound; 0
// when it fails.
int lerPorCursor(QSqlDatabase &bd, const QString &sql, qint64 cursor, const QString &chaveCursor)
{
    QSqlQuery q(bd);
    if (!q.prepare(sql))
        return 0;
    q.addBindValue(cursor);
    q.addBindValue(cursor);
    q.addBindValue(chaveCursor);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

// The table and the filter must match the same entry: "caixa_sessao" with an empty filter is
// unknown. Only blanks around the caller's filter are forgiven. The pointer refers to the constant
// array, so it stays valid and must not be freed.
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
    // A failed statement reads as 0, so callers cannot tell it from an empty table.
    QSqlQuery q(bd);
    if (!q.exec(sql) || !q.next())
        return 0;
    return q.value(0).toInt();
}

// A translation key for the label, and the table whose rows are counted under it.
struct TabelaResumo {
    const char *chaveRotulo;
    const char *tabela;
};

// The sync page's table summary, in its order.
const TabelaResumo TABELAS_RESUMO[] = {
    {"sync.tabela_artigos", "artigos"},
    {"sync.tabela_familias", "familias"},
    {"sync.tabela_zonas", "zonas"},
    {"sync.tabela_mesas", "mesas"},
    {"sync.tabela_operadores", "utilizadores"},
    {"sync.tabela_fichas_tecnicas", "ficha_versoes"},
    {"sync.tabela_componentes", "artigo_componentes"},
    {"sync.tabela_documentos", "docs"},
    {"sync.tabela_consultas", "consultas"},
    {"sync.tabela_stock_movimentos", "stock_movimentos"},
    {"sync.tabela_caixa", "caixa"},
    {"sync.tabela_seccoes", "seccoes"},
    {"sync.tabela_impressoras", "impressoras"},
    {"sync.tabela_anulacoes", "pedido_anulacoes"},
};

} // namespace

// Text that is not a whole number reads as 0, which places every row with a positive id above the
// cursor: rows are then offered again rather than skipped.
qint64 db_lerCursorSync(DatabaseManager *db, const QString &chave)
{
    bool ok = false;
    const qint64 cursor = db->configStr(chave, QStringLiteral("0")).toLongLong(&ok, 10);
    return ok ? cursor : 0;
}

// For example, sync_cursor_docs becomes sync_repetir_docs, the setting that holds an older build's
// list. The table sync_repeticoes uses the cursor key itself, not this one. A key without the
// prefix comes back unchanged.
QString db_chaveRepeticoes(const QString &chaveCursor)
{
    QString chave = chaveCursor;
    return chave.replace(QLatin1String("sync_cursor_"), QLatin1String("sync_repetir_"));
}

// The key over chave and id lets one table hold the lists of all the cursors, and it is what makes
// the INSERT OR IGNORE in syncConfirmarEnviados skip an id already listed.
bool db_prepararRepeticoes(DatabaseManager *db, QString *erro)
{
    // Nothing is emptied: the lists are what the cursors no longer tell.
    return db_prepararDerivados(db,
                                {QStringLiteral("CREATE TABLE IF NOT EXISTS sync_repeticoes (chave VARCHAR(40) NOT NULL, "
                                                "id INTEGER NOT NULL, PRIMARY KEY (chave, id)) WITHOUT ROWID")},
                                {}, erro);
}

// Parts that are not positive numbers are dropped, and so are repeats: "5, 3,,x,0,5" gives 3 and
// 5. Once syncConfirmarEnviados has moved the list into the table it stores an empty text here,
// and the result is an empty list.
QList<qint64> db_lerRepeticoesAntigas(DatabaseManager *db, const QString &chaveCursor)
{
    QList<qint64> ids;
    const QStringList partes =
        db->configStr(db_chaveRepeticoes(chaveCursor)).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &p : partes) {
        bool ok = false;
        const qint64 id = p.trimmed().toLongLong(&ok, 10);
        if (ok && id > 0 && !ids.contains(id))
            ids.append(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Merges the older list with the table and keeps the lowest ids. Reading only the table's lowest
// `limite` ids is enough: with a limit of 3, an older list of 2 and 9 and a table of 1, 4, 9 and
// 12, the table gives 1, 4 and 9, and the result is 1, 2 and 4. A negative limit means no limit,
// both in SQLite and in the final cut. If the table cannot be read, the older list is still
// returned.
QList<qint64> db_lerRepeticoes(DatabaseManager *db, const QString &chaveCursor, int limite)
{
    QList<qint64> ids = db_lerRepeticoesAntigas(db, chaveCursor);
    QSqlQuery q(db->baseDados());
    q.setForwardOnly(true);
    if (q.prepare(QStringLiteral("SELECT id FROM sync_repeticoes WHERE chave = ? ORDER BY id LIMIT ?"))) {
        q.addBindValue(chaveCursor);
        q.addBindValue(limite);
        if (q.exec()) {
            while (q.next()) {
                const qint64 id = q.value(0).toLongLong();
                if (id > 0)
                    ids.append(id);
            }
        }
    }
    std::sort(ids.begin(), ids.end());
    // std::unique removes only neighbouring equals, so the sort has to come first.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (limite >= 0 && ids.size() > limite)
        ids.resize(limite);
    return ids;
}

// The text holds only decimal numbers and commas, which is why callers may write it straight into
// an IN list. They check for an empty list beforehand.
QString db_textoRepeticoes(const QList<qint64> &ids)
{
    QStringList textos;
    for (const qint64 id : ids)
        textos.append(QString::number(id));
    return textos.join(QLatin1Char(','));
}

// The key is taken from the caller, not from the matched entry, so it must be the one that belongs
// to the table; another table's key would count against the wrong cursor and retry list.
int DatabaseManager::syncContarPorCursor(const QString &tabela, const QString &chaveCursor,
                                         const QString &filtroExtra)
{
    // A table or filter from outside the list counts nothing: no caller's text becomes SQL.
    const ContagemPorCursor *contagem = contagemConhecida(tabela, filtroExtra);
    if (!contagem)
        return 0;
    return lerPorCursor(bd, sqlPorCursor(*contagem, false, db_lerRepeticoesAntigas(this, chaveCursor)),
                        db_lerCursorSync(this, chaveCursor), chaveCursor);
}

// Applies the same conditions as syncContarPendentes but stops at the first table with a waiting
// row. A statement that fails counts as nothing waiting in that table.
bool DatabaseManager::syncHaPendentes()
{
    for (const ContagemPorCursor &c : CONTAGENS_POR_CURSOR) {
        const QString chave = QLatin1String(c.chaveCursor);
        if (lerPorCursor(bd, sqlPorCursor(c, true, db_lerRepeticoesAntigas(this, chave)), db_lerCursorSync(this, chave),
                         chave)
            > 0)
            return true;
    }
    for (const char *tabela : TABELAS_CATALOGO) {
        if (contar(bd, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE sync_pendente = 1)")
                           .arg(QLatin1String(tabela)))
            > 0)
            return true;
    }
    return false;
}

ContagemPendentes DatabaseManager::syncContarPendentes()
{
    ContagemPendentes c;
    c.docs = syncContarPorCursor(QStringLiteral("docs"), QStringLiteral("sync_cursor_docs"), QString());
    c.consultas = syncContarPorCursor(QStringLiteral("consultas"), QStringLiteral("sync_cursor_consultas"), QString());
    c.stockMovimentos =
        syncContarPorCursor(QStringLiteral("stock_movimentos"), QStringLiteral("sync_cursor_stockmov"), QString());
    c.caixa = syncContarPorCursor(QStringLiteral("caixa"), QStringLiteral("sync_cursor_caixa"), QString());
    // The filter must be spelled as in CONTAGENS_POR_CURSOR, or the count is 0. Closed sessions
    // above an open one are counted although syncRecolherPendentes holds them back: with cursor
    // 10, session 11 open and 12 closed, this gives 1 while the push takes none.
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

// The keys are what the QML side reads, so renaming one breaks its readers. Note that "anulacoes"
// differs from the payload array, which is "pedido_anulacoes".
QVariantMap DatabaseManager::syncContarPendentesQml()
{
    const ContagemPendentes c = syncContarPendentes();
    return {
        {QStringLiteral("docs"), c.docs},
        {QStringLiteral("consultas"), c.consultas},
        {QStringLiteral("stock_movimentos"), c.stockMovimentos},
        {QStringLiteral("caixa"), c.caixa},
        {QStringLiteral("caixa_sessao"), c.caixaSessao},
        {QStringLiteral("anulacoes"), c.anulacoes},
        {QStringLiteral("artigos"), c.artigos},
        {QStringLiteral("seccoes"), c.seccoes},
        {QStringLiteral("impressoras"), c.impressoras},
        {QStringLiteral("familias"), c.familias},
        {QStringLiteral("utilizadores"), c.utilizadores},
        {QStringLiteral("comentarios"), c.comentarios},
        {QStringLiteral("total"), c.total()},
    };
}

QList<DocumentoSincronismo> DatabaseManager::ultimosDocumentos(int limite)
{
    QList<DocumentoSincronismo> lista;
    const qint64 cursor = db_lerCursorSync(this, QStringLiteral("sync_cursor_docs"));
    const QString chave = QStringLiteral("sync_cursor_docs");
    const QList<qint64> antigas = db_lerRepeticoesAntigas(this, chave);
    QSqlQuery q(bd);
    // Whether each one waits on the retry list, asked by key for the listed rows only.
    if (!q.prepare(QStringLiteral("SELECT id, doc_type, doc_serie, numero, d_doc, h_doc, tot_valor, "
                                  "EXISTS (SELECT 1 FROM sync_repeticoes r WHERE r.chave = ? AND r.id = docs.id) "
                                  "AS repetir FROM docs ORDER BY id DESC LIMIT ?")))
        return lista;
    // The key comes first because its marker, inside the EXISTS column, precedes the one of LIMIT.
    q.addBindValue(chave);
    q.addBindValue(limite);
    if (!q.exec())
        return lista;
    while (q.next()) {
        DocumentoSincronismo d;
        d.id = q.value(QStringLiteral("id")).toInt();
        d.doc_type = q.value(QStringLiteral("doc_type")).toString();
        d.doc_serie = q.value(QStringLiteral("doc_serie")).toString();
        d.numero = q.value(QStringLiteral("numero")).toInt();
        d.d_doc = q.value(QStringLiteral("d_doc")).toString();
        d.h_doc = q.value(QStringLiteral("h_doc")).toString();
        d.tot_valor = q.value(QStringLiteral("tot_valor")).toDouble();
        // Being at or below the cursor is not enough, since the cursor also passes rows the server
        // failed. With cursor 50, document 51 is unsent, 48 is unsent while it is on either retry
        // list, and 49, on neither, is sent.
        d.enviado = cursor >= d.id && !q.value(QStringLiteral("repetir")).toBool() && !antigas.contains(d.id);
        lista.append(d);
    }
    return lista;
}

QList<ContagemTabela> DatabaseManager::syncResumoTabelas()
{
    QList<ContagemTabela> lista;
    for (const TabelaResumo &t : TABELAS_RESUMO) {
        ContagemTabela c;
        c.nome = I18n::t(QLatin1String(t.chaveRotulo));
        // Tables that db_tabelaContada accepts take their total from db_linhasContadas; the others
        // are counted by a full COUNT(*). The table name comes from TABELAS_RESUMO, so it may be
        // written into the statement.
        c.total = db_tabelaContada(t.tabela)
                      ? int(db_linhasContadas(this, t.tabela))
                      : contar(bd, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.tabela)));
        lista.append(c);
    }
    return lista;
}

// Keeps the order of syncResumoTabelas, with each entry as a map of "nome" (the translated label)
// and "total".
QVariantList DatabaseManager::syncResumoTabelasQml()
{
    QVariantList lista;
    const QList<ContagemTabela> resumo = syncResumoTabelas();
    for (const ContagemTabela &c : resumo)
        lista.append(QVariantMap{{QStringLiteral("nome"), c.nome}, {QStringLiteral("total"), c.total}});
    return lista;
}
