// The rows that go to the central server in a push, and what is recorded once the server
// has taken them.

#include "app/databasemanager.h"
#include "db/db_sync.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace {

// A movement table: its payload array, its cursor key, and a filter for the rows that
// may travel. Table names and filters come only from these constants.
struct TabelaMovimento {
    const char *array;
    const char *tabela;
    const char *chaveCursor;
    const char *filtro;
    const char *tabelaFilha;
    const char *colunaPai;
    bool paraNaAberta;
};

const TabelaMovimento MOVIMENTOS[] = {
    {"docs", "docs", "sync_cursor_docs", "", "doc_linhas", "doc_id", false},
    {"consultas", "consultas", "sync_cursor_consultas", "", "consulta_linhas", "consulta_id", false},
    {"stock_movimentos", "stock_movimentos", "sync_cursor_stockmov", "", nullptr, nullptr, false},
    {"caixa", "caixa", "sync_cursor_caixa", "", nullptr, nullptr, false},
    {"caixa_sessao", "caixa_sessao", "sync_cursor_caixasessao", "AND estado = 'fechada'", nullptr, nullptr, true},
    {"pedido_anulacoes", "pedido_anulacoes", "sync_cursor_anulacoes", "", nullptr, nullptr, false},
};

// A catalogue table and the columns that travel, which are also the columns compared
// before a row's flag is cleared.
struct TabelaCatalogo {
    const char *tabela;
    const char *colunas;
};

const TabelaCatalogo CATALOGO[] = {
    {"artigos", "id, uid, codigo, designacao, preco1, iva, familia, desactivo, seccao_id, flg_venda, flg_compra, "
                "baixa_stock, stock_minimo, iva_compra, img, iva_codigo, iva_compra_codigo"},
    {"seccoes", "id, uid, nome, impressora_id, ordem, ativo"},
    {"impressoras", "id, uid, nome, tipo, destino, ordem, ativo"},
    {"familias", "id, uid, nome, cor_hex, img, ativo"},
    {"utilizadores", "id, uid, nome, email, pin_code, idioma, ativo, usa_pos, gestor_pos, super_user, papel"},
    {"comentarios", "id, uid, descricao"},
};

// Every row of an executed query as JSON objects named like the columns.
QJsonArray linhasDaConsulta(QSqlQuery &q)
{
    QJsonArray linhas;
    const QSqlRecord registo = q.record();
    QStringList nomes;
    for (int i = 0; i < registo.count(); ++i)
        nomes.append(registo.fieldName(i));
    while (q.next()) {
        QJsonObject linha;
        for (int i = 0; i < nomes.size(); ++i)
            linha.insert(nomes.at(i), DatabaseManager::syncValorJson(q.value(i)));
        linhas.append(linha);
    }
    return linhas;
}

// Ends the closed sessions before the first session above the cursor that is still open:
// the cursor must not pass it, or it would never be sent once closed. (A session opened
// at the till is normally the newest, but a history restore puts closed sessions above
// it.) Should the look-up fail, no session goes in this push.
void cortarNaSessaoAberta(QSqlDatabase &bd, qint64 cursor, QJsonArray &linhas)
{
    QSqlQuery q(bd);
    if (!db_executarComValores(q,
                               QStringLiteral("SELECT MIN(id) FROM caixa_sessao WHERE id > ? AND estado <> 'fechada'"),
                               {cursor})
        || !q.next()) {
        linhas = QJsonArray();
        return;
    }
    if (q.value(0).isNull())
        return;
    const qint64 aberta = q.value(0).toLongLong();
    QJsonArray antes;
    for (const QJsonValue &l : std::as_const(linhas)) {
        if (db_inteiroJson(l.toObject().value(QStringLiteral("id"))) > aberta)
            break;
        antes.append(l);
    }
    linhas = antes;
}

// The rows of a table's retry list (ids at or below the cursor; the rows above it travel
// anyway), in id order, at most LIMITE_REPETICOES: the rest go with later pushes. The ids
// come from the list as numbers.
QJsonArray linhasRepetidas(QSqlDatabase &bd, const QString &tabela, QList<qint64> ids, qint64 cursor)
{
    ids.erase(std::remove_if(ids.begin(), ids.end(), [cursor](qint64 id) { return id > cursor; }), ids.end());
    if (ids.isEmpty())
        return QJsonArray();
    ids = ids.mid(0, DatabaseManager::LIMITE_REPETICOES);
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE id IN (%2) ORDER BY id").arg(tabela, db_textoRepeticoes(ids))))
        return QJsonArray();
    return linhasDaConsulta(q);
}

