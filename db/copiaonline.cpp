// The online backup of the open store through the SQLite library of the Qt driver itself.

#include "db/copiaonline.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QVariant>

#include <cstring>

// The C interface is called only where the driver's own library can be found and its
// functions taken from it: on Unix, through the dynamic loader. Elsewhere (Windows, where
// Qt's driver carries its own SQLite inside the plugin) every copy is Indisponivel.
#if defined(Q_OS_UNIX) && __has_include(<sqlite3.h>) && __has_include(<dlfcn.h>)
#define POS_COPIA_ONLINE 1
#include <dlfcn.h>
#include <sqlite3.h>
#endif

namespace {

#ifdef POS_COPIA_ONLINE

// Pages per step: 16 MB of 4 KiB pages, a fraction of a second each.
const int PAGINAS_POR_PASSO = 4096;
// Restarts (another program wrote between two steps) after which the rest goes in one
// step, whatever the store's size; the rest goes in one step sooner when the pages copied
// in vain already reach half the store. A store that another program writes to every half
// second restarts the copy at nearly every step: without these bounds the copy of a large
// store on a slow disk would never end. One step reads the store under one read
// transaction, which SQLite's WAL lets run beside the other program's writes, so the copy
// then ends in the time of one whole copy: at worst about two and a half whole copies.
const int RECOMECOS_ANTES_DE_UM_PASSO = 3;
// How long a step that finds the store busy is tried again, as the connection's own
// statements wait for another program's lock.
const int ESPERA_OCUPADA_MS = 5000;

// The functions of the SQLite library that the driver's connection belongs to. A handle of
// one copy of SQLite must never reach the functions of another.
struct Api {
    decltype(&sqlite3_open_v2) abrir = nullptr;
    decltype(&sqlite3_close_v2) fechar = nullptr;
    decltype(&sqlite3_exec) executar = nullptr;
    decltype(&sqlite3_errmsg) mensagem = nullptr;
    decltype(&sqlite3_errstr) textoCodigo = nullptr;
    decltype(&sqlite3_backup_init) iniciar = nullptr;
    decltype(&sqlite3_backup_step) passo = nullptr;
    decltype(&sqlite3_backup_remaining) faltam = nullptr;
    decltype(&sqlite3_backup_pagecount) total = nullptr;
    decltype(&sqlite3_backup_finish) terminar = nullptr;
};

template<typename F>
bool tomar(void *biblioteca, const char *nome, F *funcao)
{
    *funcao = reinterpret_cast<F>(dlsym(biblioteca, nome));
    return *funcao != nullptr;
}

// The driver object lives in the plugin that made it; the symbols are looked up from that
// plugin, which finds them in itself or in the SQLite library it was linked with, so they
// are the functions of the library that made the connection's handle. False when any is
// missing (a plugin whose SQLite is not exported, say).
bool apiDoDriver(const QSqlDriver *driver, Api *api)
{
    Dl_info info;
    const void *tabelaVirtual = *reinterpret_cast<void *const *>(driver);
    if (!dladdr(tabelaVirtual, &info) || !info.dli_fname)
        return false;
    // Already loaded (it made the driver): this only takes a reference, kept for as long as
    // the program runs, as Qt keeps its plugins.
    void *plugin = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!plugin)
        return false;
    return tomar(plugin, "sqlite3_open_v2", &api->abrir) && tomar(plugin, "sqlite3_close_v2", &api->fechar)
           && tomar(plugin, "sqlite3_exec", &api->executar) && tomar(plugin, "sqlite3_errmsg", &api->mensagem)
           && tomar(plugin, "sqlite3_errstr", &api->textoCodigo)
           && tomar(plugin, "sqlite3_backup_init", &api->iniciar) && tomar(plugin, "sqlite3_backup_step", &api->passo)
           && tomar(plugin, "sqlite3_backup_remaining", &api->faltam)
           && tomar(plugin, "sqlite3_backup_pagecount", &api->total)
           && tomar(plugin, "sqlite3_backup_finish", &api->terminar);
}

