// Safety copies of the database file, the wipe of the store data and the clearing of the
// local movements.

#include "db/db_manutencao.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

// The store data in the order the wipe deletes it: children before their parents.
const char *const TABELAS_LOJA[] = {
    "doc_linhas",        "doc_consultas",  "doc_pagamentos",   "docs",
    "consulta_linhas",   "consultas",      "stock_movimentos", "stock_armazem",
    "caixa",             "caixa_sessao",   "pedido_anulacoes", "mesa_comandas_enviadas",
    "contas_abertas",    "artigo_componentes", "ficha_versoes", "artigos",
    "familias",          "comentarios",    "mesas",            "zonas",
    "utilizadores",      "seccoes",        "impressoras",      "armazens",
    "series_at",         "tipos_docs",
};

// The local movements, in the order the clearing deletes them.
const char *const TABELAS_MOVIMENTOS[] = {
    "doc_linhas", "doc_consultas", "doc_pagamentos",   "docs", "consulta_linhas",
    "consultas",  "stock_movimentos", "caixa", "caixa_sessao", "pedido_anulacoes",
};

const char SQL_CURSORES[] = "'sync_cursor_docs','sync_cursor_consultas','sync_cursor_stockmov',"
                            "'sync_cursor_caixa','sync_cursor_caixasessao','sync_cursor_anulacoes'";

template<size_t N>
bool apagarTabelas(DatabaseManager *db, const char *const (&tabelas)[N], QString *erro)
{
    for (const char *tabela : tabelas) {
        QSqlQuery q(db->baseDados());
        if (!db->executar(q, QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)))) {
            *erro = db->ultimoErro() + QStringLiteral(" (") + QLatin1String(tabela) + QLatin1Char(')');
            return false;
        }
    }
    return true;
}

bool executarOuNomear(DatabaseManager *db, const QString &sql, const QString &sufixo, QString *erro)
{
    QSqlQuery q(db->baseDados());
    if (db->executar(q, sql))
        return true;
    *erro = db->ultimoErro() + sufixo;
    return false;
}

} // namespace

bool db_removerFicheiroBd(const QString &caminho)
{
    bool ok = true;
    for (const QString &f : {caminho, caminho + QStringLiteral("-wal"), caminho + QStringLiteral("-shm")}) {
        if (QFile::exists(f) && !QFile::remove(f))
            ok = false;
    }
    return ok;
}

