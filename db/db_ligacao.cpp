// Opening the local database: pragmas, provisioning of a new file from the embedded
// schema and seed, and the numbered migrations that bring an older file up to date.

#include "app/databasemanager.h"
#include "app/ficheirosprivados.h"
#include "app/i18n.h"
#include "app/identidadeficheiro.h"
#include "db/db_contagens.h"
#include "db/db_manutencao.h"
#include "db/db_resumos.h"
#include "db/db_seccoes.h"
#include "db/db_sync.h"
#include "db/scriptsql.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct Migracao {
    int versao;
    const char *descricao;
    const char *tabela;
    const char *coluna;
    const char *sql;
};

// A column or table added to the schema resource gets the next entry here, so that
// older databases receive it too.
const Migracao MIGRACOES[] = {
    {1, "mesas.ativo", "mesas", "ativo", "ALTER TABLE mesas ADD COLUMN ativo TINYINT(1) NOT NULL DEFAULT 1"},
    {2, "mesas.ordem", "mesas", "ordem", "ALTER TABLE mesas ADD COLUMN ordem INTEGER NOT NULL DEFAULT 0"},
    {3, "contas_abertas.atualizado_em", "contas_abertas", "atualizado_em",
     "ALTER TABLE contas_abertas ADD COLUMN atualizado_em TEXT"},
    {4, "zonas.ordem", "zonas", "ordem", "ALTER TABLE zonas ADD COLUMN ordem INTEGER NOT NULL DEFAULT 0"},
    {5, "zonas.ativo", "zonas", "ativo", "ALTER TABLE zonas ADD COLUMN ativo TINYINT(1) NOT NULL DEFAULT 1"},
    {6, "artigos.flg_venda", "artigos", "flg_venda",
     "ALTER TABLE artigos ADD COLUMN flg_venda TINYINT(1) NOT NULL DEFAULT 1"},
    {7, "utilizadores.idioma", "utilizadores", "idioma",
     "ALTER TABLE utilizadores ADD COLUMN idioma VARCHAR(5) DEFAULT NULL"},
    {8, "artigos.seccao_id", "artigos", "seccao_id", "ALTER TABLE artigos ADD COLUMN seccao_id INTEGER"},
    {9, "familias.ativo", "familias", "ativo",
     "ALTER TABLE familias ADD COLUMN ativo TINYINT(1) NOT NULL DEFAULT 1"},
    {10, "tabelas da comanda de produção (seccoes/impressoras/mesa_comandas_enviadas/pedido_anulacoes)",
     nullptr, nullptr,
     "CREATE TABLE IF NOT EXISTS seccoes (  id INTEGER PRIMARY KEY, nome VARCHAR(60) NOT NULL,  "
     "impressora_id INTEGER, ordem INTEGER NOT NULL DEFAULT 0,  ativo TINYINT(1) NOT NULL DEFAULT 1);"
     "CREATE TABLE IF NOT EXISTS impressoras (  id INTEGER PRIMARY KEY, nome VARCHAR(80) NOT NULL,  "
     "tipo VARCHAR(10) NOT NULL DEFAULT 'fisica', destino VARCHAR(150),  ordem INTEGER NOT NULL DEFAULT 0, "
     "ativo TINYINT(1) NOT NULL DEFAULT 1);"
     "CREATE TABLE IF NOT EXISTS mesa_comandas_enviadas (  mesa_id INTEGER NOT NULL, artigo_id INTEGER NOT NULL,  "
     "qtd DECIMAL(12,3) NOT NULL DEFAULT 0, PRIMARY KEY (mesa_id, artigo_id));"
     "CREATE TABLE IF NOT EXISTS pedido_anulacoes (  id INTEGER PRIMARY KEY AUTOINCREMENT, mesa_id INTEGER, "
     "mesa_nome VARCHAR(50),  artigo_id INTEGER, codigo VARCHAR(50), designacao VARCHAR(255), seccao VARCHAR(60),  "
     "qtd DECIMAL(12,3) NOT NULL DEFAULT 0, num_operador INTEGER,  criado_em TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP, "
     "uid VARCHAR(36));"
     "CREATE UNIQUE INDEX IF NOT EXISTS idx_anulacoes_uid ON pedido_anulacoes(uid);"
     "CREATE INDEX IF NOT EXISTS idx_artigos_seccao ON artigos(seccao_id)"},
    {11, "caixa_sessao.uid", "caixa_sessao", "uid",
     "ALTER TABLE caixa_sessao ADD COLUMN uid VARCHAR(36);"
     "CREATE UNIQUE INDEX IF NOT EXISTS idx_caixasessao_uid ON caixa_sessao(uid)"},
    {12, "artigos.uid", "artigos", "uid",
     "ALTER TABLE artigos ADD COLUMN uid VARCHAR(36);"
     "ALTER TABLE artigos ADD COLUMN sync_pendente TINYINT(1) NOT NULL DEFAULT 0;"
     "CREATE UNIQUE INDEX IF NOT EXISTS idx_artigos_uid ON artigos(uid)"},
    {13, "artigos.flg_compra/iva_compra/stock_minimo", "artigos", "flg_compra",
     "ALTER TABLE artigos ADD COLUMN flg_compra TINYINT(1) NOT NULL DEFAULT 0;"
     "ALTER TABLE artigos ADD COLUMN iva_compra DECIMAL(5,2) NOT NULL DEFAULT 23.00;"
     "ALTER TABLE artigos ADD COLUMN stock_minimo DECIMAL(12,3) NOT NULL DEFAULT 0"},
    {14, "seccoes.uid/sync_pendente", "seccoes", "uid",
     "ALTER TABLE seccoes ADD COLUMN uid VARCHAR(36);"
     "ALTER TABLE seccoes ADD COLUMN sync_pendente TINYINT(1) NOT NULL DEFAULT 0;"
     "CREATE UNIQUE INDEX IF NOT EXISTS idx_seccoes_uid ON seccoes(uid)"},
    {15, "impressoras.uid/sync_pendente", "impressoras", "uid",
     "ALTER TABLE impressoras ADD COLUMN uid VARCHAR(36);"
     "ALTER TABLE impressoras ADD COLUMN sync_pendente TINYINT(1) NOT NULL DEFAULT 0;"
     "CREATE UNIQUE INDEX IF NOT EXISTS idx_impressoras_uid ON impressoras(uid)"},
    {16, "familias.uid/sync_pendente", "familias", "uid",
     "ALTER TABLE familias ADD COLUMN uid VARCHAR(36);"
     "ALTER TABLE familias ADD COLUMN sync_pendente TINYINT(1) NOT NULL DEFAULT 0;"
     "CREATE UNIQUE INDEX IF NOT EXISTS idx_familias_uid ON familias(uid)"},
    {17, "utilizadores.email/uid/sync_pendente", "utilizadores", "uid",
     "ALTER TABLE utilizadores ADD COLUMN email VARCHAR(190);"
     "ALTER TABLE utilizadores ADD COLUMN uid VARCHAR(36);"
     "ALTER TABLE utilizadores ADD COLUMN sync_pendente TINYINT(1) NOT NULL DEFAULT 0;"
     "CREATE UNIQUE INDEX IF NOT EXISTS idx_utilizadores_uid ON utilizadores(uid)"},
    {18, "utilizadores.papel", "utilizadores", "papel",
     "ALTER TABLE utilizadores ADD COLUMN papel VARCHAR(20) DEFAULT NULL"},
    {19, "tabela papel_permissoes (cache local das permissões por papel)", nullptr, nullptr,
     "CREATE TABLE IF NOT EXISTS papel_permissoes (  papel VARCHAR(20) NOT NULL, grupo VARCHAR(30) NOT NULL,  "
     "permitido TINYINT(1) NOT NULL DEFAULT 1, PRIMARY KEY (papel, grupo))"},
    {20, "docs.cliente_morada/cliente_cp/cliente_localidade", "docs", "cliente_morada",
     "ALTER TABLE docs ADD COLUMN cliente_morada VARCHAR(150);"
     "ALTER TABLE docs ADD COLUMN cliente_cp VARCHAR(20);"
     "ALTER TABLE docs ADD COLUMN cliente_localidade VARCHAR(80)"},
    {21, "artigos.apagado", "artigos", "apagado",
     "ALTER TABLE artigos ADD COLUMN apagado TINYINT(1) NOT NULL DEFAULT 0"},
    {22, "impressoras.por_defeito", "impressoras", "por_defeito",
     "ALTER TABLE impressoras ADD COLUMN por_defeito TINYINT(1) NOT NULL DEFAULT 0"},
    {23, "tabela comentarios", nullptr, nullptr,
     "CREATE TABLE IF NOT EXISTS comentarios (  id INTEGER PRIMARY KEY AUTOINCREMENT, descricao VARCHAR(120) NOT NULL,  "
     "uid VARCHAR(36), sync_pendente TINYINT(1) NOT NULL DEFAULT 0);"
     "CREATE UNIQUE INDEX IF NOT EXISTS idx_comentarios_uid ON comentarios(uid)"},
    {24, "artigos.iva_codigo/iva_compra_codigo", "artigos", "iva_codigo",
     "ALTER TABLE artigos ADD COLUMN iva_codigo VARCHAR(20);"
     "ALTER TABLE artigos ADD COLUMN iva_compra_codigo VARCHAR(20)"},
};

