#pragma once

#include <QString>

#include <memory>

// A lock between programs that the operating system holds on a file of its own and frees
// when its holder ends, however it ends (kill -9, a power cut of the process): flock on
// Unix, LockFileEx on Windows. Whoever holds it is the only holder; there is no staleness
// rule and no reading of the file's content, which is only a label (process id, host,
// program) for a person looking at the folder.
//
//   auto trava = TravaFicheiro::tomar(caminhoBd + ".lock");
//   if (!trava)            // another program holds it: nothing started
//       return false;
//   ... the job ...        // the lock goes with `trava`
//
// Never a database file itself: on Unix, closing any other descriptor of a file drops the
// record locks SQLite holds on it, so the lock file is always a file beside it.
class TravaFicheiro
{
public:
    // Takes the lock of the file `caminho` (made when missing) without waiting; null when
    // another holder has it or the file cannot be made.
    static std::unique_ptr<TravaFicheiro> tomar(const QString &caminho);
    // Removes the file while still holding it, then lets the lock go.
    ~TravaFicheiro();
    TravaFicheiro(const TravaFicheiro &) = delete;
    TravaFicheiro &operator=(const TravaFicheiro &) = delete;

    QString caminho() const { return ficheiro; }

private:
    TravaFicheiro(const QString &caminho, qintptr descritor);

    QString ficheiro;
    qintptr descritor;
};
