/*
 * Runs the SQL that the rest of the database code relies on: free helpers bind values, normalise
 * errors and rebuild derived structures, while DatabaseManager holds the connection, the last
 * error text and a cache of prepared statements. A transaction goes from BEGIN IMMEDIATE through
 * the caller's steps to a commit, or to a rollback when a step or the commit fails.
 * InstrucaoPreparada borrows a statement from the cache and resets it on leaving scope, without
 * owning it. Cached statements must be dropped before the connection closes, and both closing
 * paths do so in that order.
 */
#include "app/databasemanager.h"
#include "app/travaficheiro.h"
#include "db/instrucaopreparada.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

bool db_ehSqlite(const QSqlDatabase &db)
{
    return db.driverName().contains(QLatin1String("SQLITE"));
}

// A random UUID of 36 characters, hyphens included, without the braces Qt adds by default.
QString db_novoUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The return value says whether the question could be asked and *existe holds the answer, so a
// missing table is true with *existe false. On failure *existe is left as it was. existe must not
// be null; erro may be.
bool db_tabelaExiste(const QSqlDatabase &bd, const QString &tabela, bool *existe, QString *erro)
{
    QSqlQuery q(bd);
    if (!db_executarComValores(q, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                               {tabela}, erro)) {
        if (erro)
            *erro = db_textoErro(*erro);
        return false;
    }
    *existe = q.next();
    return true;
}

// Tables the file does not have are skipped. It opens no transaction, so when one DELETE fails the
// tables emptied before it stay empty unless the caller rolls back. erro must point to a string.
bool db_esvaziarSeExistirem(const QSqlDatabase &bd, const QStringList &tabelas, QString *erro)
{
    for (const QString &tabela : tabelas) {
        bool existe = false;
        if (!db_tabelaExiste(bd, tabela, &existe, erro))
            return false;
        QSqlQuery q(bd);
        if (existe && !q.exec(QStringLiteral("DELETE FROM \"%1\"").arg(tabela))) {
            *erro = db_textoErro(q.lastError().text()) + QStringLiteral(" (") + tabela + QLatin1Char(')');
            return false;
        }
    }
    return true;
}

// Compares the structures in the file with the statements given and writes nothing when they all
// match. Otherwise it drops what differs, creates what is lacking and empties the derived tables,
// all in one transaction. Each entry of estruturas must start exactly as the pattern below
// expects, since its name and type are taken from there.
bool db_prepararDerivados(DatabaseManager *db, const QStringList &estruturas, const QStringList &derivadas,
                          QString *erro, const QStringList &antigas, const QStringList &aoCriar)
{
    // SQLite keeps a structure's statement as it was given, without "IF NOT EXISTS".
    static const QRegularExpression cabeca(QStringLiteral("^(CREATE (?:TABLE|INDEX|TRIGGER)) IF NOT EXISTS (\\w+)"));
    QHash<QString, QString> guardadas; // the statement the file keeps for each, by name
    QStringList nomes;
    for (const QString &sql : estruturas) {
        const QRegularExpressionMatch m = cabeca.match(sql);
        // Rebuilds the text as SQLite stores it: "CREATE TABLE IF NOT EXISTS x (a)" becomes
        // "CREATE TABLE x (a)". The comparison is exact, so even a changed space causes a rebuild.
        guardadas.insert(m.captured(2), m.captured(1) + QLatin1Char(' ') + sql.mid(m.capturedStart(2)));
        nomes << QLatin1Char('\'') + m.captured(2) + QLatin1Char('\'');
    }
    // Old names join the search but get no expected statement, so one found in the file ends up
    // among those to drop.
    for (const QString &nome : antigas)
        nomes << QLatin1Char('\'') + nome + QLatin1Char('\'');
    // Each structure in the file that is not current, as "<type> <name>".
    QStringList porRefazer;
    // A missing structure gives no row and so never reaches porRefazer; the count reveals it. With
    // three expected and two found current, 2 differs from 3 and the creation goes ahead.
    int correntes = 0;
    QSqlQuery existentes(db->baseDados());
    if (existentes.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name IN (%1)")
                            .arg(nomes.join(QLatin1Char(','))))) {
        while (existentes.next()) {
            const QString nome = existentes.value(1).toString();
            if (guardadas.value(nome) == existentes.value(2).toString())
                ++correntes;
            else
                porRefazer << existentes.value(0).toString().toUpper() + QLatin1Char(' ') + nome;
        }
    }
    // Ends the read of sqlite_master, as SQLite refuses to drop a table while a SELECT is still
    // active on the connection.
    existentes.finish();
    if (correntes == estruturas.size() && porRefazer.isEmpty())
        return true;
    return db->emTransacao(
        [&](QString *e) {
            QSqlQuery q(db->baseDados());
            for (const QString &estrutura : std::as_const(porRefazer)) {
                // A table dropped takes its indexes and triggers with it.
                const QString tipo = estrutura.section(QLatin1Char(' '), 0, 0);
                const QString nome = estrutura.section(QLatin1Char(' '), 1);
                // IF EXISTS matters because an index or trigger in the list may already have gone
                // with its table in an earlier pass.
                if (!q.exec(QStringLiteral("DROP %1 IF EXISTS \"%2\"").arg(tipo, nome))) {
                    *e = db_textoErro(q.lastError().text());
                    return false;
                }
            }
            // Structures that were current pass through here unchanged thanks to IF NOT EXISTS.
            // The aoCriar statements come last, so they can use the structures, and they run only
            // when something had to be rebuilt.
            for (const QString &sql : estruturas + aoCriar) {
                if (!q.exec(sql)) {
                    *e = db_textoErro(q.lastError().text());
                    return false;
                }
            }
            // Emptied even if a single structure changed, and in the same transaction, so old rows
            // are not kept beside a new definition.
            return db_esvaziarSeExistirem(db->baseDados(), derivadas, e);
        },
        erro);
}

