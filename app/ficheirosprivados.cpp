/*
 * Narrows access in two steps: the process mask covers files still to be created, and a pass over
 * the existing ones removes group and other rights through restringirAoDono.
 */
#include "app/ficheirosprivados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

void restringirFicheirosDe(const QDir &pasta, const QStringList &filtros)
{
    // Hidden and system entries are left out unless asked for. An empty filter list matches every
    // name, and subfolders are not entered.
    const QFileInfoList ficheiros = pasta.entryInfoList(filtros, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : ficheiros)
        restringirAoDono(f.absoluteFilePath());
}

} // namespace

void restringirAoDono(const QString &caminho)
{
    const QFileInfo info(caminho);
    // A link is not followed: what it points at is not the store's to change.
    if (!info.exists() || info.isSymLink())
        return;
    const QFileDevice::Permissions atuais = info.permissions();
    // A file at 0644 becomes 0600 and a folder at 0755 becomes 0700; one already narrow is not
    // written to.
    if (atuais & DIREITOS_DE_OUTROS)
        QFile::setPermissions(caminho, atuais & ~DIREITOS_DE_OUTROS);
}

void restringirBaseDadosAoDono(const QString &caminhoBd)
{
    for (const QString &f : {caminhoBd, caminhoBd + QStringLiteral("-wal"), caminhoBd + QStringLiteral("-shm")})
        restringirAoDono(f);
}

void protegerPastaDados(const QString &pasta)
{
#ifdef Q_OS_UNIX
    // The mask acts only at creation, so files already there need the calls below.
    umask(S_IRWXG | S_IRWXO);
#endif
    const QDir dados(pasta);
    restringirAoDono(pasta);
    restringirFicheirosDe(dados, {QStringLiteral("loja.sqlite*")});
    const QString backups = dados.filePath(QStringLiteral("backups"));
    restringirAoDono(backups);
    restringirFicheirosDe(QDir(backups), {});
}
