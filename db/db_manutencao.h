#pragma once

// Free helpers of the store data maintenance group (safety copies, wipes, backups and the
// store import), shared by db_manutencao.cpp, db_backups.cpp and db_importacao.cpp.

#include "app/travaficheiro.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DatabaseManager;
class QSqlDatabase;

// The triggers that a bulk job took off and that are to be made again once its
// transaction has ended (db_semGatilhos, db_reporGatilhos), with the tables they are on.
struct GatilhosPorRepor {
    QStringList tabelas;
    QStringList instrucoes;
};

// Keeps every other program off the open database file while it lives, for a job that
// copies the store and then replaces or wipes it: a sale another program committed in
// between would be in neither the copy nor the store.
//
//   ExclusaoOutrosProgramas exclusao(db);
//   if (!exclusao.obtida(erro))     // another program has the store open: nothing done
//       return false;
//   ... safety copy, then the wipe or the file's replacement ...
//
// SQLite itself tells whether another program has the file open: a connection can leave
// the WAL mode only while it is the only one. Left, with the locking mode "exclusive",
// the connection keeps the file's write lock, so that a program that opens the store
// meanwhile waits for it (and gives up after its busy time-out) instead of reading or
// writing. At the end the connection goes back to its journal mode and normal locking.
class ExclusaoOutrosProgramas
{
public:
    explicit ExclusaoOutrosProgramas(DatabaseManager *db);
    ~ExclusaoOutrosProgramas();
    ExclusaoOutrosProgramas(const ExclusaoOutrosProgramas &) = delete;
    ExclusaoOutrosProgramas &operator=(const ExclusaoOutrosProgramas &) = delete;

    // False with the reason in *erro: t("erro.base_aberta_noutro_programa") when another
    // program has the file open, else the database's text.
    bool obtida(QString *erro) const;
    // The file was replaced and the connection closed: the lock went with them, and
    // nothing is to be given back.
    void largar() { ativa = false; }

private:
    void devolver();

    DatabaseManager *db;
    bool ativa = false;
    QString motivo;
    QString modoAnterior;
    int esperaAnterior = 0;
};

// The temporary name of a file of the program's own in the making beside `destino`:
// "<destino>.<token>.parcial", the token twelve lower-case hexadecimal digits. Its maker
// holds the lock "<name>.lock" while it lives; a file of this form beside a lock nobody
// holds is a leftover of a killed program (db_removerCopiasInterrompidas).
QString db_nomeEmCurso(const QString &destino);

// A file of the program's own in the making (db_nomeEmCurso), such as a server's reply on
// its way to the disk: its lock is held while the object lives, and the file goes with it.
class FicheiroEmCurso
{
public:
    explicit FicheiroEmCurso(const QString &destino, const QByteArray &trabalho);
    ~FicheiroEmCurso();
    FicheiroEmCurso(const FicheiroEmCurso &) = delete;
    FicheiroEmCurso &operator=(const FicheiroEmCurso &) = delete;

    QString caminho() const { return temporario; }
    // False when its lock could not be taken: the file must not be made then, as a start
    // of another program would take it for a leftover.
    bool travado() const { return trava != nullptr; }

protected:
    QString temporario;
    std::unique_ptr<TravaFicheiro> trava;
};

// A copy of a database file in the making: written under a temporary name beside its
// destination (db_nomeEmCurso; no list shows it), prepared and checked there, and given its
// name only then. The temporary file and its companions go with the object, unless it was
// placed; its lock file beside it (".lock", held for the object's life) tells a later start
// whether its maker still runs (db_removerCopiasInterrompidas).
class CopiaEmCurso : public FicheiroEmCurso
{
public:
    explicit CopiaEmCurso(const QString &destino);

