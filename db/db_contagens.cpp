// Running row counts of the history tables, kept by triggers of the file.

#include "db/db_contagens.h"

#include "app/databasemanager.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstring>

namespace {

// The tables that grow with the store's history. The catalogue tables stay small and
// are counted directly. Table names are written into statements only from this list.
const char *const TABELAS_CONTADAS[] = {"docs", "consultas", "stock_movimentos", "caixa", "pedido_anulacoes"};

const char SQL_TABELA[] =
    "CREATE TABLE IF NOT EXISTS contagem_linhas (tabela VARCHAR(40) PRIMARY KEY, linhas INTEGER NOT NULL)";

// The triggers that keep a table's count, by the kind of write each follows.
enum Gatilho { Inserir, Apagar, Substituir, Sobrepor };
const char *const GATILHOS[] = {"inserir", "apagar", "substituir", "sobrepor"};

QString nomeGatilho(const QString &tabela, Gatilho g)
{
    return QStringLiteral("contagem_%1_%2").arg(tabela, QLatin1String(GATILHOS[g]));
}

// A table's row moves by one with each row inserted or deleted; a table without a row yet
// is left alone (it is counted when first asked for). A write that replaces a row (INSERT
// OR REPLACE, or UPDATE OR REPLACE onto another row's id or uid) deletes that row without
// its delete trigger unless the writing connection runs recursive triggers, which another
// program may not: the count is then forgotten, and taken again when next asked for.
QString sqlGatilho(const QString &tabela, Gatilho g)
{
    const QString nome = nomeGatilho(tabela, g);
    switch (g) {
    case Inserir:
    case Apagar:
        return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN "
                              "UPDATE contagem_linhas SET linhas = linhas %4 1 WHERE tabela = '%3'; END")
            .arg(nome, g == Inserir ? QStringLiteral("INSERT") : QStringLiteral("DELETE"), tabela,
                 g == Inserir ? QStringLiteral("+") : QStringLiteral("-"));
    case Substituir:
        return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 "
                              "WHEN EXISTS (SELECT 1 FROM %2 WHERE id = NEW.id OR uid = NEW.uid) BEGIN "
                              "DELETE FROM contagem_linhas WHERE tabela = '%2'; END")
            .arg(nome, tabela);
    case Sobrepor:
        return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF id, uid ON %2 "
                              "WHEN EXISTS (SELECT 1 FROM %2 WHERE (id = NEW.id OR uid = NEW.uid) AND id <> OLD.id) "
                              "BEGIN DELETE FROM contagem_linhas WHERE tabela = '%2'; END")
            .arg(nome, tabela);
    }
    return QString();
}

// True while every trigger of the table is in the file: its stored count is exact only then.
QString sqlGatilhosPresentes(const QString &tabela)
{
    QStringList nomes;
    for (int g = Inserir; g <= Sobrepor; ++g)
        nomes << QLatin1Char('\'') + nomeGatilho(tabela, Gatilho(g)) + QLatin1Char('\'');
    return QStringLiteral("(SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = '%1' "
                          "AND name IN (%2)) = %3")
        .arg(tabela, nomes.join(QLatin1Char(',')))
        .arg(nomes.size());
}

bool executar(QSqlQuery &q, const QString &sql, QString *erro)
{
    if (q.exec(sql))
        return true;
    *erro = db_textoErro(q.lastError().text());
    return false;
}

// The stored count of the table, when it has one and its triggers are there.
bool lerGuardada(QSqlDatabase &bd, const QString &tabela, qint64 *linhas)
{
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT linhas FROM contagem_linhas WHERE tabela = '%1' AND %2")
                    .arg(tabela, sqlGatilhosPresentes(tabela)))
        || !q.next())
        return false;
    *linhas = q.value(0).toLongLong();
    return true;
}

} // namespace

bool db_tabelaContada(const char *tabela)
{
    for (const char *t : TABELAS_CONTADAS) {
        if (std::strcmp(t, tabela) == 0)
            return true;
    }
    return false;
}

bool db_prepararContagens(DatabaseManager *db, QString *erro)
{
    QStringList estruturas{QLatin1String(SQL_TABELA)};
    for (const char *t : TABELAS_CONTADAS) {
        for (int g = Inserir; g <= Sobrepor; ++g)
            estruturas << sqlGatilho(QLatin1String(t), Gatilho(g));
    }
    return db_prepararDerivados(db, estruturas, {QStringLiteral("contagem_linhas")}, erro);
}

qint64 db_linhasContadas(DatabaseManager *db, const char *tabela)
{
    QSqlDatabase &bd = db->baseDados();
    const QString nome = QLatin1String(tabela);
    qint64 linhas = 0;
    if (lerGuardada(bd, nome, &linhas))
        return linhas;
    // The count and its row in one write transaction: no insert lands between them. A
    // table without its triggers gets no row. Another program's write is not waited for:
    // the table is then counted directly, and its count kept at a later reading.
    const bool guardada = db->emTransacaoSemEsperar(
        [&](QString *e) {
            QSqlQuery q(bd);
            return executar(q,
                            QStringLiteral("INSERT OR IGNORE INTO contagem_linhas (tabela, linhas) "
                                           "SELECT '%1', (SELECT COUNT(*) FROM %1) WHERE %2")
                                .arg(nome, sqlGatilhosPresentes(nome)),
                            e);
        },
        nullptr);
    if (guardada && lerGuardada(bd, nome, &linhas))
        return linhas;
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(nome)) || !q.next())
        return 0;
    return q.value(0).toLongLong();
}

bool db_esquecerContagens(QSqlDatabase &bd, const QStringList &tabelas, QString *erro)
{
    bool existe = false;
    if (!db_tabelaExiste(bd, QStringLiteral("contagem_linhas"), &existe, erro))
        return false;
    if (!existe)
        return true;
    for (const QString &tabela : tabelas) {
        QSqlQuery q(bd);
        if (db_tabelaContada(tabela.toLatin1().constData())
            && !db_executarComValores(q, QStringLiteral("DELETE FROM contagem_linhas WHERE tabela = ?"), {tabela},
                                      erro))
            return false;
    }
    return true;
}
