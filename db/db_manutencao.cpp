// Safety copies of the database file, the wipe of the store data and the clearing of the
// local movements.

#include "db/db_manutencao.h"

#include "app/databasemanager.h"
#include "app/ficheirosprivados.h"
#include "app/i18n.h"
#include "app/identidadeficheiro.h"
#include "app/textovalido.h"
#include "app/trabalhoexclusivo.h"
#include "app/travaficheiro.h"
#include "db/copiaonline.h"
#include "db/db_contagens.h"
#include "db/db_resumos.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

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

// The push cursors and, beside each, its retry list (db_sync.h).
const char SQL_CURSORES[] = "'sync_cursor_docs','sync_cursor_consultas','sync_cursor_stockmov',"
                            "'sync_cursor_caixa','sync_cursor_caixasessao','sync_cursor_anulacoes',"
                            "'sync_repetir_docs','sync_repetir_consultas','sync_repetir_stockmov',"
                            "'sync_repetir_caixa','sync_repetir_caixasessao','sync_repetir_anulacoes'";

template<size_t N>
bool apagarTabelas(DatabaseManager *db, const char *const (&tabelas)[N], QString *erro, GatilhosPorRepor *porRepor,
                   const char *excepto = nullptr)
{
    QStringList nomes;
    for (const char *tabela : tabelas) {
        if (!excepto || qstrcmp(tabela, excepto) != 0)
            nomes << QLatin1String(tabela);
    }
    return db_semGatilhos(
        db->baseDados(), nomes,
        [&](QString *e) {
            for (const QString &nome : std::as_const(nomes)) {
                QSqlQuery q(db->baseDados());
                if (!db->executar(q, QStringLiteral("DELETE FROM %1").arg(nome))) {
                    *e = db->ultimoErro() + QStringLiteral(" (") + nome + QLatin1Char(')');
                    return false;
                }
            }
            return true;
        },
        erro, porRepor);
}

bool executarOuNomear(DatabaseManager *db, const QString &sql, const QString &sufixo, QString *erro)
{
    QSqlQuery q(db->baseDados());
    if (db->executar(q, sql))
        return true;
    *erro = db->ultimoErro() + sufixo;
    return false;
}

// Puts the connection of `q` in the rollback-journal mode ("delete"), and tells whether it
// now is: SQLite answers with the mode in force, which stays "wal" while another
// connection has the file open.
bool modoJournalDelete(QSqlQuery &q)
{
    return q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next()
           && q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0;
}

// Runs one check statement on `q`: empty when it answers "ok" alone, else its first lines
// or the reason it could not run.
QString resultadoDaVerificacao(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        return db_textoErro(q.lastError().text());
    QStringList linhas;
    while (q.next() && linhas.size() < 5)
        linhas << q.value(0).toString();
    q.finish();
    return linhas == QStringList{QStringLiteral("ok")} ? QString() : linhas.join(QStringLiteral("; "));
}