    // A plain copy of the database file `origem` with what SQLite reads beside it, each
    // under the copy's name with the same ending: its "-wal" (commits not yet moved into the
    // file, as a copy of a running store's folder holds them) and its "-journal" (a
    // transaction cut short, which SQLite rolls back). The copy then reads exactly as
    // `origem` does, while `origem` is only read as bytes, never opened by SQLite (which
    // could move its WAL into it). Writable by its owner (a backup kept on a
    // write-protected medium must still give a store that can be written). False when a
    // file cannot be copied, or, with *mudou true, when `origem` or a companion changed
    // while it was copied (a program writing to it: the parts could be of two states).
    // Never the open store nor its companions: see copiarDaLigacao.
    bool copiar(const QString &origem, bool *mudou = nullptr);
    // A copy of the database open on `bd`, made by SQLite from that connection: consistent,
    // and the connection keeps its locks (on Unix, opening and closing the live file by any
    // other means would drop them, and other programs would then write unseen). SQLite's
    // online backup copies the pages as they are, in steps that `progresso` (may be empty)
    // is told of (db/copiaonline.h); where the driver's SQLite cannot be reached for it,
    // "VACUUM INTO" writes the copy in one statement. False with the reason in *detalhe.
    bool copiarDaLigacao(QSqlDatabase &bd, const std::function<void(qint64, qint64)> &progresso, QString *detalhe);
    // How a copy is checked once prepared. Rapida: "PRAGMA quick_check", which reads every
    // page once, without the tables' CHECK rules (a copy of the live store, made page by
    // page from it, whose rows met them when written). Integral: all that "PRAGMA
    // integrity_check" checks, in parts at the same time, each on a connection of its own;
    // it also checks every index against its table, for a file from outside that is about
    // to replace the live store: an index that disagrees with its table (a number of a
    // series missing from the numbering index, say) passes the quick check, and the till
    // would then issue that number again.
    enum class Verificacao { Rapida, Integral };
    // On a connection of its own: the copy becomes a rollback-journal database (nothing
    // of it can stay in a "-wal" beside it), `escrever` (may be empty) runs in one
    // transaction, and then the check `verificacao` must answer "ok", so the bytes checked
    // are those that will be used. With `exigirConfig` the file must hold the
    // configuration table (a database of this program, not just any SQLite file). False
    // with the reason in *detalhe.
    bool preparar(bool exigirConfig, Verificacao verificacao,
                  const std::function<bool(QSqlDatabase &, QString *)> &escrever, QString *detalhe);
    // Gives the copy the first free name of `base` + `extensao`, `base` + "_2" +
    // `extensao`, "_3"…, each taken atomically (another program copying in the same
    // second gets another); *caminho receives it.
    bool colocar(const QString &base, const QString &extensao, QString *caminho);
    // Puts the copy in place of the database file `vivo` open on `db`, and closes the
    // connection: the file is replaced while the connection still holds its lock where
    // the system allows it, else right after the close. The replaced file's companions go
    // first. False (the connection closed, the live file as it was) when it cannot be
    // put in place.
    bool substituir(DatabaseManager *db, const QString &vivo);
};

// Takes the lock file `caminho` for as long as the returned lock lives (TravaFicheiro), or
// nothing when a running program holds it (or no lock can be made there); the system frees
// it when its holder dies. `trabalho` labels it.
std::unique_ptr<TravaFicheiro> db_tomarTrava(const QString &caminho, const QByteArray &trabalho = "copia");

// True when `caminho` names the database file `caminhoBd` or one of its companions
// ("-wal", "-shm", "-journal"): by name, or by identity (device and inode) whatever its
// name, so a hard or symbolic link to them counts too. Nothing may open those but the
// database's own connection: every file taken from outside (a backup to restore, a file
// to import, a picture picked) is asked here before it is opened.
bool db_ehFicheiroDaBase(const QString &caminhoBd, const QString &caminho);

// Removes what copies and server replies cut short left in the database's folder and its
// "backups" folder: a temporary file of exactly db_nomeEmCurso's form with its companions,
// only beside its lock file and only when no running program holds that lock; never the
// database itself, and nothing else of the folders.
void db_removerCopiasInterrompidas(const QString &caminhoBd);

// A consistent copy of the open database file named `base` + `extensao` (with a suffix
// when that name is taken, see CopiaEmCurso::colocar), checked before it counts: made by
// SQLite from the open connection (CopiaEmCurso::copiarDaLigacao), so the store stays
// open and locked throughout, then CopiaEmCurso::preparar. *caminho receives the name once
// composed, and the name given at the end. A copy that fails is removed; no file is ever
// overwritten.
bool db_copiaVerificada(DatabaseManager *db, const QString &base, const QString &extensao, QString *caminho,
                        QString *erro);

// The files SQLite reads beside the database file `caminho`, named as it names them: its
// "-wal" and its "-journal".
QStringList db_companheirosLidos(const QString &caminho);

// Removes a database file with its "-journal", "-wal" and "-shm" companions; true when
// none is left.
bool db_removerFicheiroBd(const QString &caminho);

// The wipe's statements (the 26 store tables, the amount limit of document type 1
// written back, the loja_* keys and the push cursors) on the open transaction. With
// `manterUtilizadores` the users stay: a wipe of the till's own store keeps a way in
// until the pull brings the store's users (which it matches by uid or id, and whose
// absentees it deactivates), whether or not the server answers then.
// The triggers it takes off go to *porRepor, to be made again after the transaction
// (db_reporGatilhos).
bool db_apagarDadosLoja(DatabaseManager *db, QString *erro, GatilhosPorRepor *porRepor,
                        bool manterUtilizadores = false);

