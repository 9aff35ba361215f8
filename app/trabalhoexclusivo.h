#pragma once

#include "app/databasemanager.h"

// Holds the database manager's exclusive-job guard for a scope: taken at construction
// when free, released at destruction (or by libertar) only by the holder that took it.
//
//   TrabalhoExclusivo trabalho(db);
//   if (!trabalho.obtido(erro))             // *erro: DatabaseManager::mensagemTrabalhoEmCurso()
//       return false;                       // nothing started
//   ... requests, nested event loops, writes ...
//
// Without a database manager there is nothing to share, and the holder counts as obtained.
class TrabalhoExclusivo
{
public:
    explicit TrabalhoExclusivo(DatabaseManager *db)
        : db(db)
        , meu(db && db->tentarIniciarTrabalhoExclusivo())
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
        *erro = DatabaseManager::mensagemTrabalhoEmCurso();
        return false;
    }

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
    bool meu;
};
