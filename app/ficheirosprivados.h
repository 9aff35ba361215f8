#pragma once

#include <QFileDevice>
#include <QString>

// The store's database holds every user's PIN (the central server's protocol carries them),
// so its files are for the account that runs the till alone: the data folder and the
// backups folder owner-only (0700 on Unix), every database file, its companions, safety
// copies and backups owner-only (0600). On Windows, where the rights come from the folder's
// access list, the calls change nothing that matters.

// The rights of everyone but the owner.
inline constexpr QFileDevice::Permissions DIREITOS_DE_OUTROS =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Takes the rights of the group and of others away from a file or folder (the owner's stay
// as they are); nothing happens when it does not exist.
void restringirAoDono(const QString &caminho);

// The same for a database file and its "-wal" and "-shm" companions.
void restringirBaseDadosAoDono(const QString &caminhoBd);

// At start, before the database is opened: files and folders the program creates from now
// on are for the owner alone (the process's file-creation mask, on Unix), and the data
// folder, its backups folder, the database files in the data folder ("loja.sqlite" with any
// suffix: companions, safety copies) and every file of the backups folder that others may
// read are narrowed.
void protegerPastaDados(const QString &pasta);