// Indexes that the sales reports, the cash-session summaries (with their order
// cancellations), the sale's look-up of its predecessor in the hash chain and the till's
// last stamped moment (asked before every sale and cash operation) need to stay fast on a
// long history. They change no data, so they are made at every open, on databases of any
// age, without a migration entry.
const char *const INDICES_DESEMPENHO[] = {
    "CREATE INDEX IF NOT EXISTS idx_docs_posto_datahora ON docs(posto, (d_doc || ' ' || h_doc))",
    "CREATE INDEX IF NOT EXISTS idx_caixasessao_posto_abertura ON caixa_sessao(posto, data_abertura)",
    "CREATE INDEX IF NOT EXISTS idx_caixasessao_posto_fecho ON caixa_sessao(posto, data_fecho)",
    "CREATE INDEX IF NOT EXISTS idx_caixa_posto_momento ON caixa(posto, (d || ' ' || h))",
    "CREATE INDEX IF NOT EXISTS idx_docs_cadeia ON docs(doc_serie, tipo_doc, doc_type, numero)",
    "CREATE INDEX IF NOT EXISTS idx_consultas_cadeia ON consultas(doc_serie, tipo_doc, doc_type, numero)",
    "CREATE INDEX IF NOT EXISTS idx_consultas_conta ON consultas(conta_aberta_id)",
    "CREATE INDEX IF NOT EXISTS idx_anulacoes_criado ON pedido_anulacoes(criado_em)",
};

