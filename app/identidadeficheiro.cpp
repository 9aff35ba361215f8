/*
 * Asks the system for the volume and file numbers that identify a file however its path is
 * spelled, plus its count of names; existe turns true only once they have been read.
 */
#include "app/identidadeficheiro.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

IdentidadeFicheiro identidadeFicheiro(const QString &caminho)
{
    IdentidadeFicheiro id;
    if (caminho.isEmpty())
        return id;
#ifdef Q_OS_WIN
    // No access asked: the handle serves the file's information alone, and a folder needs
    // the backup flag to be opened at all.
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(caminho.utf16()), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return id;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info)) {
        id.dispositivo = info.dwVolumeSerialNumber;
        // The cast comes before the shift because shifting a 32-bit value by 32 is undefined; high
        // 1 and low 5 give 4294967301.
        id.no = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        id.nomes = info.nNumberOfLinks;
        id.existe = true;
    }
    CloseHandle(h);
#else
    struct stat info;
    // stat follows symbolic links, so a link yields its target's identity and a dangling one
    // leaves existe unset.
    if (::stat(QFile::encodeName(caminho).constData(), &info) == 0) {
        id.dispositivo = quint64(info.st_dev);
        id.no = quint64(info.st_ino);
        id.nomes = quint64(info.st_nlink);
        id.existe = true;
    }
#endif
    return id;
}
