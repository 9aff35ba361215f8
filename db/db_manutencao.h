#pragma once

// Free helpers of the store data maintenance group (safety copies, wipes, backups and the
// store import), shared by db_manutencao.cpp, db_backups.cpp and db_importacao.cpp.

#include <QJsonObject>
#include <QString>

#include <functional>

class DatabaseManager;

// A consistent copy of the open database file at `destino`, checked before it counts:
// a full checkpoint that must complete (so the main file holds every commit), the file
// copy while a read transaction keeps any other program from checkpointing into the
// file, then the copy must open and pass "PRAGMA integrity_check". A copy that fails the
// check is removed. An existing `destino` is never overwritten.
bool db_copiaVerificada(DatabaseManager *db, const QString &destino, QString *erro);

// Opens a database file on a connection of its own and runs "PRAGMA integrity_check";
// with `exigirConfig`, the file must also hold the configuration table (a database of
// this program, not just any SQLite file). False with the reason in *detalhe.
bool db_verificarFicheiroBd(const QString &caminho, bool exigirConfig, QString *detalhe);

// Removes a database file with its "-wal" and "-shm" companions; true when none is left.
bool db_removerFicheiroBd(const QString &caminho);

// The wipe's statements (the 26 store tables, the amount limit of document type 1
// written back, the loja_* keys and the push cursors) on the open transaction.
bool db_apagarDadosLoja(DatabaseManager *db, QString *erro);

// The safety copy, then one transaction of the wipe followed by `depois` (more writes of
// the caller that must stand or fall with the wipe; may be empty). The caller holds the
// busy guard. *copiaFeita tells a failed copy (nothing deleted) from a failed transaction
// (the copy stays, nothing changed).
bool db_copiarEApagarDadosLoja(DatabaseManager *db, QString *caminhoBackup, QString *erro, bool *copiaFeita,
                               const std::function<bool(QString *)> &depois);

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

enum class LeituraConfigLoja { Lida, NaoAbriu, JsonInvalido, Incompleta };

// Reads a store-configuration file from a local path (an address is not fetched) and
// checks the link: server address, key and a store id other than 0.
LeituraConfigLoja db_lerConfigLoja(const QString &caminho, FicheiroConfigLoja *ficheiro);

// True when the till is linked to a store (a stored id other than empty or "0") other
// than `idTexto`; *anterior receives the stored id.
bool db_trocaDeLoja(DatabaseManager *db, const QString &idTexto, QString *anterior);

// The writes of an import, each checked, on the open transaction: the link (the key
// protected at rest), the history mark "0" and the store name when the file gives one;
// unless `manterDadosLocais`, also the fiscal module (a known one, only while no fiscal
// document exists) and the store-profile members the file gives.
bool db_gravarConfigLoja(DatabaseManager *db, const FicheiroConfigLoja &ficheiro, bool manterDadosLocais,
                         QString *erro);
