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

QString db_novoUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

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

bool db_prepararDerivados(DatabaseManager *db, const QStringList &estruturas, const QStringList &derivadas,
                          QString *erro, const QStringList &aoCriar)
{
    static const QRegularExpression nome(QStringLiteral("IF NOT EXISTS (\\w+)"));
    QStringList nomes;
    for (const QString &sql : estruturas)
        nomes << QLatin1Char('\'') + nome.match(sql).captured(1) + QLatin1Char('\'');
    QSqlQuery existentes(db->baseDados());
    if (existentes.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN (%1)")
                            .arg(nomes.join(QLatin1Char(','))))
        && existentes.next() && existentes.value(0).toInt() == estruturas.size())
        return true;
    existentes.finish();
    return db->emTransacao(
        [&](QString *e) {
            QSqlQuery q(db->baseDados());
            for (const QString &sql : estruturas + aoCriar) {
                if (!q.exec(sql)) {
                    *e = db_textoErro(q.lastError().text());
                    return false;
                }
            }
            return db_esvaziarSeExistirem(db->baseDados(), derivadas, e);
        },
        erro);
}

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

void DatabaseManager::fechar()
{
    largarInstrucoesPreparadas();
    if (bd.isOpen())
        bd.close();
}

void DatabaseManager::removerLigacao()
{
    largarInstrucoesPreparadas();
    if (!bd.isValid())
        return;
    if (bd.isOpen())
        bd.close();
    const QString nome = bd.connectionName();
    bd = QSqlDatabase();
    if (!nome.isEmpty())
        QSqlDatabase::removeDatabase(nome);
}

QString DatabaseManager::ultimoErro() const
{
    return erroTexto;
}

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
    if (!passos(erro)) {
        bd.rollback();
        return false;
    }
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

bool DatabaseManager::alterarCatalogo(const QString &sql, const QVariantList &valores, QString *erro)
{
    QSqlQuery q(bd);
    if (!executarComValores(q, sql, valores, erro))
        return false;
    emit catalogoAlterado();
    return true;
}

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
    q = db->instrucaoPreparada(sql, &ultimoErro);
}

InstrucaoPreparada::~InstrucaoPreparada()
{
    if (q)
        q->finish();
}

bool InstrucaoPreparada::correr(const QVariantList &valores)
{
    if (!q)
        return false;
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