#endif

} // namespace

CopiaOnline db_copiarOnline(QSqlDatabase &bd, const QString &destino, const ProgressoCopia &progresso,
                            QString *detalhe)
{
#ifdef POS_COPIA_ONLINE
    const QVariant h = bd.driver() ? bd.driver()->handle() : QVariant();
    if (!h.isValid() || std::strcmp(h.typeName(), "sqlite3*") != 0)
        return CopiaOnline::Indisponivel;
    sqlite3 *origem = *static_cast<sqlite3 *const *>(h.constData());
    Api api;
    if (!origem || !apiDoDriver(bd.driver(), &api))
        return CopiaOnline::Indisponivel;

    // The copy is a new file: whatever lies at that name is not overwritten.
    if (QFile::exists(destino)) {
        *detalhe = QStringLiteral("%1 já existe").arg(destino);
        return CopiaOnline::Falhou;
    }
    sqlite3 *copia = nullptr;
    const QByteArray nome = QFile::encodeName(destino);
    if (api.abrir(nome.constData(), &copia, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        *detalhe = copia ? QString::fromUtf8(api.mensagem(copia)) : QStringLiteral("sem memória");
        api.fechar(copia);
        return CopiaOnline::Falhou;
    }
    // A file being made needs no rollback journal: a copy cut short is thrown away whole.
    // Its commit still syncs (the connection's default), so a copy that succeeded is on the
    // disk, whatever mode the store it came from was in.
    api.executar(copia, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    sqlite3_backup *backup = api.iniciar(copia, "main", origem, "main");
    if (!backup) {
        *detalhe = QString::fromUtf8(api.mensagem(copia));
        api.fechar(copia);
        return CopiaOnline::Falhou;
    }
    int paginas = PAGINAS_POR_PASSO;
    int recomecos = 0;
    int esperaMs = 0;
    qint64 anteriores = 0;
    qint64 emVao = 0;
    int rc = SQLITE_OK;
    for (;;) {
        rc = api.passo(backup, paginas);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (esperaMs >= ESPERA_OCUPADA_MS)
                break;
            QThread::msleep(20);
            esperaMs += 20;
            continue;
        }
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            break;
        esperaMs = 0;
        const qint64 total = api.total(backup);
        const qint64 feitas = total - api.faltam(backup);
        // After a step that went on from where the last one ended, more pages are done than
        // before it; after one that started again from the first page (another program
        // wrote between the two), one step's worth at most, however far the last one had
        // come (a restart after a step that also ended at one step's worth included), and
        // what came before it was copied in vain.
        if (rc != SQLITE_DONE && feitas <= anteriores) {
            emVao += anteriores;
            if (++recomecos >= RECOMECOS_ANTES_DE_UM_PASSO || 2 * emVao >= total)
                paginas = -1;
        }
        anteriores = feitas;
        if (progresso)
            progresso(feitas, total);
        if (rc == SQLITE_DONE)
            break;
    }
    // Finishing reports the step's error again, or one of its own.
    const int fim = api.terminar(backup);
    const bool feita = rc == SQLITE_DONE && fim == SQLITE_OK;
    if (!feita)
        *detalhe = QString::fromUtf8(fim != SQLITE_OK ? api.mensagem(copia) : api.textoCodigo(rc));
    if (api.fechar(copia) != SQLITE_OK && feita) {
        *detalhe = QStringLiteral("a cópia não fechou");
        return CopiaOnline::Falhou;
    }
    return feita ? CopiaOnline::Feita : CopiaOnline::Falhou;
#else
    Q_UNUSED(bd);
    Q_UNUSED(destino);
    Q_UNUSED(progresso);
    Q_UNUSED(detalhe);
    return CopiaOnline::Indisponivel;
#endif
}