// The whole check of the database file `ficheiro` (open on `bd`), in parts that run at the
// same time: it looks each row up in every index of its table, several times the time of
// reading the file, and one statement runs on one processor. The parts are the quick
// check of the whole file (every page counted once, every record, the NOT NULL columns and
// the CHECK rules) and the check of each table with its indexes, the largest first; together
// they verify what one "PRAGMA integrity_check" does. Each thread reads the file on a
// connection of its own, through a memory map (the lookups go all over the file:
// through the page cache they took twice as long; SQLite maps up to its own limit, 2 GB as
// built here, and reads the rest). Empty when every part answered "ok"; a part that did
// not run, or a thread that could not open the file, is a failure. The connections are not
// read-only: on a read-only file SQLite leaves the tables' CHECK rules out of the check.
QString verificarPorPartes(QSqlDatabase &bd, const QString &ficheiro)
{
    QStringList partes{QStringLiteral("PRAGMA quick_check")};
    {
        // A table weighs its rows (its largest rowid; one without rowid, one) times its
        // trees (itself and each index).
        QSqlQuery q(bd);
        if (!q.exec(QStringLiteral("SELECT name, (SELECT COUNT(*) FROM sqlite_master i WHERE i.type = 'index' "
                                   "AND i.tbl_name = t.name) FROM sqlite_master t WHERE t.type = 'table'")))
            return db_textoErro(q.lastError().text());
        QList<QPair<qint64, QString>> tabelas;
        while (q.next())
            tabelas.append({q.value(1).toLongLong() + 1, q.value(0).toString()});
        for (auto &[peso, nome] : tabelas) {
            nome = QLatin1Char('"') + nome.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            if (q.exec(QStringLiteral("SELECT MAX(rowid) FROM ") + nome) && q.next())
                peso *= qMax<qint64>(1, q.value(0).toLongLong());
            q.finish();
        }
        std::stable_sort(tabelas.begin(), tabelas.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (const auto &[peso, nome] : std::as_const(tabelas))
            partes << QStringLiteral("PRAGMA integrity_check(%1)").arg(nome);
    }

    const QString naoVerificada = QStringLiteral("parte não verificada");
    std::vector<QString> resultados(partes.size(), naoVerificada);
    std::atomic<int> proxima{0};
    std::atomic<bool> falhou{false};
    const int fios = qBound(1, QThread::idealThreadCount(), 4);
    std::vector<QString> aberturas(fios);
    std::vector<std::thread> threads;
    for (int f = 0; f < fios; ++f) {
        threads.emplace_back([&, f] {
            db_comLigacaoPropria(ficheiro, [&](QSqlDatabase &c) {
                if (!c.isOpen()) {
                    aberturas[f] = db_textoErro(c.lastError().text());
                    falhou = true;
                    return;
                }
                QSqlQuery q(c);
                q.exec(QStringLiteral("PRAGMA mmap_size = %1").arg(qint64(1) << 40));
                q.finish();
                for (int i; !falhou && (i = proxima++) < partes.size();) {
                    resultados[i] = resultadoDaVerificacao(q, partes.at(i));
                    if (!resultados[i].isEmpty())
                        falhou = true;
                }
            });
        });
    }
    for (std::thread &t : threads)
        t.join();
    // What failed comes before the parts left undone after it.
    for (const auto *lista : {&aberturas, &resultados}) {
        for (const QString &r : *lista) {
            if (!r.isEmpty() && r != naoVerificada)
                return r;
        }
    }
    return falhou ? naoVerificada : QString();
}

// Every push cursor back to 0 (a missing key reads as 0), every retry list emptied.
bool apagarCursores(DatabaseManager *db, QString *erro)
{
    return executarOuNomear(db,
                            QStringLiteral("DELETE FROM config WHERE chave IN (%1)").arg(QLatin1String(SQL_CURSORES)),
                            QStringLiteral(" (cursores de sync)"), erro)
           && db_esvaziarSeExistirem(db->baseDados(), {QStringLiteral("sync_repeticoes")}, erro);
}

} // namespace

