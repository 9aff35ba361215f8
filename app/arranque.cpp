/*
 * Derives the data folder from the program's folder, moves an older database into it and supplies
 * the font list as names or as CSS. The move has to run before the database is opened, since a
 * loja.sqlite already in the data folder stops it.
 */
#include "app/arranque.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

namespace {
QString raizInstalacao(const QString &pastaPrograma)
{
    // cleanPath resolves the ".." in the text itself: "/loja/bin/.." becomes "/loja".
    return QDir::cleanPath(pastaPrograma + QStringLiteral("/.."));
}
} // namespace

QString caminhoPastaDadosDe(const QString &pastaPrograma)
{
    const QString pasta = raizInstalacao(pastaPrograma) + QStringLiteral("/data");
    QDir().mkpath(pasta);
    return pasta;
}

QString caminhoPastaDados()
{
    return caminhoPastaDadosDe(QCoreApplication::applicationDirPath());
}

void moverBaseDadosAntiga(const QString &pastaPrograma)
{
    const QString pasta = caminhoPastaDadosDe(pastaPrograma);
    const QString caminhoBd = pasta + QStringLiteral("/loja.sqlite");
    const QString antigo = raizInstalacao(pastaPrograma) + QStringLiteral("/loja.sqlite");
    if (QFile::exists(caminhoBd) || !QFile::exists(antigo))
        return;
    const bool movido = QFile::rename(antigo, caminhoBd);
    // SQLite finds the "-wal" file by the database's name, and it can hold commits not yet in the
    // main file, so it must move and be renamed alike.
    QFile::rename(antigo + QStringLiteral("-wal"), caminhoBd + QStringLiteral("-wal"));
    QFile::rename(antigo + QStringLiteral("-shm"), caminhoBd + QStringLiteral("-shm"));
    if (movido)
        qInfo().noquote() << QStringLiteral("DB: loja.sqlite movido para %1 (deploy reorganizado).").arg(pasta);
    else
        qInfo().noquote() << QStringLiteral("DB: falha ao mover loja.sqlite para %1 — a verificar manualmente.").arg(pasta);
}

QStringList familiasLetraEcra()
{
    return {QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Noto Sans"),
            QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Color Emoji")};
}

QString familiasLetraCss()
{
    QStringList nomes;
    const QStringList familias = familiasLetraEcra();
    for (const QString &f : familias)
        nomes << QLatin1Char('\'') + f + QLatin1Char('\'');
    // The generic sans-serif stays unquoted; in quotes CSS would take it for a font's name.
    return nomes.join(QStringLiteral(", ")) + QStringLiteral(", sans-serif");
}