// The ids of the rows of a payload array.
QList<qint64> idsDe(const QJsonArray &linhas)
{
    QList<qint64> ids;
    for (const QJsonValue &l : linhas)
        ids.append(db_inteiroJson(l.toObject().value(QStringLiteral("id"))));
    return ids;
}

} // namespace

QVariant db_valorJsonParaSql(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return int(v.toBool());
    case QJsonValue::Double:
        return v.toVariant(); // a whole number stays an integer
    case QJsonValue::String:
        return v.toString();
    default:
        return QVariant();
    }
}

qint64 db_inteiroJson(const QJsonValue &v)
{
    return v.toVariant().toLongLong();
}

QJsonValue DatabaseManager::syncValorJson(const QVariant &valor)
{
    if (valor.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (valor.typeId()) {
    case QMetaType::QByteArray:
        // The signature (key_bin) goes as standard Base64 with its padding.
        return QString::fromLatin1(valor.toByteArray().toBase64());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QJsonValue(valor.toLongLong());
    case QMetaType::Double:
        return QJsonValue(valor.toDouble());
    default:
        return QJsonValue(valor.toString());
    }
}

QJsonArray DatabaseManager::syncLinhasPorCursor(QSqlDatabase &db, const QString &tabela, qint64 cursor,
                                                int limite, const QString &filtroExtra)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT * FROM %1 WHERE id > ? %2 ORDER BY id LIMIT ?").arg(tabela, filtroExtra)))
        return QJsonArray();
    q.addBindValue(cursor);
    q.addBindValue(limite);
    if (!q.exec())
        return QJsonArray();
    return linhasDaConsulta(q);
}

void DatabaseManager::syncAnexarLinhas(QSqlDatabase &db, QJsonArray &pais, const QString &tabelaFilha,
                                       const QString &colunaPai)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool preparada =
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY id").arg(tabelaFilha, colunaPai));
    for (int i = 0; i < pais.size(); ++i) {
        QJsonObject pai = pais.at(i).toObject();
        QJsonArray filhas;
        if (preparada) {
            q.addBindValue(pai.value(QStringLiteral("id")).toVariant());
            if (q.exec())
                filhas = linhasDaConsulta(q);
        }
        pai.insert(QStringLiteral("linhas"), filhas);
        pais.replace(i, pai);
    }
}

QJsonObject DatabaseManager::syncRecolherPendentes(int limite, bool comRepeticoes)
{
    QJsonObject payload;
    for (const TabelaMovimento &m : MOVIMENTOS) {
        const QString chave = QLatin1String(m.chaveCursor);
        const qint64 cursor = db_lerCursorSync(this, chave);
        QJsonArray linhas =
            syncLinhasPorCursor(bd, QLatin1String(m.tabela), cursor, limite, QLatin1String(m.filtro));
        if (m.paraNaAberta)
            cortarNaSessaoAberta(bd, cursor, linhas);
        if (comRepeticoes) {
            QJsonArray repetidas = linhasRepetidas(bd, QLatin1String(m.tabela),
                                                   db_lerRepeticoes(this, chave, LIMITE_REPETICOES), cursor);
            for (const QJsonValue &l : std::as_const(linhas))
                repetidas.append(l);
            linhas = repetidas;
        }
        if (m.tabelaFilha)
            syncAnexarLinhas(bd, linhas, QLatin1String(m.tabelaFilha), QLatin1String(m.colunaPai));
        payload.insert(QLatin1String(m.array), linhas);
    }
    for (const TabelaCatalogo &c : CATALOGO) {
        QSqlQuery q(bd);
        q.setForwardOnly(true);
        QJsonArray linhas;
        if (q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE sync_pendente = 1 ORDER BY id LIMIT ?")
                          .arg(QLatin1String(c.colunas), QLatin1String(c.tabela)))) {
            q.addBindValue(limite);
            if (q.exec())
                linhas = linhasDaConsulta(q);
        }
        payload.insert(QLatin1String(c.tabela), linhas);
    }
    return payload;
}

bool DatabaseManager::syncConfirmarEnviados(const QJsonObject &enviados)
{
    return syncConfirmarEnviados(enviados, QJsonObject());
}