bool db_semGatilhos(QSqlDatabase &bd, const QStringList &tabelas, const std::function<bool(QString *)> &trabalho,
                    QString *erro, GatilhosPorRepor *porRepor)
{
    QSqlQuery q(bd);
    // Inside the caller's transaction its rollback undoes the job; alone, the job takes a
    // transaction of its own. Never a savepoint: while one is open SQLite keeps aside each
    // page the job changes or frees, and emptying the tables of a large store took half
    // as long again.
    const bool propria = q.exec(QStringLiteral("BEGIN"));
    if (!propria && !q.lastError().text().contains(QLatin1String("within a transaction"))) {
        *erro = q.lastError().text();
        return false;
    }
    // The triggers of the tables as the file keeps them, to be made again word for word.
    QStringList gatilhos;
    bool ok = true;
    for (const QString &tabela : tabelas) {
        QSqlQuery lista(bd);
        // Only the triggers that keep derived data: any other (made by another program, say)
        // keeps doing its work on every row.
        ok = ok && lista.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
                                                "AND tbl_name = ? AND (name GLOB 'resumo_*' OR name GLOB 'contagem_*')"));
        lista.addBindValue(tabela);
        ok = ok && lista.exec();
        QStringList nomes;
        while (ok && lista.next()) {
            nomes << lista.value(0).toString();
            gatilhos << lista.value(1).toString();
        }
        if (!ok)
            *erro = lista.lastError().text();
        lista.finish();
        for (const QString &nome : std::as_const(nomes)) {
            if (ok && !q.exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(nome))) {
                *erro = q.lastError().text();
                ok = false;
            }
        }
    }
    ok = ok && trabalho(erro);
    if (porRepor) {
        if (ok) {
            porRepor->tabelas += tabelas;
            porRepor->instrucoes += gatilhos;
        }
        gatilhos.clear();
    }
    for (const QString &sql : std::as_const(gatilhos)) {
        if (ok && !q.exec(sql)) {
            *erro = q.lastError().text();
            ok = false;
        }
    }
    // What the triggers keep is taken again from the tables when next read.
    ok = ok && db_esquecerContagens(bd, tabelas, erro) && db_esquecerResumos(bd, erro);
    if (propria) {
        if (ok && !q.exec(QStringLiteral("COMMIT"))) {
            *erro = q.lastError().text();
            ok = false;
        }
        if (!ok)
            q.exec(QStringLiteral("ROLLBACK"));
    }
    return ok;
}

bool db_reporGatilhos(DatabaseManager *db, const GatilhosPorRepor &gatilhos, QString *erro)
{
    if (gatilhos.instrucoes.isEmpty() && gatilhos.tabelas.isEmpty())
        return true;
    // Each as the file kept it ("CREATE TRIGGER name ..."), unless another program made
    // it again meanwhile (its next open, say).
    static const QRegularExpression cabeca(QStringLiteral("^CREATE\\s+TRIGGER\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    return db->emTransacao(
        [&](QString *e) {
            QSqlQuery q(db->baseDados());
            for (QString sql : gatilhos.instrucoes) {
                sql.replace(cabeca, QStringLiteral("CREATE TRIGGER IF NOT EXISTS "));
                if (!q.exec(sql)) {
                    *e = q.lastError().text();
                    return false;
                }
            }
            return db_esquecerContagens(db->baseDados(), gatilhos.tabelas, e)
                   && db_esquecerResumos(db->baseDados(), e);
        },
        erro);
}

bool db_removerFicheiroBd(const QString &caminho)
{
    bool ok = true;
    for (const QString &f : {caminho, caminho + QStringLiteral("-journal"), caminho + QStringLiteral("-wal"),
                             caminho + QStringLiteral("-shm")}) {
        if (QFile::exists(f) && !QFile::remove(f))
            ok = false;
    }
    return ok;
}

// ---- Keeping other programs off the file -----------------------------------------------

ExclusaoOutrosProgramas::ExclusaoOutrosProgramas(DatabaseManager *db)
    : db(db)
{
    QSqlDatabase &bd = db->baseDados();
    QSqlQuery q(bd);
    esperaAnterior = q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next() ? q.value(0).toInt() : 0;
    modoAnterior = q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next() ? q.value(0).toString().toLower()
                                                                             : QString();
    q.finish();
    // Nothing is waited for: a program that has the file open holds its lock for as long
    // as it runs.
    q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    bool ok = q.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    q.finish();
    // Leaving the WAL mode moves every commit into the main file and needs the file to
    // itself; in the rollback mode that follows, the write lock taken next is kept.
    ok = ok && modoJournalDelete(q);
    q.finish();
    const bool iniciada = ok && q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    q.finish();
    ok = iniciada && q.exec(QStringLiteral("COMMIT"));
    // Given back by devolver also when it failed half-way.
    ativa = true;
    if (!ok) {
        const QSqlError e = q.lastError();
        // SQLITE_BUSY, SQLITE_LOCKED, or a mode that did not change: another connection.
        const bool ocupada = e.nativeErrorCode() == QLatin1String("5") || e.nativeErrorCode() == QLatin1String("6")
                             || e.type() == QSqlError::NoError;
        motivo = ocupada ? I18n::t(QStringLiteral("erro.base_aberta_noutro_programa")) : db_textoErro(e.text());
        q.finish();
        if (iniciada)
            bd.rollback();
        devolver();
        return;
    }
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(esperaAnterior));
}

