#include "app/travaficheiro.h"

#include "app/i18n.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Rounds of taking the name: each ends when another program made, removed or replaced the
// file between two steps, and the next one looks again.
const int TENTATIVAS = 16;
// The longest label read back; a label is one short line.
const int TAMANHO_ROTULO = 256;

QByteArray rotulo(const QByteArray &trabalho)
{
    return trabalho + ' ' + QByteArray::number(QCoreApplication::applicationPid()) + ' '
           + QSysInfo::machineHostName().toUtf8() + ' ' + QCoreApplication::applicationName().toUtf8() + '\n';
}

std::unique_ptr<TravaFicheiro> recusar(TravaFicheiro::Recusa *recusa, TravaFicheiro::Recusa::Motivo motivo,
                                       const QString &detalhe, const QByteArray &rotuloLido = QByteArray())
{
    if (recusa) {
        recusa->motivo = motivo;
        recusa->detalhe = detalhe;
        recusa->rotulo = rotuloLido;
    }
    return nullptr;
}

QString motivoLigacao()
{
    return I18n::t(QStringLiteral("trava.motivo_ligacao"));
}

QString motivoNaoFicheiro()
{
    return I18n::t(QStringLiteral("trava.motivo_nao_ficheiro"));
}

#ifndef Q_OS_WIN

