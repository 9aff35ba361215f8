#pragma once

// Reading and writing a whole file in a test, with the failure as an empty result or false.

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes, or an empty array when it cannot be read.
inline QByteArray lerFicheiro(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's content with `bytes`; false when not every byte was written.
inline bool escreverFicheiro(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The same, then the file gets `permissoes` (a stand-in program is made executable so).
inline bool escreverFicheiro(const QString &caminho, const QByteArray &bytes, QFile::Permissions permissoes)
{
    return escreverFicheiro(caminho, bytes) && QFile::setPermissions(caminho, permissoes);
}