ExclusaoOutrosProgramas::~ExclusaoOutrosProgramas()
{
    devolver();
}

bool ExclusaoOutrosProgramas::obtida(QString *erro) const
{
    if (motivo.isEmpty())
        return true;
    *erro = motivo;
    return false;
}

void ExclusaoOutrosProgramas::devolver()
{
    if (!ativa)
        return;
    ativa = false;
    static const QStringList MODOS{QStringLiteral("delete"), QStringLiteral("truncate"), QStringLiteral("persist"),
                                   QStringLiteral("memory"), QStringLiteral("wal"), QStringLiteral("off")};
    const QString modo = MODOS.contains(modoAnterior) ? modoAnterior : QStringLiteral("wal");
    QSqlQuery q(db->baseDados());
    // The normal locking mode lets the lock go at the next access of the file: the
    // change of journal mode, and the read after it when the mode did not change.
    bool ok = q.exec(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    q.finish();
    ok = q.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(modo)) && ok;
    q.finish();
    ok = q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && ok;
    q.finish();
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(esperaAnterior));
    if (!ok)
        qWarning().noquote() << "DB: a base de dados não voltou ao modo" << modo << "—" << q.lastError().text();
}

// ---- Copies under a temporary name -------------------------------------------------------

namespace {

const QString SUFIXO_PARCIAL = QStringLiteral(".parcial");

// A copy in the making, as CopiaEmCurso names it: its destination, a dot, twelve
// lower-case hexadecimal digits, ".parcial"; its lock file adds ".lock". Nothing else in a
// folder is ever taken for one.
const QRegularExpression &formaTravaCopia()
{
    static const QRegularExpression forma(QStringLiteral("^(.+\\.[0-9a-f]{12}\\.parcial)\\.lock$"));
    return forma;
}

// Paths built from a person's or a script's text may hold what the file system library
// cannot convert (a lone surrogate): such a path fails here with an error, never with an
// exception out of the program.
bool caminhoNativo(const QString &caminho, std::filesystem::path *nativo)
{
    try {
        *nativo = std::filesystem::path(textoValido(caminho).toStdU16String());
        return true;
    } catch (...) {
        return false;
    }
}

// A second name for the file `origem`, only when `destino` is free. *ec as the library
// reports it; an error of its own when a path cannot be converted.
void ligarSemSubstituir(const QString &origem, const QString &destino, std::error_code &ec)
{
    std::filesystem::path de;
    std::filesystem::path para;
    if (!caminhoNativo(origem, &de) || !caminhoNativo(destino, &para)) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return;
    }
    std::filesystem::create_hard_link(de, para, ec);
}

// Renames `origem` to `destino`, replacing it when it exists; true when done.
bool renomearSobre(const QString &origem, const QString &destino)
{
    std::filesystem::path de;
    std::filesystem::path para;
    if (!caminhoNativo(origem, &de) || !caminhoNativo(destino, &para))
        return false;
    std::error_code ec;
    std::filesystem::rename(de, para, ec);
    return !ec;
}

} // namespace

std::unique_ptr<TravaFicheiro> db_tomarTrava(const QString &caminho, const QByteArray &trabalho)
{
    return TravaFicheiro::tomar(caminho, trabalho);
}

QString db_nomeEmCurso(const QString &destino)
{
    return QFileInfo(destino).absoluteFilePath() + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12)
           + SUFIXO_PARCIAL;
}