// The page cache of the connection, in KiB (see ligarSqlite).
const int CACHE_PAGINAS_KIB = 64 * 1024;

// The column names of a table in declaration order; empty when the table does not
// exist or the pragma fails. Table names come only from the constant list above.
QStringList colunasDaTabela(const QSqlDatabase &db, const QString &tabela)
{
    QStringList colunas;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabela)))
        return colunas;
    while (q.next())
        colunas << q.value(1).toString();
    return colunas;
}

// Before a unique index over `coluna` is made on old data: every value that more than
// one row holds stays with the earliest of them, and each later row gets a new uid (every
// unique index of the list is over a row's uid), logged, so the index can be made and
// no row is lost. False with the reason in *erro when a statement fails.
bool renovarIdentidadesRepetidas(const QSqlDatabase &db, int versao, const QString &tabela, const QString &coluna,
                                 QString *erro)
{
    QSqlQuery repetidos(db);
    repetidos.setForwardOnly(true);
    if (!repetidos.exec(QStringLiteral("SELECT %2 FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 HAVING COUNT(*) > 1")
                            .arg(tabela, coluna))) {
        *erro = repetidos.lastError().text();
        return false;
    }
    QStringList valores;
    while (repetidos.next())
        valores << repetidos.value(0).toString();
    repetidos.finish();

    QSqlQuery linhas(db);
    QSqlQuery renovar(db);
    if (!linhas.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid").arg(tabela, coluna))
        || !renovar.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(tabela, coluna))) {
        *erro = linhas.lastError().isValid() ? linhas.lastError().text() : renovar.lastError().text();
        return false;
    }
    for (const QString &valor : qAsConst(valores)) {
        linhas.addBindValue(valor);
        if (!linhas.exec()) {
            *erro = linhas.lastError().text();
            return false;
        }
        // The earliest row keeps the value: only the rows after it are read.
        QList<qint64> depois;
        for (bool primeira = true; linhas.next(); primeira = false) {
            if (!primeira)
                depois << linhas.value(0).toLongLong();
        }
        linhas.finish();
        for (const qint64 rowid : qAsConst(depois)) {
            const QString novo = db_novoUid();
            renovar.addBindValue(novo);
            renovar.addBindValue(rowid);
            if (!renovar.exec()) {
                *erro = renovar.lastError().text();
                return false;
            }
            qWarning().noquote() << "DB: migration" << versao << "—" << QStringLiteral("%1.%2").arg(tabela, coluna)
                                 << valor << "repetido: a linha" << rowid << "passa a" << novo;
        }
    }
    return true;
}