// Values are bound by position, in list order. Failures of prepare and exec end alike: logged with
// the SQL, and copied to erro as the driver gave them, possibly empty. On success erro is not
// touched.
bool db_executarComValores(QSqlQuery &q, const QString &sql, const QVariantList &valores, QString *erro)
{
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : valores)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (ok)
        return true;
    const QString texto = q.lastError().text();
    qWarning() << "DB Query erro:" << texto << "\nSQL:" << sql;
    if (erro)
        *erro = texto;
    return false;
}

QVariantMap db_resultado(bool ok, const QString &erro)
{
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("erro"), ok ? QString() : erro}};
}

// An invalid QVariant is bound as NULL: 0 and -1 become NULL, 7 stays 7.
QVariant db_idOuNulo(qint64 id)
{
    return id < 1 ? QVariant() : QVariant(id);
}

QVariant db_textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

QString db_textoOu(const QString &texto, const QString &porOmissao)
{
    return texto.isEmpty() ? porOmissao : texto;
}

// Text of blanks alone counts as no message; other text is returned as it came, untrimmed.
QString db_textoErro(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QStringLiteral("erro desconhecido da base de dados") : texto;
}

DatabaseManager::DatabaseManager(QObject *parent)
    : AvisosBaseDados(parent)
{
}

DatabaseManager::~DatabaseManager()
{
    removerLigacao();
}

// The connection stays registered under its name, so it can be opened again; removerLigacao also
// unregisters it.
void DatabaseManager::fechar()
{
    esperarRegistoDosResumos();
    largarInstrucoesPreparadas();
    if (bd.isOpen())
        bd.close();
}

// Can be called twice: the first call leaves bd invalid, and the next returns at that check.
void DatabaseManager::removerLigacao()
{
    esperarRegistoDosResumos();
    largarInstrucoesPreparadas();
    if (!bd.isValid())
        return;
    if (bd.isOpen())
        bd.close();
    // The name is read before bd is replaced, because an empty handle has none. bd must let go
    // first, since Qt warns of a connection still in use when removeDatabase finds another handle
    // to it.
    const QString nome = bd.connectionName();
    bd = QSqlDatabase();
    if (!nome.isEmpty())
        QSqlDatabase::removeDatabase(nome);
}

QString DatabaseManager::ultimoErro() const
{
    return erroTexto;
}

// erroTexto changes only on failure, so after a success it may still hold an older message.
bool DatabaseManager::executar(QSqlQuery &query, const QString &sql)
{
    if (query.exec(sql))
        return true;
    const QString texto = query.lastError().text();
    erroTexto = texto.trimmed().isEmpty() && sql.trimmed().isEmpty() ? QStringLiteral("instrução SQL vazia")
                                                                     : db_textoErro(texto);
    qWarning() << "DB Query erro:" << erroTexto << "\nSQL:" << sql;
    return false;
}

bool DatabaseManager::iniciarTransacao()
{
    // IMMEDIATE takes the write lock at once, so a second program writing the same file
    // waits for it within the busy time-out instead of failing at its first write with
    // "database is locked" (a deferred transaction cannot wait once it holds a read lock).
    InstrucaoPreparada q(this, QStringLiteral("BEGIN IMMEDIATE"));
    return q.executar({}, &erroTexto);
}