FicheiroEmCurso::FicheiroEmCurso(const QString &destino, const QByteArray &trabalho)
    : temporario(db_nomeEmCurso(destino))
    , trava(db_tomarTrava(temporario + QStringLiteral(".lock"), trabalho))
{
}

FicheiroEmCurso::~FicheiroEmCurso()
{
    // The file and its companions go first, its lock after (the member outlives this
    // body): a lock file left alone is harmless, a file left without its lock would stay
    // for ever. Without the lock no file was made.
    if (trava)
        db_removerFicheiroBd(temporario);
}

bool db_ehFicheiroDaBase(const QString &caminhoBd, const QString &caminho)
{
    if (caminhoBd.isEmpty() || caminho.isEmpty())
        return false;
    // A hard link is a name of its own that no path comparison resolves: the file's
    // identity decides, and a symbolic link is followed to it.
    const QString escolhido = QFileInfo(caminho).absoluteFilePath();
    const IdentidadeFicheiro identidade = identidadeFicheiro(caminho);
    for (const char *fim : {"", "-wal", "-shm", "-journal"}) {
        const QString f = caminhoBd + QLatin1String(fim);
        if (escolhido == QFileInfo(f).absoluteFilePath() || (identidade.existe && identidade == identidadeFicheiro(f)))
            return true;
    }
    return false;
}

CopiaEmCurso::CopiaEmCurso(const QString &destino)
    : FicheiroEmCurso(destino, "copia")
{
}

QStringList db_companheirosLidos(const QString &caminho)
{
    return {caminho + QStringLiteral("-wal"), caminho + QStringLiteral("-journal")};
}

namespace {

// What tells a file that changed: which file it is, its size and its last write; a file
// that is not there has none of them.
struct EstadoFicheiro {
    IdentidadeFicheiro identidade;
    qint64 tamanho = -1;
    QDateTime escrito;

    bool operator==(const EstadoFicheiro &o) const
    {
        return identidade.existe == o.identidade.existe && (!identidade.existe || identidade == o.identidade)
               && tamanho == o.tamanho && escrito == o.escrito;
    }
};

QList<EstadoFicheiro> estadoDosFicheiros(const QStringList &caminhos)
{
    QList<EstadoFicheiro> estados;
    for (const QString &c : caminhos) {
        EstadoFicheiro e;
        e.identidade = identidadeFicheiro(c);
        if (e.identidade.existe) {
            const QFileInfo info(c);
            e.tamanho = info.size();
            e.escrito = info.lastModified();
        }
        estados.append(e);
    }
    return estados;
}

} // namespace

bool CopiaEmCurso::copiar(const QString &origem, bool *mudou)
{
    if (mudou)
        *mudou = false;
    if (!trava)
        return false;
    const QStringList origens = QStringList{origem} + db_companheirosLidos(origem);
    const QStringList copias = QStringList{temporario} + db_companheirosLidos(temporario);
    const QList<EstadoFicheiro> antes = estadoDosFicheiros(origens);
    for (int i = 0; i < origens.size(); ++i) {
        // The main file must be there; a companion only when it is.
        if (i > 0 && !antes.at(i).identidade.existe)
            continue;
        if (!QFile::copy(origens.at(i), copias.at(i)))
            return false;
        QFile::setPermissions(copias.at(i),
                              QFile::permissions(copias.at(i)) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (estadoDosFicheiros(origens) != antes) {
        if (mudou)
            *mudou = true;
        return false;
    }
    return true;
}

bool CopiaEmCurso::copiarDaLigacao(QSqlDatabase &bd, const std::function<void(qint64, qint64)> &progresso,
                                   QString *detalhe)
{
    if (!trava) {
        *detalhe = QStringLiteral("sem trava para %1").arg(temporario);
        return false;
    }
    switch (db_copiarOnline(bd, temporario, progresso, detalhe)) {
    case CopiaOnline::Feita:
        restringirAoDono(temporario);
        return true;
    case CopiaOnline::Falhou:
        return false;
    case CopiaOnline::Indisponivel:
        break;
    }
    // SQLite writes a consistent copy of what the connection reads (the WAL's commits
    // included) into a new file, under the connection's own locks, whatever its locking
    // mode; the live file is never opened by anything else. It rebuilds every table and
    // index, so it takes several times the online backup's time.
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("VACUUM INTO ?"))) {
        *detalhe = db_textoErro(q.lastError().text());
        return false;
    }
    q.addBindValue(temporario);
    if (!q.exec()) {
        *detalhe = db_textoErro(q.lastError().text());
        return false;
    }
    restringirAoDono(temporario);
    return true;
}

