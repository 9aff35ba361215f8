#include "app/travaficheiro.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QByteArray rotulo()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QSysInfo::machineHostName().toUtf8() + ' '
           + QCoreApplication::applicationName().toUtf8() + '\n';
}

#ifndef Q_OS_WIN
// Whether the open file `fd` is still the one named `nome`.
bool aindaNomeado(int fd, const QByteArray &nome)
{
    struct stat aberto;
    struct stat nomeado;
    return ::fstat(fd, &aberto) == 0 && ::stat(nome.constData(), &nomeado) == 0 && aberto.st_dev == nomeado.st_dev
           && aberto.st_ino == nomeado.st_ino;
}
#endif

} // namespace

TravaFicheiro::TravaFicheiro(const QString &caminho, qintptr descritor)
    : ficheiro(caminho)
    , descritor(descritor)
{
}

#ifdef Q_OS_WIN

std::unique_ptr<TravaFicheiro> TravaFicheiro::tomar(const QString &caminho)
{
    // Shared for deletion: the holder removes the name when it is done, and a program that
    // opened the file just before cannot open it again once its name is pending deletion.
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(caminho.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    OVERLAPPED inicio = {};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &inicio)) {
        CloseHandle(h);
        return nullptr;
    }
    const QByteArray texto = rotulo();
    DWORD escritos = 0;
    SetEndOfFile(h);
    WriteFile(h, texto.constData(), DWORD(texto.size()), &escritos, nullptr);
    return std::unique_ptr<TravaFicheiro>(new TravaFicheiro(caminho, reinterpret_cast<qintptr>(h)));
}

TravaFicheiro::~TravaFicheiro()
{
    HANDLE h = reinterpret_cast<HANDLE>(descritor);
    DeleteFileW(reinterpret_cast<const wchar_t *>(ficheiro.utf16()));
    OVERLAPPED inicio = {};
    UnlockFileEx(h, 0, 1, 0, &inicio);
    CloseHandle(h);
}

#else

std::unique_ptr<TravaFicheiro> TravaFicheiro::tomar(const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    // The holder before removes the name while it still holds the lock: a lock then taken
    // on the file it removed is no lock at all, and the name is tried again.
    for (int tentativa = 0; tentativa < 8; ++tentativa) {
        const int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return nullptr;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return nullptr;
        }
        if (aindaNomeado(fd, nome)) {
            // The label is for people only: the lock holds without it.
            const QByteArray texto = rotulo();
            const bool rotulado =
                ::ftruncate(fd, 0) == 0 && ::write(fd, texto.constData(), size_t(texto.size())) == texto.size();
            Q_UNUSED(rotulado);
            return std::unique_ptr<TravaFicheiro>(new TravaFicheiro(caminho, fd));
        }
        ::close(fd);
    }
    return nullptr;
}

TravaFicheiro::~TravaFicheiro()
{
    const int fd = int(descritor);
    const QByteArray nome = QFile::encodeName(ficheiro);
    if (aindaNomeado(fd, nome))
        ::unlink(nome.constData());
    ::close(fd);
}

#endif