// Runs a migration's statements. A column that the table already holds is not added
// again, so an older database that has one of several added columns does not block
// the entry (and every entry after it); a unique index is made only once the old rows
// repeat none of its values.
bool executarMigracao(const QSqlDatabase &db, int versao, const QString &sql, QString *erro)
{
    static const QRegularExpression addColumn(
        QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+COLUMN\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression indiceUnico(
        QStringLiteral("^CREATE\\s+UNIQUE\\s+INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+\\w+\\s+ON\\s+(\\w+)\\s*\\(\\s*(\\w+)\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &instrucao : db_dividirScriptSql(sql)) {
        const QRegularExpressionMatch m = addColumn.match(instrucao);
        if (m.hasMatch() && colunasDaTabela(db, m.captured(1)).contains(m.captured(2)))
            continue;
        const QRegularExpressionMatch indice = indiceUnico.match(instrucao);
        if (indice.hasMatch()) {
            QString motivo;
            if (!renovarIdentidadesRepetidas(db, versao, indice.captured(1), indice.captured(2), &motivo)) {
                *erro = motivo + QStringLiteral(" — SQL: ") + instrucao.left(120);
                return false;
            }
        }
        if (!db_executarInstrucaoSql(db, instrucao, erro))
            return false;
    }
    return true;
}

} // namespace

QString db_lerFicheiroTexto(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList db_dividirScriptSql(const QString &script)
{
    QString semComentarios;
    const QStringList linhas = script.split(QLatin1Char('\n'));
    for (const QString &linha : linhas) {
        const int comentario = linha.indexOf(QLatin1String("--"));
        semComentarios += (comentario >= 0 ? linha.left(comentario) : linha);
        semComentarios += QLatin1Char('\n');
    }
    QStringList instrucoes;
    const QStringList pedacos = semComentarios.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &pedaco : pedacos) {
        const QString instrucao = pedaco.trimmed();
        if (!instrucao.isEmpty())
            instrucoes << instrucao;
    }
    return instrucoes;
}

bool db_executarInstrucaoSql(const QSqlDatabase &db, const QString &instrucao, QString *erro)
{
    QSqlQuery q(db);
    if (q.exec(instrucao))
        return true;
    if (erro) {
        const QString sql = instrucao.size() > 120 ? instrucao.left(120) : instrucao;
        *erro = q.lastError().text() + QStringLiteral(" — SQL: ") + sql;
    }
    return false;
}

bool db_executarScriptSql(const QSqlDatabase &db, const QString &script, QString *erro)
{
    for (const QString &instrucao : db_dividirScriptSql(script)) {
        if (!db_executarInstrucaoSql(db, instrucao, erro))
            return false;
    }
    return true;
}

// Schema and seed of a new database, in one transaction: a failure leaves no half-built
// database, and the next open provisions again. False with the reason in *erro.
static bool db_provisionarSchemaSeVazio(DatabaseManager &db, const QString &caminho, QString *erro)
{
    QSqlDatabase &bd = db.baseDados();
    qInfo().noquote() << "DB: loja.sqlite vazio em" << caminho
                      << "— a criar schema + dados de arranque automaticamente.";
    const QString schema = db_lerFicheiroTexto(QStringLiteral(":/sql/sqlite_schema.sql"));
    const QString seed = db_lerFicheiroTexto(QStringLiteral(":/sql/seed_inicial.sql"));
    if (schema.isEmpty()) {
        qWarning().noquote() << "DB: recurso :/sql/sqlite_schema.sql vazio ou em falta — verificar "
                                "resources.qrc. BD ficará sem tabelas.";
        *erro = QStringLiteral("recurso :/sql/sqlite_schema.sql vazio ou em falta");
        return false;
    }
    bool falhouSeed = false;
    const auto criar = [&](QString *e) {
        if (!db_executarScriptSql(bd, schema, e))
            return false;
        falhouSeed = !seed.isEmpty() && !db_executarScriptSql(bd, seed, e);
        return !falhouSeed;
    };
    if (!db.emTransacao(criar, erro)) {
        if (falhouSeed)
            qWarning().noquote() << "DB: schema criado, mas falhou o seed inicial —" << *erro;
        else
            qWarning().noquote() << "DB: falha a criar schema inicial —" << *erro;
        return false;
    }
    qInfo().noquote() << "DB: schema + seed inicial criados com sucesso.";
    return true;
}

// Whether this connection can write the file: the write lock and a change to the first
// page (its own version number, rewritten unchanged), then rolled back, so the file stays
// as it was. A read-only file or folder fails here, as does a lock that another program
// keeps beyond the busy time-out. False with the database's reason in *erro.
static bool db_escritaPossivel(DatabaseManager &db, QString *erro)
{
    if (!db.iniciarTransacao()) {
        *erro = db.ultimoErro();
        return false;
    }
    QSqlDatabase &bd = db.baseDados();
    QSqlQuery q(bd);
    bool ok = q.exec(QStringLiteral("PRAGMA user_version")) && q.next();
    const int versao = ok ? q.value(0).toInt() : 0;
    q.finish();
    ok = ok && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(versao));
    if (!ok)
        *erro = q.lastError().text();
    q.finish();
    bd.rollback();
    return ok;
}