bool CopiaEmCurso::preparar(bool exigirConfig, Verificacao verificacao,
                            const std::function<bool(QSqlDatabase &, QString *)> &escrever, QString *detalhe)
{
    bool ok = false;
    db_comLigacaoPropria(temporario, [&](QSqlDatabase &c) {
        QSqlQuery q(c);
        auto falhou = [&](const QString &texto) {
            *detalhe = db_textoErro(texto);
            return false;
        };
        ok = c.isOpen() || falhou(c.lastError().text());
        ok = ok && (modoJournalDelete(q) || falhou(q.lastError().text()));
        q.finish();
        if (ok && exigirConfig) {
            ok = (q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'config'"))
                  && q.next())
                 || falhou(QStringLiteral("sem tabela config"));
            q.finish();
        }
        if (ok && escrever) {
            ok = c.transaction() || falhou(c.lastError().text());
            if (ok && !(escrever(c, detalhe) && c.commit())) {
                if (detalhe->isEmpty())
                    *detalhe = db_textoErro(c.lastError().text());
                c.rollback();
                ok = false;
            }
        }
        if (!ok)
            return;
        if (verificacao == Verificacao::Integral) {
            *detalhe = verificarPorPartes(c, temporario);
        } else {
            // A copy of the live store is that store page for page, and each of its rows
            // met the tables' CHECK rules when it was written: the quick check verifies
            // the file (every page, every record, the NOT NULL columns) without testing
            // those rules again on every row, which took half its time on a large
            // store (one rule on each of millions of stock movements).
            q.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
            q.finish();
            *detalhe = resultadoDaVerificacao(q, QStringLiteral("PRAGMA quick_check"));
        }
        ok = detalhe->isEmpty();
    });
    return ok;
}

bool CopiaEmCurso::colocar(const QString &base, const QString &extensao, QString *caminho)
{
    for (int n = 1; n <= 1000; ++n) {
        const QString nome = base + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + extensao;
        // A second link to the copy is made only when the name is free: the name is taken
        // and the copy is under it in one step, or the next name is tried.
        std::error_code ec;
        ligarSemSubstituir(temporario, nome, ec);
        if (!ec) {
            QFile::remove(temporario);
            *caminho = nome;
            return true;
        }
        if (ec == std::errc::file_exists)
            continue;
        // A file system without hard links: the name is created exclusively, then the
        // copy takes its place.
        QFile reserva(nome);
        if (!reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(nome))
                continue;
            return false;
        }
        reserva.close();
        if (!renomearSobre(temporario, nome)) {
            QFile::remove(nome);
            return false;
        }
        *caminho = nome;
        return true;
    }
    return false;
}

bool CopiaEmCurso::substituir(DatabaseManager *db, const QString &vivo)
{
    // A "-wal" or "-journal" left beside the new file would be read into it.
    auto trocar = [&] {
        for (const QString &f : {vivo + QStringLiteral("-journal"), vivo + QStringLiteral("-wal"),
                                 vivo + QStringLiteral("-shm")}) {
            if (QFile::exists(f) && !QFile::remove(f))
                return false;
        }
        return renomearSobre(temporario, vivo);
    };
    // Where an open file can be replaced, the connection keeps its lock on the replaced
    // file until the new one is in place; elsewhere (Windows) the file is replaced right
    // after the close, and a program that opened it in between makes the replacement fail.
    const bool aberta = trocar();
    db->fechar();
    return aberta || trocar();
}