bool DatabaseManager::syncConfirmarEnviados(const QJsonObject &enviados, const QJsonObject &falhados)
{
    // One transaction: the cursors, the retry lists and the flags move together, and
    // hundreds of rows cost one write to disk. Should it not begin (another one is open on
    // the connection), the writes still run on their own. A failed write leaves its rows
    // to a later push.
    const bool transacao = iniciarTransacao();
    bool todasRegistadas = true;

    for (const TabelaMovimento &m : MOVIMENTOS) {
        const QString array = QLatin1String(m.array);
        if (!enviados.contains(array) && !falhados.contains(array))
            continue;
        const QString chave = QLatin1String(m.chaveCursor);
        const qint64 cursor = db_lerCursorSync(this, chave);
        const QList<qint64> aceites = idsDe(enviados.value(array).toArray());
        const QList<qint64> falhas = idsDe(falhados.value(array).toArray());
        qint64 maior = 0;
        for (const qint64 id : aceites + falhas)
            maior = qMax(maior, id);

        // What the server took leaves the retry list; what it failed joins it, however
        // many: no failed row ever holds the cursor back. An older build's list moves into
        // the table, so it is kept once.
        QSqlQuery sair(bd);
        QSqlQuery entrar(bd);
        if (!sair.prepare(QStringLiteral("DELETE FROM sync_repeticoes WHERE chave = ? AND id = ?"))
            || !entrar.prepare(QStringLiteral("INSERT OR IGNORE INTO sync_repeticoes (chave, id) VALUES (?, ?)")))
            todasRegistadas = false;
        const auto lista = [&](QSqlQuery &q, qint64 id) {
            q.bindValue(0, chave);
            q.bindValue(1, id);
            if (!q.exec())
                todasRegistadas = false;
        };
        const QList<qint64> antigas = db_lerRepeticoesAntigas(this, chave);
        const QSet<qint64> tomadas(aceites.cbegin(), aceites.cend());
        for (const qint64 id : aceites)
            lista(sair, id);
        for (const qint64 id : falhas + antigas) {
            if (!tomadas.contains(id))
                lista(entrar, id);
        }
        if (!antigas.isEmpty() && !configSet(db_chaveRepeticoes(chave), QString()))
            todasRegistadas = false;
        // Rows are chosen above the stored cursor, so this only ever moves it forward;
        // the check keeps it so should a caller pass older rows.
        if (maior != 0 && maior > cursor && !configSet(chave, QString::number(maior)))
            todasRegistadas = false;
    }

    for (const TabelaCatalogo &c : CATALOGO) {
        const QString tabela = QLatin1String(c.tabela);
        if (!enviados.contains(tabela))
            continue;
        const QStringList colunas = QString::fromLatin1(c.colunas).split(QStringLiteral(", "));
        QStringList condicoes;
        for (const QString &coluna : colunas) {
            if (coluna != QLatin1String("id"))
                condicoes.append(QStringLiteral("%1 IS ?").arg(coluna));
        }
        QSqlQuery q(bd);
        if (!q.prepare(QStringLiteral("UPDATE %1 SET sync_pendente = 0 WHERE id = ? AND %2")
                           .arg(tabela, condicoes.join(QStringLiteral(" AND ")))))
            continue;
        const QJsonArray linhas = enviados.value(tabela).toArray();
        for (const QJsonValue &v : linhas) {
            const QJsonObject linha = v.toObject();
            bool completa = true;
            for (const QString &coluna : colunas)
                completa = completa && linha.contains(coluna);
            if (!completa)
                continue;
            q.addBindValue(db_inteiroJson(linha.value(QStringLiteral("id"))));
            for (const QString &coluna : colunas) {
                if (coluna != QLatin1String("id"))
                    q.addBindValue(db_valorJsonParaSql(linha.value(coluna)));
            }
            q.exec();
        }
    }

    if (transacao && !bd.commit())
        bd.rollback();
    return todasRegistadas;
}

QStringList DatabaseManager::syncArraysMovimento()
{
    QStringList arrays;
    for (const TabelaMovimento &m : MOVIMENTOS)
        arrays.append(QLatin1String(m.array));
    return arrays;
}

QStringList DatabaseManager::syncArraysCatalogo()
{
    QStringList arrays;
    for (const TabelaCatalogo &c : CATALOGO)
        arrays.append(QLatin1String(c.tabela));
    return arrays;
}