// The safety copy, then one transaction of the wipe followed by `depois` (more writes of
// the caller that must stand or fall with the wipe; may be empty). The caller holds the
// busy guard. *copiaFeita tells a failed copy (nothing deleted) from a failed transaction
// (the copy stays, nothing changed).
bool db_copiarEApagarDadosLoja(DatabaseManager *db, QString *caminhoBackup, QString *erro, bool *copiaFeita,
                               const std::function<bool(QString *)> &depois, bool manterUtilizadores = false);

// The writes of a store switch that keeps the local data, on the open transaction of the
// new link: the push cursors back to 0, every catalogue row that is not soft-deleted
// pending again (so everything the till holds goes to the new store with the next runs)
// and the new link's history counted as verified.
bool db_levarDadosParaNovaLoja(DatabaseManager *db, QString *erro);

// One configuration write, checked; on failure *erro names the key.
bool db_gravarConfigVerificado(DatabaseManager *db, const QString &chave, const QString &valor, QString *erro);

// A store-configuration file as both imports (the console's and the scriptable one) read
// it. Members of another JSON type than expected read as empty.
struct FicheiroConfigLoja {
    QString url;     // "sync_servidor_url", trimmed
    QString chave;   // "sync_api_key", trimmed
    QString idTexto; // "sync_loja_id" as decimal text; "0" unless a whole 32-bit number
    QString nome;    // "loja_nome", untrimmed
    QString modulo;  // "fiscal_modulo", trimmed
    QJsonObject membros; // the whole object, for the store-profile members
};

enum class LeituraConfigLoja { Lida, NaoAbriu, JsonInvalido, Incompleta, UrlComUtilizador };

// Reads a store-configuration file from a local path (an address is not fetched) and
// checks the link: server address, key and a store id other than 0, and an address that
// carries no user information (UrlComUtilizador). The open database `caminhoBd` and its companions are
// never read (NaoAbriu): only its connection may open them.
LeituraConfigLoja db_lerConfigLoja(const QString &caminho, FicheiroConfigLoja *ficheiro, const QString &caminhoBd);

// True when the till is linked to a store (a stored id other than empty or "0") other
// than `idTexto`; *anterior receives the stored id.
bool db_trocaDeLoja(DatabaseManager *db, const QString &idTexto, QString *anterior);

// The writes of an import, each checked, on the open transaction: the link (the key
// protected at rest), the history mark "0" and the store name when the file gives one;
// unless `manterDadosLocais`, also the fiscal module (a known one, only while no fiscal
// document exists) and the store-profile members the file gives.
bool db_gravarConfigLoja(DatabaseManager *db, const FicheiroConfigLoja &ficheiro, bool manterDadosLocais,
                         QString *erro);

// Runs `trabalho` on a connection of its own to the database `ficheiro` (a file name, or a
// "file:" URI with the option QSQLITE_OPEN_URI in `opcoes`, the driver's connect options),
// made, used, closed and removed in the calling thread (a Qt connection belongs to one
// thread). The connection reaches `trabalho` opened, or with the reason it could not open
// in lastError().
void db_comLigacaoPropria(
    const QString &ficheiro, const std::function<void(QSqlDatabase &)> &trabalho, const QString &opcoes = QString());

// Runs `trabalho`, a bulk job on `tabelas` (a wipe, a restore), with the triggers that keep
// derived data on them (the running row counts, the report summaries) taken off, inside
// the caller's transaction: SQLite then empties a table whole instead of row by row, and
// no trigger follows the job's rows one at a time. Any other trigger stays. What they keep
// (the running row counts, the report summaries) is forgotten, to be taken again from the
// tables when next read. Without `porRepor` they are made again exactly as they were
// before the caller's transaction ends, so no other program sees the tables without them.
// With it they are left off and their statements added to *porRepor, for the caller to
// make them again with db_reporGatilhos once its transaction has ended: made after a bulk
// delete in the same transaction, they would have SQLite write every page the delete freed
// a second time. False with the reason in *erro: the caller's rollback then undoes the job
// with the rest of its transaction (without one, the job runs in a transaction of its own,
// all or nothing), the triggers with it.
bool db_semGatilhos(QSqlDatabase &bd, const QStringList &tabelas, const std::function<bool(QString *)> &trabalho,
                    QString *erro, GatilhosPorRepor *porRepor = nullptr);

// Makes again, in a transaction of its own, those of the triggers that a bulk job left off
// (db_semGatilhos) that are still missing, and forgets once more what they keep: another
// program may have written to the tables while they were off. Until then every reader of
// the kept counts and summaries finds the triggers missing and reads the tables; a program
// killed before it leaves them to the next open, which makes them and forgets the same.
// False with the reason in *erro.
bool db_reporGatilhos(DatabaseManager *db, const GatilhosPorRepor &gatilhos, QString *erro);
