// The one guard that keeps a sync run, a history restore, a backup restore, a wipe, a
// clearing and a store switch from overlapping. They all run on the GUI thread but wait
// for the server in nested event loops, where a timer or a button can start another.

#include "app/databasemanager.h"
#include "app/i18n.h"

bool DatabaseManager::tentarIniciarTrabalhoExclusivo()
{
    if (trabalhoExclusivo)
        return false;
    trabalhoExclusivo = true;
    return true;
}

void DatabaseManager::terminarTrabalhoExclusivo()
{
    trabalhoExclusivo = false;
}

QString DatabaseManager::mensagemTrabalhoEmCurso()
{
    return I18n::t(QStringLiteral("gestao.sync_a_sincronizar"));
}
