// The one guard that keeps a sync run, a history restore, a backup restore, a wipe, a
// clearing and a store switch from overlapping. They all run on the GUI thread but wait
// for the server in nested event loops, where a timer or a button can start another.
// Another program on the same database file (a second start of the till) has its own
// guard, so the guard is also a lock beside the database (a lock the system
// holds on "<database>.lock" and frees when its holder dies): without it two programs
// would push the same rows, or one would wipe the store under the other's run.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/travaficheiro.h"
#include "db/db_manutencao.h"

bool DatabaseManager::tentarIniciarTrabalhoExclusivo()
{
    if (trabalhoExclusivo)
        return false;
    if (!caminhoBd.isEmpty()) {
        auto trava = db_tomarTrava(caminhoBd + QStringLiteral(".lock"));
        if (!trava)
            return false;
        travaTrabalho = std::move(trava);
    }
    trabalhoExclusivo = true;
    return true;
}

void DatabaseManager::terminarTrabalhoExclusivo()
{
    travaTrabalho.reset();
    trabalhoExclusivo = false;
}

QString DatabaseManager::mensagemTrabalhoEmCurso()
{
    return I18n::t(QStringLiteral("gestao.sync_a_sincronizar"));
}