// Cannot be nested: SQLite refuses a BEGIN inside an open transaction, so the steps must not start
// another one on this connection.
bool DatabaseManager::emTransacao(const std::function<bool(QString *)> &passos, QString *erro)
{
    // The steps always get somewhere to put their reason.
    QString descartado;
    if (!erro)
        erro = &descartado;
    if (!iniciarTransacao()) {
        *erro = erroTexto;
        return false;
    }
    return terminarTransacao(passos, erro);
}

// Like emTransacao, but gives up at once when another program holds the write lock. Only the BEGIN
// goes without waiting.
bool DatabaseManager::emTransacaoSemEsperar(const std::function<bool(QString *)> &passos, QString *erro)
{
    QString descartado;
    if (!erro)
        erro = &descartado;
    QSqlQuery q(bd);
    // The current time-out is read so it can be put back; 5000 milliseconds stands in when it
    // cannot be read.
    const int espera = q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next() ? q.value(0).toInt() : 5000;
    q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    bool iniciada = false;
    {
        InstrucaoPreparada inicio(this, QStringLiteral("BEGIN IMMEDIATE"));
        // correr is used instead of executar because it does not log, so a busy file leaves no
        // warning.
        iniciada = inicio.correr({});
        if (!iniciada)
            *erro = inicio.erro();
    }
    // Restored before the steps run and also when the BEGIN failed, since the setting belongs to
    // the whole connection.
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(espera));
    return iniciada && terminarTransacao(passos, erro);
}

// Expects an open transaction and always tries to end it. When the steps return false, the reason
// they wrote in erro is kept.
bool DatabaseManager::terminarTransacao(const std::function<bool(QString *)> &passos, QString *erro)
{
    if (!passos(erro)) {
        bd.rollback();
        return false;
    }
    // A refused commit can leave the transaction open, hence the rollback. The error is read
    // first, as the rollback may replace it.
    if (!bd.commit()) {
        *erro = bd.lastError().text();
        bd.rollback();
        return false;
    }
    return true;
}

bool DatabaseManager::executarComValores(QSqlQuery &q, const QString &sql, const QVariantList &valores, QString *erro)
{
    QString texto;
    if (db_executarComValores(q, sql, valores, &texto))
        return true;
    erroTexto = texto;
    if (erro)
        *erro = texto;
    return false;
}

// The signal is sent after any statement that succeeds, even one that changed no row.
bool DatabaseManager::alterarCatalogo(const QString &sql, const QVariantList &valores, QString *erro)
{
    QSqlQuery q(bd);
    if (!executarComValores(q, sql, valores, erro))
        return false;
    emit catalogoAlterado();
    return true;
}

// The key is the exact SQL text, and the cache owns the pointer returned, which is good until
// largarInstrucoesPreparadas. Two users of the same text share one query, so they must not
// overlap. A failed prepare returns null and is not cached, so the next call tries again.
QSqlQuery *DatabaseManager::instrucaoPreparada(const QString &sql, QString *erro)
{
    const auto it = preparadas.constFind(sql);
    if (it != preparadas.constEnd())
        return it.value().get();
    auto q = std::make_shared<QSqlQuery>(bd);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        if (erro)
            *erro = q->lastError().text();
        return nullptr;
    }
    preparadas.insert(sql, q);
    return q.get();
}

void DatabaseManager::largarInstrucoesPreparadas()
{
    // Every statement goes before its connection does.
    preparadas.clear();
}

// ---- InstrucaoPreparada ---------------------------------------------------------------

InstrucaoPreparada::InstrucaoPreparada(DatabaseManager *db, const QString &sql)
    : sql(sql)
{
    // When the prepare fails q is null and ultimoErro already has the reason, which correr then
    // leaves in place.
    q = db->instrucaoPreparada(sql, &ultimoErro);
}

InstrucaoPreparada::~InstrucaoPreparada()
{
    // Resets the statement and frees its read lock but keeps it prepared in the cache for the next
    // user.
    if (q)
        q->finish();
}

bool InstrucaoPreparada::correr(const QVariantList &valores)
{
    if (!q)
        return false;
    // Binding by position replaces the values of the previous run; pass one value for each
    // placeholder.
    for (int i = 0; i < valores.size(); ++i)
        q->bindValue(i, valores.at(i));
    if (q->exec())
        return true;
    ultimoErro = db_textoErro(q->lastError().text());
    return false;
}

bool InstrucaoPreparada::executar(const QVariantList &valores, QString *erro)
{
    if (correr(valores))
        return true;
    qWarning() << "DB Query erro:" << ultimoErro << "\nSQL:" << sql;
    if (erro)
        *erro = ultimoErro;
    return false;
}