void db_removerCopiasInterrompidas(const QString &caminhoBd)
{
    if (caminhoBd.isEmpty())
        return;
    const QString pastaBd = QFileInfo(caminhoBd).absolutePath();
    for (const QString &pasta : {pastaBd, pastaBd + QStringLiteral("/backups")}) {
        // A copy is known by its lock file alone; a name that only looks like a copy, or a
        // copy without its lock, is someone else's and stays.
        const QStringList nomes = QDir(pasta).entryList({QStringLiteral("*.parcial.lock")},
                                                        QDir::Files | QDir::Hidden | QDir::CaseSensitive);
        for (const QString &nome : nomes) {
            const QRegularExpressionMatch m = formaTravaCopia().match(nome);
            if (!m.hasMatch())
                continue;
            const QString copia = pasta + QLatin1Char('/') + m.captured(1);
            if (db_ehFicheiroDaBase(caminhoBd, copia))
                continue;
            // Its maker still runs (another program on the same folder): left alone. The
            // lock file goes with the lock, once the copy is gone.
            const auto trava = db_tomarTrava(copia + QStringLiteral(".lock"));
            if (!trava)
                continue;
            if (db_removerFicheiroBd(copia))
                qInfo().noquote() << "DB: cópia interrompida removida:" << copia;
        }
    }
}

bool db_copiaVerificada(DatabaseManager *db, const QString &base, const QString &extensao, QString *caminho,
                        QString *erro)
{
    const QString origem = db->caminhoBaseDados();
    *caminho = base + extensao;
    const QString falha = QStringLiteral("Falha ao copiar %1 para %2").arg(origem, *caminho);
    QSqlDatabase &bd = db->baseDados();
    {
        // Keeps the WAL short; the copy reads the commits still in it anyway.
        QSqlQuery q(bd);
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(FULL)"));
    }
    CopiaEmCurso copia(*caminho);
    QString detalhe;
    if (!copia.copiarDaLigacao(bd, db->progressoCopias(), &detalhe)) {
        *erro = falha + QStringLiteral(": ") + detalhe;
        return false;
    }
    if (!copia.preparar(false, CopiaEmCurso::Verificacao::Rapida, {}, &detalhe)) {
        *erro = I18n::t(QStringLiteral("erro.copia_invalida"),
                        {{QStringLiteral("caminho"), *caminho}, {QStringLiteral("erro"), detalhe}});
        return false;
    }
    if (!copia.colocar(base, extensao, caminho)) {
        *erro = falha;
        return false;
    }
    return true;
}

bool db_apagarDadosLoja(DatabaseManager *db, QString *erro, GatilhosPorRepor *porRepor, bool manterUtilizadores)
{
    // The amount limit of document type 1 is written back and checked: a store without
    // it could not choose the type of its next document.
    return apagarTabelas(db, TABELAS_LOJA, erro, porRepor, manterUtilizadores ? "utilizadores" : nullptr)
           && executarOuNomear(db,
                               QStringLiteral("INSERT INTO tipos_docs (numero, limite_maxim) VALUES (1, 100.00)"),
                               QStringLiteral(" (tipos_docs)"), erro)
           && executarOuNomear(db,
                               QStringLiteral("DELETE FROM config WHERE chave LIKE 'loja_%' OR chave IN (%1)")
                                   .arg(QLatin1String(SQL_CURSORES)),
                               QStringLiteral(" (config)"), erro)
           && db_esvaziarSeExistirem(db->baseDados(), {QStringLiteral("sync_repeticoes")}, erro);
}