// Applies the migrations not yet recorded, in order. A migration that fails, or whose
// transaction cannot begin or commit, stops the run: the same entry is tried first at
// the next open, so no entry is ever skipped past.
static void db_autoMigrarSqlite(DatabaseManager &db)
{
    QSqlDatabase &bd = db.baseDados();
    for (const Migracao &m : MIGRACOES) {
        const QString descricao = QString::fromUtf8(m.descricao);
        QSqlQuery existe(bd);
        existe.prepare(QStringLiteral("SELECT 1 FROM schema_migrations WHERE versao = ?"));
        existe.addBindValue(m.versao);
        if (existe.exec() && existe.next())
            continue;
        existe.finish();

        if (!db.iniciarTransacao()) {
            qWarning().noquote() << "DB: migration" << m.versao
                                 << "— não foi possível abrir transação, tenta no próximo arranque.";
            return;
        }
        bool jaFeita = false;
        if (m.tabela && m.coluna) {
            const QStringList colunas = colunasDaTabela(bd, QString::fromUtf8(m.tabela));
            if (colunas.isEmpty()) {
                // The table does not exist (yet): nothing to add and nothing to record.
                bd.rollback();
                continue;
            }
            // The test column is there: the entry is recorded as it stands, its statements
            // not run (an index over old data it would make could stop every later entry).
            jaFeita = colunas.contains(QString::fromUtf8(m.coluna));
        }
        QString erro;
        if (!jaFeita && !executarMigracao(bd, m.versao, QString::fromUtf8(m.sql), &erro)) {
            qWarning().noquote() << "DB: migration" << m.versao << "(" << descricao << ") falhou —" << erro;
            bd.rollback();
            return;
        }
        QSqlQuery registo(bd);
        registo.prepare(QStringLiteral("INSERT INTO schema_migrations (versao, descricao) VALUES (?, ?)"));
        registo.addBindValue(m.versao);
        registo.addBindValue(descricao);
        if (!registo.exec()) {
            qWarning().noquote() << "DB: migration" << m.versao
                                 << "aplicada mas falhou a registar em schema_migrations:"
                                 << registo.lastError().text();
            registo.finish();
            bd.rollback();
            return;
        }
        registo.finish();
        if (!bd.commit()) {
            qWarning().noquote() << "DB: migration" << m.versao << "(" << descricao
                                 << ") não foi gravada —" << bd.lastError().text();
            bd.rollback();
            return;
        }
        qInfo().noquote() << "DB: migration" << m.versao << "(" << descricao << ") aplicada.";
    }
}

