#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A lock between programs that the operating system holds on a file of its own and frees
// when its holder ends, however it ends (kill -9, a power cut of the process): flock on
// Unix, LockFileEx on Windows. Whoever holds it is the only holder; there is no staleness
// rule. The file's content is only a label: the job that holds it (a word such as
// "sincronizacao"), then the process id, host and program, for a refused program to say
// what holds it and for a person looking at the folder.
//
//   TravaFicheiro::Recusa recusa;
//   auto trava = TravaFicheiro::tomar(caminhoBd + ".lock", "sincronizacao", &recusa);
//   if (!trava)            // held (recusa.rotulo tells by whom), or no lock can be made there
//       return false;
//   ... the job ...        // the lock goes with `trava`
//
// The lock only ever writes into a file it has just created itself (exclusively): a name
// that is a symbolic link (or a Windows reparse point), a file with another name (a hard
// link), anything but a plain file, or a file of another user is refused and left exactly
// as it is, so a link planted at the lock's name can never have another file (the store, a
// backup) truncated or written. A lock file left by a holder that died is a plain file of
// this program's user: it is removed while locked and made anew.
//
// Never a database file itself: on Unix, closing any other descriptor of a file drops the
// record locks SQLite holds on it, so the lock file is always a file beside it.
class TravaFicheiro
{
public:
    // Why tomar gave no lock.
    struct Recusa {
        enum Motivo {
            Ocupada,   // a running program holds it
            Insegura,  // something at the name is not a lock file this program may use
            Impossivel // the file cannot be made or opened (a full disk, no rights)
        };
        Motivo motivo = Ocupada;
        QByteArray rotulo; // Ocupada: the holder's label as read (empty while it writes it)
        QString detalhe;   // Insegura, Impossivel: why, for a person
    };

    // Takes the lock of the file `caminho` without waiting, labelled with the job word
    // `trabalho` (letters and "_"); null with the reason in *recusa (when given) when it
    // cannot be had.
    static std::unique_ptr<TravaFicheiro> tomar(const QString &caminho, const QByteArray &trabalho,
                                                Recusa *recusa = nullptr);
    // The job word of a label written by tomar; empty when the label does not say.
    static QByteArray trabalhoDoRotulo(const QByteArray &rotulo);
    // Removes the file while still holding it, then lets the lock go.
    ~TravaFicheiro();
    TravaFicheiro(const TravaFicheiro &) = delete;
    TravaFicheiro &operator=(const TravaFicheiro &) = delete;

    QString caminho() const { return ficheiro; }
    // Whether the locked file is still the one under its name: a lock file removed or
    // replaced while held is a lock nobody else sees, and another program can take the
    // name meanwhile.
    bool aindaNomeada() const;

private:
    TravaFicheiro(const QString &caminho, qintptr descritor);

    QString ficheiro;
    qintptr descritor;
};