bool db_copiarEApagarDadosLoja(DatabaseManager *db, QString *caminhoBackup, QString *erro, bool *copiaFeita,
                               const std::function<bool(QString *)> &depois, bool manterUtilizadores)
{
    if (copiaFeita)
        *copiaFeita = false;
    // The caller holds the job lock, perhaps since before a question to the manager: it
    // must still be its own.
    if (!db->trabalhoContinua(erro))
        return false;
    // From the copy to the wipe's commit no other program may write: its sale would be
    // in neither.
    ExclusaoOutrosProgramas exclusao(db);
    if (!exclusao.obtida(erro) || !db->copiaSegurancaTrocaLoja(caminhoBackup, erro))
        return false;
    if (copiaFeita)
        *copiaFeita = true;
    GatilhosPorRepor porRepor;
    if (!db->emTransacao(
            [&](QString *e) {
                return db_apagarDadosLoja(db, e, &porRepor, manterUtilizadores) && (!depois || depois(e));
            },
            erro)
        || !db_reporGatilhos(db, porRepor, erro))
        return false;
    emit db->catalogoAlterado();
    return true;
}

bool db_levarDadosParaNovaLoja(DatabaseManager *db, QString *erro)
{
    if (!apagarCursores(db, erro))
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
    const QString base = caminhoBd + QStringLiteral(".bak_") + agoraLocal().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return db_copiaVerificada(this, base, QString(), caminhoBackup, erro);
}

bool DatabaseManager::limparDadosLoja(QString *erro)
{
    TrabalhoExclusivo trabalho(this, Trabalho::LimpezaLoja);
    if (!trabalho.obtido(erro))
        return false;
    GatilhosPorRepor porRepor;
    if (!emTransacao([&](QString *e) { return db_apagarDadosLoja(this, e, &porRepor); }, erro)
        || !db_reporGatilhos(this, porRepor, erro))
        return false;
    emit catalogoAlterado();
    return true;
}

bool DatabaseManager::copiarELimparDadosLoja(QString *caminhoBackup, QString *erro, bool *copiaFeita)
{
    if (copiaFeita)
        *copiaFeita = false;
    TrabalhoExclusivo trabalho(this, Trabalho::LimpezaLoja);
    if (!trabalho.obtido(erro))
        return false;
    return db_copiarEApagarDadosLoja(this, caminhoBackup, erro, copiaFeita, {});
}

bool DatabaseManager::limparMovimentosLocais(QString *erro, QString *caminhoBackup)
{
    TrabalhoExclusivo trabalho(this, Trabalho::LimpezaMovimentos);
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
    // The caller may have waited for a person's answer: its lock must still be its own.
    if (!trabalho.continua(erro))
        return false;
    // Unsent documents go with the movements, so they are kept in a safety copy first,
    // and no other program may add one between the copy and the clearing.
    ExclusaoOutrosProgramas exclusao(this);
    if (!exclusao.obtida(erro))
        return false;
    QString copia;
    if (!copiaSegurancaTrocaLoja(&copia, erro))
        return false;
    if (caminhoBackup)
        *caminhoBackup = copia;
    GatilhosPorRepor porRepor;
    return emTransacao(
               [this, &vistos, &porRepor](QString *e) {
            // The caller decided on what waited then: a sale recorded since would go
            // unseen, and rows pushed since are on the server, whose numbers the till
            // would then issue again.
            if (movimentosPorEnviar() != vistos) {
                *e = I18n::t(QStringLiteral("gestao.sync_limpar_alterado"));
                return false;
            }
            return apagarTabelas(this, TABELAS_MOVIMENTOS, e, &porRepor) && apagarCursores(this, e);
        },
        erro)
        && db_reporGatilhos(this, porRepor, erro);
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

void db_comLigacaoPropria(
    const QString &ficheiro, const std::function<void(QSqlDatabase &)> &trabalho, const QString &opcoes)
{
    const QString nome = QStringLiteral("pos_verificacao_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        c.setDatabaseName(ficheiro);
        c.setConnectOptions(opcoes);
        c.open();
        trabalho(c);
        c.close();
    }
    QSqlDatabase::removeDatabase(nome);
}
