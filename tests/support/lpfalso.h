#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// A test double of the CUPS `lp` command. It writes a shell script named "lp" into a
// temporary folder and puts that folder first on PATH for as long as it lives (PATH is
// restored on destruction). Each run records its arguments and a copy of the last
// argument's file (the queued bytes), then answers as told: exit code, error text,
// or a delay before it ends.
//
//   LpFalso lp;
//   Spooler::imprimirRaw("Cozinha", bytes, &erro);
//   QCOMPARE(lp.argumentos(), QStringList{"-d", "Cozinha", ...});
//   QCOMPARE(lp.bytes(), bytes);
class LpFalso
{
public:
    LpFalso();
    ~LpFalso();
    LpFalso(const LpFalso &) = delete;
    LpFalso &operator=(const LpFalso &) = delete;

    bool ok() const { return pronto; }

    // The next runs end with this exit code and print this text on standard error.
    void definirFalha(int codigo, const QString &mensagemErro);
    // The next runs wait this many seconds after recording, then end successfully.
    void definirDemora(int segundos);

    int chamadas() const;
    // Arguments of the last run, as received.
    QStringList argumentos() const;
    // Contents of the file named by the last argument of the last run.
    QByteArray bytes() const;

    QString pasta() const { return dir.path(); }

private:
    void escrever(const QString &nome, const QByteArray &conteudo);
    QByteArray ler(const QString &nome) const;

    QTemporaryDir dir;
    QByteArray pathAnterior;
    bool pronto = false;
};

// Puts an empty folder alone on PATH while it lives: no `lp` can be found.
class SemLpNoPath
{
public:
    SemLpNoPath();
    ~SemLpNoPath();

private:
    QTemporaryDir dir;
    QByteArray pathAnterior;
};