bool DatabaseManager::ligarSqlite(const QString &caminho)
{
    removerLigacao();
    bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pos_connection"));
    bd.setDatabaseName(caminho);
    caminhoBd = caminho;
    identidadeAberta = IdentidadeFicheiro();
    // A store that cannot be read or written is not opened: the till could not sell, and
    // taking it for a new one would provision over it. The connection is closed again
    // and the file left exactly as it was.
    auto recusar = [this](const QString &motivo) {
        erroTexto = motivo;
        qWarning() << "DB: Erro ao ligar (SQLite):" << erroTexto;
        bd.close();
        return false;
    };

    // SQLite keys a store's WAL and its shared memory to the name it was opened by: a file
    // with a second name (a hard link) could be served under each name with a WAL of its
    // own, and the two would overwrite each other's sales, or replay a WAL left beside the
    // other name over a file that has moved on. Such a file is refused before SQLite reads
    // anything of it, and it stays exactly as it was.
    auto variosNomes = [this, &caminho](const IdentidadeFicheiro &identidade) {
        if (identidade.nomes <= 1)
            return false;
        erroTexto = I18n::t(QStringLiteral("erro.base_com_outros_nomes"),
                            {{QStringLiteral("caminho"), caminho}, {QStringLiteral("nomes"), QString::number(identidade.nomes)}});
        qWarning() << "DB: Erro ao ligar (SQLite):" << erroTexto;
        return true;
    };

    bool existia = false;
    for (int tentativa = 1;; ++tentativa) {
        const IdentidadeFicheiro identidade = identidadeFicheiro(caminho);
        if (variosNomes(identidade))
            return false;
        if (!bd.open()) {
            erroTexto = bd.lastError().text();
            qWarning() << "DB: Erro ao ligar (SQLite):" << erroTexto;
            return false;
        }
        {
            // Set first, so the first read waits for another program's lock like any statement.
            QSqlQuery p(bd);
            p.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
        }
        // The first read: an empty file answers with no row, a file that is no database (or
        // a damaged, locked or unreachable one) with an error, which must never be taken
        // for an empty store.
        {
            QSqlQuery q(bd);
            if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='config'")))
                return recusar(q.lastError().text());
            existia = q.next();
        }
        // Another program's backup restore may have put a new file in place while this
        // read waited for its lock: this connection would then read and write the file
        // that was replaced, which nothing ever reads again. It opens the new one instead.
        if (!identidade.existe || identidade == identidadeFicheiro(caminho))
            break;
        qInfo().noquote() << "DB: o ficheiro" << caminho << "foi substituído enquanto abria; a abrir de novo.";
        if (tentativa == 3)
            return recusar(QStringLiteral("o ficheiro da base de dados foi substituído enquanto abria"));
        bd.close();
    }
    // The file this connection reads and writes, whatever it is called later: a job checks
    // that the store it locked is still this one (DatabaseManager::trabalhoContinua).
    identidadeAberta = identidadeFicheiro(caminho);
    // A name given to the file while it opened.
    if (variosNomes(identidadeAberta)) {
        identidadeAberta = IdentidadeFicheiro();
        bd.close();
        return false;
    }
    // Every user's PIN is in here: the file (a new one, a restored backup) is the owner's
    // alone, and the companions SQLite creates later take the file's rights.
    restringirBaseDadosAoDono(caminho);

    {
        QSqlQuery p(bd);
        p.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        p.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // A row that a statement replaces (INSERT OR REPLACE, UPDATE OR REPLACE) goes through
        // its table's delete triggers too, like any other deleted row: the counts and the
        // report summaries that the triggers keep stay true.
        p.exec(QStringLiteral("PRAGMA recursive_triggers = ON"));
        // A committed sale must survive a power cut.
        p.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        // Journals of statements and savepoints stay in memory: a sale's stock deduction
        // would otherwise spill its copies of the pages it changes into a temporary file.
        p.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        // A month of a busy store's documents, with their lines and payments, stays in
        // memory between the reports' statements: SQLite's default cache (2 MB) holds a
        // small store's month only, and every statement then reads the file again. The
        // pages are taken only as they are read.
        p.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(CACHE_PAGINAS_KIB));
    }

    QString erro;
    if (!db_escritaPossivel(*this, &erro))
        return recusar(erro);
    if (!existia && !db_provisionarSchemaSeVazio(*this, caminho, &erro))
        return recusar(erro);

    {
        QSqlQuery q(bd);
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_migrations (versao INTEGER PRIMARY KEY, "
                              "descricao TEXT, aplicada_em TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"));
    }
    db_autoMigrarSqlite(*this);

    for (const char *indice : INDICES_DESEMPENHO) {
        QSqlQuery q(bd);
        if (!q.exec(QString::fromUtf8(indice)))
            qWarning().noquote() << "DB: índice não criado —" << q.lastError().text();
    }
    // The summaries of the sales reports and the running counts of the history tables.
    if (!db_prepararResumosDosDias(this, &erro))
        qWarning().noquote() << "DB: resumos dos relatórios não preparados —" << erro;
    if (!db_prepararContagens(this, &erro))
        qWarning().noquote() << "DB: contagens das tabelas não preparadas —" << erro;
    // The highest ids ever used by sections and printers, which new ones stay above.
    if (!db_prepararIdsUsados(this, &erro))
        qWarning().noquote() << "DB: ids usados das secções e impressoras não preparados —" << erro;
    // The push's retry lists (db/db_sync.h).
    if (!db_prepararRepeticoes(this, &erro))
        qWarning().noquote() << "DB: listas de repetição do envio não preparadas —" << erro;

    if (existia) {
        QSqlQuery q(bd);
        q.exec(QStringLiteral("INSERT OR IGNORE INTO config (chave, valor) VALUES ('setup_concluido', '1')"));
    }
    // Copies cut short by a killed program are of no use to anyone.
    db_removerCopiasInterrompidas(caminho);
    qDebug() << "DB: Ligado (SQLite) a" << caminho;
    // A connection opened again (a restore) may hold another catalogue.
    emit catalogoAlterado();
    return true;
}
