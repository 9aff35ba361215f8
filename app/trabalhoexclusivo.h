#pragma once

#include "app/databasemanager.h"

// Holds the database manager's exclusive-job guard for a scope: taken at construction
// when free, released at destruction (or by libertar) only by the holder that took it.
//
//   TrabalhoExclusivo trabalho(db, DatabaseManager::Trabalho::ReposicaoBackup);
//   if (!trabalho.obtido(erro))             // *erro: what holds it, or why no lock can be had
//       return false;                       // nothing started
//   ... a request, a nested event loop ...
//   if (!trabalho.continua(erro))           // the lock file went meanwhile: stop here
//       return false;
//   ... writes ...
//
// Without a database manager there is nothing to share, and the holder counts as obtained.
class TrabalhoExclusivo
{
public:
    explicit TrabalhoExclusivo(DatabaseManager *db,
                               DatabaseManager::Trabalho trabalho = DatabaseManager::Trabalho::Sincronizacao)
        : db(db)
        , meu(db && db->tentarIniciarTrabalhoExclusivo(trabalho, &recusa))
    {
    }
    ~TrabalhoExclusivo() { libertar(); }
    TrabalhoExclusivo(const TrabalhoExclusivo &) = delete;
    TrabalhoExclusivo &operator=(const TrabalhoExclusivo &) = delete;

    bool obtido() const { return meu || !db; }
    // The same; when refused, *erro receives the refusal's text.
    bool obtido(QString *erro) const
    {
        if (obtido())
            return true;
        *erro = recusa;
        return false;
    }
    // Whether the job may take its next step (DatabaseManager::trabalhoContinua): false,
    // with the reason in *erro, when it was refused or has lost its lock meanwhile.
    bool continua(QString *erro) const { return obtido(erro) && (!meu || db->trabalhoContinua(erro)); }

    // Releases the guard early (before emitting a result whose receiver may start the
    // next job, say); later calls do nothing.
    void libertar()
    {
        if (meu)
            db->terminarTrabalhoExclusivo();
        meu = false;
    }

private:
    DatabaseManager *db;
    QString recusa; // before `meu`: the constructor fills it
    bool meu;
};
