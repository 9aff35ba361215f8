#pragma once

#include <QString>
#include <QtGlobal>

// What makes a file the same file whatever name it is reached by: its device and inode on
// Unix, its volume and file index on Windows. Two paths with one identity name one file: a
// hard link, a symbolic link followed, another spelling of the path.
struct IdentidadeFicheiro {
    quint64 dispositivo = 0;
    quint64 no = 0;
    // How many names the file has in its file system (hard links); 0 when it does not exist.
    // Not part of the identity.
    quint64 nomes = 0;
    bool existe = false;

    // Only files that exist are ever the same.
    bool operator==(const IdentidadeFicheiro &o) const
    {
        return existe && o.existe && dispositivo == o.dispositivo && no == o.no;
    }
    bool operator!=(const IdentidadeFicheiro &o) const { return !(*this == o); }
};

// The identity of the file `caminho` names, symbolic links followed; `existe` is false when
// there is none. Only the file's metadata is read: on Unix the file is never opened (opening
// and closing the live database would drop the locks SQLite holds on it); on Windows a
// handle without access rights is opened and closed, which leaves every lock in place.
IdentidadeFicheiro identidadeFicheiro(const QString &caminho);