bool mesmoFicheiro(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open file `fd` is still the one named `nome` (the name itself, not what a
// link there would point to).
bool aindaNomeado(int fd, const QByteArray &nome)
{
    struct stat aberto;
    struct stat nomeado;
    return ::fstat(fd, &aberto) == 0 && ::lstat(nome.constData(), &nomeado) == 0 && mesmoFicheiro(aberto, nomeado);
}

// Why the file `info` describes may not serve as a lock file; empty when it may: a plain
// file of this program's user with no other name.
QString motivoInseguro(const struct stat &info)
{
    if (S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_nlink != 1))
        return motivoLigacao();
    if (!S_ISREG(info.st_mode))
        return motivoNaoFicheiro();
    if (info.st_uid != ::geteuid())
        return I18n::t(QStringLiteral("trava.motivo_outro_dono"));
    return QString();
}

QByteArray lerRotulo(int fd)
{
    char texto[TAMANHO_ROTULO];
    const ssize_t lidos = ::pread(fd, texto, sizeof texto, 0);
    return lidos > 0 ? QByteArray(texto, int(lidos)).trimmed() : QByteArray();
}

#else

HANDLE abrirTrava(const QString &caminho, DWORD criacao)
{
    // Shared for deletion: the holder removes the name when it is done, and a program that
    // opened the file just before cannot open it again once its name is pending deletion.
    // A reparse point at the name (a symbolic link, a junction) is opened as itself, never
    // followed.
    return CreateFileW(reinterpret_cast<const wchar_t *>(caminho.utf16()), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, criacao,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The lock is one byte far past the label, so another program can read the label while
// the lock is held (a Windows lock also keeps others from reading the bytes it covers).
bool travar(HANDLE h)
{
    OVERLAPPED inicio = {};
    inicio.OffsetHigh = 1;
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &inicio);
}

bool identidade(HANDLE h, BY_HANDLE_FILE_INFORMATION *info)
{
    return GetFileInformationByHandle(h, info) != 0;
}

bool aindaNomeado(HANDLE h, const QString &caminho)
{
    HANDLE nomeado = CreateFileW(reinterpret_cast<const wchar_t *>(caminho.utf16()), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (nomeado == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    const bool mesmo = identidade(h, &a) && identidade(nomeado, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber
                       && a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(nomeado);
    return mesmo;
}

// Why the open file may not serve as a lock file; empty when it may.
QString motivoInseguro(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!identidade(h, &info))
        return motivoNaoFicheiro();
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || info.nNumberOfLinks != 1)
        return motivoLigacao();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return motivoNaoFicheiro();
    return QString();
}

QByteArray lerRotulo(HANDLE h)
{
    char texto[TAMANHO_ROTULO];
    DWORD lidos = 0;
    OVERLAPPED inicio = {};
    if (!ReadFile(h, texto, DWORD(sizeof texto), &lidos, &inicio))
        return QByteArray();
    return QByteArray(texto, int(lidos)).trimmed();
}

QString textoErro(DWORD erro)
{
    return qt_error_string(int(erro));
}

#endif

} // namespace

TravaFicheiro::TravaFicheiro(const QString &caminho, qintptr descritor)
    : ficheiro(caminho)
    , descritor(descritor)
{
}

QByteArray TravaFicheiro::trabalhoDoRotulo(const QByteArray &rotulo)
{
    const QByteArray palavra = rotulo.left(rotulo.indexOf(' '));
    if (palavra.isEmpty())
        return QByteArray();
    for (const char c : palavra) {
        if (!((c >= 'a' && c <= 'z') || c == '_'))
            return QByteArray();
    }
    return palavra;
}

#ifdef Q_OS_WIN

std::unique_ptr<TravaFicheiro> TravaFicheiro::tomar(const QString &caminho, const QByteArray &trabalho,
                                                    Recusa *recusa)
{
    const wchar_t *nome = reinterpret_cast<const wchar_t *>(caminho.utf16());
    DWORD ultimoErro = 0;
    for (int tentativa = 0; tentativa < TENTATIVAS; ++tentativa) {
        // Made here and now: the only lock file the label is ever written into.
        HANDLE h = abrirTrava(caminho, CREATE_NEW);
        if (h != INVALID_HANDLE_VALUE) {
            if (travar(h) && aindaNomeado(h, caminho)) {
                const QByteArray texto = rotulo(trabalho);
                DWORD escritos = 0;
                WriteFile(h, texto.constData(), DWORD(texto.size()), &escritos, nullptr);
                return std::unique_ptr<TravaFicheiro>(new TravaFicheiro(caminho, reinterpret_cast<qintptr>(h)));
            }
            CloseHandle(h);
            continue;
        }
        ultimoErro = GetLastError();
        if (ultimoErro != ERROR_FILE_EXISTS && ultimoErro != ERROR_ALREADY_EXISTS && ultimoErro != ERROR_ACCESS_DENIED)
            return recusar(recusa, Recusa::Impossivel, textoErro(ultimoErro));
        // Something is there: a holder's file, one a dead holder left, or a name pending
        // deletion (access denied until its last handle closes).
        h = abrirTrava(caminho, OPEN_EXISTING);
        if (h == INVALID_HANDLE_VALUE) {
            ultimoErro = GetLastError();
            if (ultimoErro == ERROR_FILE_NOT_FOUND || ultimoErro == ERROR_ACCESS_DENIED) {
                Sleep(1);
                continue;
            }
            return recusar(recusa, Recusa::Impossivel, textoErro(ultimoErro));
        }
        const QString inseguro = motivoInseguro(h);
        if (!inseguro.isEmpty()) {
            CloseHandle(h);
            return recusar(recusa, Recusa::Insegura, inseguro);
        }
        if (!travar(h)) {
            const QByteArray lido = lerRotulo(h);
            CloseHandle(h);
            return recusar(recusa, Recusa::Ocupada, QString(), lido);
        }
        // Nobody holds it: its holder died. It goes, and a new one is made.
        if (aindaNomeado(h, caminho))
            DeleteFileW(nome);
        CloseHandle(h);
    }
    return ultimoErro == ERROR_ACCESS_DENIED ? recusar(recusa, Recusa::Impossivel, textoErro(ultimoErro))
                                             : recusar(recusa, Recusa::Ocupada, QString());
}

bool TravaFicheiro::aindaNomeada() const
{
    return aindaNomeado(reinterpret_cast<HANDLE>(descritor), ficheiro);
}

TravaFicheiro::~TravaFicheiro()
{
    HANDLE h = reinterpret_cast<HANDLE>(descritor);
    if (aindaNomeado(h, ficheiro))
        DeleteFileW(reinterpret_cast<const wchar_t *>(ficheiro.utf16()));
    OVERLAPPED inicio = {};
    inicio.OffsetHigh = 1;
    UnlockFileEx(h, 0, 1, 0, &inicio);
    CloseHandle(h);
}

#else

std::unique_ptr<TravaFicheiro> TravaFicheiro::tomar(const QString &caminho, const QByteArray &trabalho,
                                                    Recusa *recusa)
{
    const QByteArray nome = QFile::encodeName(caminho);
    for (int tentativa = 0; tentativa < TENTATIVAS; ++tentativa) {
        // Made here and now (exclusively, never through a link): the only lock file the
        // label is ever written into.
        int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // Another program may have taken the new, still unlabelled file for one a dead
            // holder left, and removed it: the name is then tried again.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && aindaNomeado(fd, nome)) {
                const QByteArray texto = rotulo(trabalho);
                const bool rotulado = ::write(fd, texto.constData(), size_t(texto.size())) == texto.size();
                Q_UNUSED(rotulado); // the lock holds without it
                return std::unique_ptr<TravaFicheiro>(new TravaFicheiro(caminho, fd));
            }
            ::close(fd);
            continue;
        }
        if (errno != EEXIST)
            return recusar(recusa, Recusa::Impossivel, qt_error_string(errno));

        // Something is there: a holder's file, or one a dead holder left. It is looked at
        // before it is opened: a link to another file (the store) is never opened at all.
        struct stat nomeado;
        if (::lstat(nome.constData(), &nomeado) != 0) {
            if (errno == ENOENT)
                continue;
            return recusar(recusa, Recusa::Impossivel, qt_error_string(errno));
        }
        QString inseguro = motivoInseguro(nomeado);
        if (!inseguro.isEmpty())
            return recusar(recusa, Recusa::Insegura, inseguro);
        // Never truncated, never written: opened only to be locked, and to read the label.
        fd = ::open(nome.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            if (errno == ELOOP)
                return recusar(recusa, Recusa::Insegura, motivoLigacao());
            return recusar(recusa, Recusa::Impossivel, qt_error_string(errno));
        }
        struct stat aberto;
        if (::fstat(fd, &aberto) != 0 || !mesmoFicheiro(aberto, nomeado)) {
            ::close(fd);
            continue;
        }
        inseguro = motivoInseguro(aberto);
        if (!inseguro.isEmpty()) {
            ::close(fd);
            return recusar(recusa, Recusa::Insegura, inseguro);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int erro = errno;
            const QByteArray lido = lerRotulo(fd);
            ::close(fd);
            if (erro == EWOULDBLOCK)
                return recusar(recusa, Recusa::Ocupada, QString(), lido);
            return recusar(recusa, Recusa::Impossivel, qt_error_string(erro));
        }
        // Nobody holds it: its holder died. It goes while locked (so a program that opened
        // it meanwhile sees it is no longer named), and a new one is made.
        if (aindaNomeado(fd, nome))
            ::unlink(nome.constData());
        ::close(fd);
    }
    return recusar(recusa, Recusa::Ocupada, QString());
}

bool TravaFicheiro::aindaNomeada() const
{
    return aindaNomeado(int(descritor), QFile::encodeName(ficheiro));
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