bool db_verificarFicheiroBd(const QString &caminho, bool exigirConfig, QString *detalhe)
{
    const QString nome = QStringLiteral("pos_verificacao_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        c.setDatabaseName(caminho);
        if (!c.open()) {
            *detalhe = c.lastError().text();
        } else {
            QSqlQuery q(c);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                *detalhe = q.lastError().text();
            } else {
                QStringList linhas;
                while (q.next() && linhas.size() < 5)
                    linhas << q.value(0).toString();
                ok = linhas == QStringList{QStringLiteral("ok")};
                if (!ok)
                    *detalhe = linhas.join(QStringLiteral("; "));
            }
            q.finish();
            if (ok && exigirConfig) {
                ok = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'config'"))
                     && q.next();
                if (!ok)
                    *detalhe = QStringLiteral("sem tabela config");
                q.finish();
            }
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

bool db_copiaVerificada(DatabaseManager *db, const QString &destino, QString *erro)
{
    const QString origem = db->caminhoBaseDados();
    const QString falha = QStringLiteral("Falha ao copiar %1 para %2").arg(origem, destino);
    if (QFile::exists(destino)) {
        *erro = falha;
        return false;
    }
    QSqlDatabase &bd = db->baseDados();
    {
        // Columns: busy, frames in the WAL, frames moved into the file. Anything short of
        // "not busy, all moved" (another program reading an older snapshot, say) would
        // leave commits out of a copy of the main file.
        QSqlQuery q(bd);
        if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(FULL)")) || !q.next()) {
            *erro = falha + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
        if (q.value(0).toInt() != 0 || q.value(1).toInt() != q.value(2).toInt()) {
            *erro = I18n::t(QStringLiteral("erro.copia_checkpoint_falhou"));
            return false;
        }
    }
    // A read transaction begun on a fully checkpointed WAL reads the main file itself, and
    // while it lasts no other program may checkpoint into that file: the copy sees one
    // state even if another program writes meanwhile.
    bool copiado = false;
    {
        QSqlQuery leitura(bd);
        if (!leitura.exec(QStringLiteral("BEGIN"))) {
            *erro = falha + QStringLiteral(": ") + leitura.lastError().text();
            return false;
        }
        if (leitura.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && leitura.next())
            copiado = QFile::copy(origem, destino);
        leitura.finish();
        leitura.exec(QStringLiteral("ROLLBACK"));
    }
    if (!copiado) {
        *erro = falha;
        return false;
    }
    QString detalhe;
    if (!db_verificarFicheiroBd(destino, false, &detalhe)) {
        db_removerFicheiroBd(destino);
        *erro = I18n::t(QStringLiteral("erro.copia_invalida"),
                        {{QStringLiteral("caminho"), destino}, {QStringLiteral("erro"), detalhe}});
        return false;
    }
    return true;
}

bool db_apagarDadosLoja(DatabaseManager *db, QString *erro)
{
    // The amount limit of document type 1 is written back and checked: a store without
    // it could not choose the type of its next document.
    return apagarTabelas(db, TABELAS_LOJA, erro)
           && executarOuNomear(db,
                               QStringLiteral("INSERT INTO tipos_docs (numero, limite_maxim) VALUES (1, 100.00)"),
                               QStringLiteral(" (tipos_docs)"), erro)
           && executarOuNomear(db,
                               QStringLiteral("DELETE FROM config WHERE chave LIKE 'loja_%' OR chave IN (%1)")
                                   .arg(QLatin1String(SQL_CURSORES)),
                               QStringLiteral(" (config)"), erro);
}

bool db_copiarEApagarDadosLoja(DatabaseManager *db, QString *caminhoBackup, QString *erro, bool *copiaFeita,
                               const std::function<bool(QString *)> &depois)
{
    if (copiaFeita)
        *copiaFeita = false;
    if (!db->copiaSegurancaTrocaLoja(caminhoBackup, erro))
        return false;
    if (copiaFeita)
        *copiaFeita = true;
    if (!db->emTransacao([&](QString *e) { return db_apagarDadosLoja(db, e) && (!depois || depois(e)); }, erro))
        return false;
    emit db->catalogoAlterado();
    return true;
}

bool db_levarDadosParaNovaLoja(DatabaseManager *db, QString *erro)
{
    if (!executarOuNomear(db, QStringLiteral("DELETE FROM config WHERE chave IN (%1)").arg(QLatin1String(SQL_CURSORES)),
                          QStringLiteral(" (cursores de sync)"), erro))
        return false;
    // Rows without a uid too: pending, the pull of the new store does not remove them.
    // A deleted article stays as it is.
    const QStringList catalogo = DatabaseManager::syncArraysCatalogo();
    for (const QString &tabela : catalogo) {
        const QString filtro = tabela == QLatin1String("artigos") ? QStringLiteral(" AND apagado = 0") : QString();
        if (!executarOuNomear(db,
                              QStringLiteral("UPDATE %1 SET sync_pendente = 1 WHERE sync_pendente = 0%2").arg(tabela, filtro),
                              QStringLiteral(" (") + tabela + QLatin1Char(')'), erro))
            return false;
    }
    // Nothing to restore from a store without documents, and the rows kept are to go
    // there: the history check must not offer to delete them as test records.
    return db_gravarConfigVerificado(db, QStringLiteral("sync_historico_verificado"), QStringLiteral("1"), erro);
}

bool db_gravarConfigVerificado(DatabaseManager *db, const QString &chave, const QString &valor, QString *erro)
{
    if (db->configSet(chave, valor))
        return true;
    *erro = I18n::t(QStringLiteral("erro.config_gravar_falhou"), {{QStringLiteral("chave"), chave}});
    return false;
}

void DatabaseManager::definirRelogio(std::function<QDateTime()> novo)
{
    relogio = std::move(novo);
}

QDateTime DatabaseManager::agoraLocal() const
{
    return relogio ? relogio() : QDateTime::currentDateTime();
}

bool DatabaseManager::copiaSegurancaTrocaLoja(QString *caminhoBackup, QString *erro)
{
    if (caminhoBd.isEmpty()) {
        *erro = I18n::t(QStringLiteral("erro.backup_sem_caminho"));
        return false;
    }
    *caminhoBackup = caminhoBd + QStringLiteral(".bak_") + agoraLocal().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return db_copiaVerificada(this, *caminhoBackup, erro);
}

bool DatabaseManager::limparDadosLoja(QString *erro)
{
    TrabalhoExclusivo trabalho(this);
    if (!trabalho.obtido(erro))
        return false;
    if (!emTransacao([this](QString *e) { return db_apagarDadosLoja(this, e); }, erro))
        return false;
    emit catalogoAlterado();
    return true;
}

bool DatabaseManager::copiarELimparDadosLoja(QString *caminhoBackup, QString *erro, bool *copiaFeita)
{
    if (copiaFeita)
        *copiaFeita = false;
    TrabalhoExclusivo trabalho(this);
    if (!trabalho.obtido(erro))
        return false;
    return db_copiarEApagarDadosLoja(this, caminhoBackup, erro, copiaFeita, {});
}

bool DatabaseManager::limparMovimentosLocais(QString *erro, QString *caminhoBackup)
{
    TrabalhoExclusivo trabalho(this);
    if (!trabalho.obtido(erro))
        return false;
    return limparMovimentosLocais(trabalho, movimentosPorEnviar(), erro, caminhoBackup);
}

DatabaseManager::MovimentosPorEnviar DatabaseManager::movimentosPorEnviar()
{
    MovimentosPorEnviar m;
    QSqlQuery q(bd);
    if (q.exec(QStringLiteral("SELECT GROUP_CONCAT(par, ';') FROM (SELECT chave || '=' || COALESCE(valor, '') AS par "
                              "FROM config WHERE chave IN (%1) ORDER BY chave)")
                   .arg(QLatin1String(SQL_CURSORES)))
        && q.next())
        m.cursores = q.value(0).toString();
    m.total = syncContarPendentes().movimentos();
    return m;
}

bool DatabaseManager::limparMovimentosLocais(const TrabalhoExclusivo &trabalho, const MovimentosPorEnviar &vistos,
                                             QString *erro, QString *caminhoBackup)
{
    if (!trabalho.obtido(erro))
        return false;
    // Unsent documents go with the movements, so they are kept in a safety copy first.
    QString copia;
    if (!copiaSegurancaTrocaLoja(&copia, erro))
        return false;
    if (caminhoBackup)
        *caminhoBackup = copia;
    return emTransacao(
        [this, &vistos](QString *e) {
            // The caller decided on what waited then: a sale recorded since would go
            // unseen, and rows pushed since are on the server, whose numbers the till
            // would then issue again.
            if (movimentosPorEnviar() != vistos) {
                *e = I18n::t(QStringLiteral("gestao.sync_limpar_alterado"));
                return false;
            }
            return apagarTabelas(this, TABELAS_MOVIMENTOS, e)
                   && executarOuNomear(this,
                                       QStringLiteral("DELETE FROM config WHERE chave IN (%1)")
                                           .arg(QLatin1String(SQL_CURSORES)),
                                       QStringLiteral(" (cursores de sync)"), e);
        },
        erro);
}

QVariantMap DatabaseManager::limparMovimentosLocaisQml()
{
    QString erro;
    QString copia;
    const bool ok = limparMovimentosLocais(&erro, &copia);
    QVariantMap r = db_resultado(ok, erro);
    r.insert(QStringLiteral("caminhoBackup"), copia);
    return r;
}
