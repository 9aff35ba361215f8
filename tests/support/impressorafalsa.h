#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class QThread;
class ServidorImpressoraFalsa;

// A network ticket printer on 127.0.0.1 for tests. It runs in its own thread, so it
// accepts and reads while the code under test blocks the test's thread on its socket
// waits, and records the bytes of each connection.
//
//   ImpressoraFalsa p;
//   QVERIFY(p.iniciar());
//   imprimirTexto(p.destino(), "x", &erro);
//   QVERIFY(p.esperarLigacoes(1));
//   QCOMPARE(p.ligacoes().at(0), bytesEsperados);
class ImpressoraFalsa
{
public:
    enum class Modo {
        Gravar,        // accept, read until the peer closes, record the bytes
        FecharAoLigar, // accept and reset each connection at once, reading nothing
        NaoLer,        // stop accepting after listening: connections wait in the backlog,
                       // nothing is read, so a large write fills the buffers and stalls
        Recusar,       // the port is free again: every connection is refused
    };

    ImpressoraFalsa();
    ~ImpressoraFalsa();
    ImpressoraFalsa(const ImpressoraFalsa &) = delete;
    ImpressoraFalsa &operator=(const ImpressoraFalsa &) = delete;

    // Starts listening on a free port of 127.0.0.1 (or `porta` when given).
    bool iniciar(Modo modo = Modo::Gravar, quint16 porta = 0);
    void parar();

    quint16 porta() const { return portaAtual; }
    // The destination text of this printer: "127.0.0.1:<port>".
    QString destino() const;

    // The bytes of every connection so far, in the order they were accepted.
    QList<QByteArray> ligacoes() const;
    // Connections whose peer has closed.
    int ligacoesTerminadas() const;
    // Serves the caller's event loop until `n` connections have ended or the time is up.
    bool esperarLigacoes(int n, int tempoMs = 5000) const;

private:
    friend class ServidorImpressoraFalsa;

    mutable QMutex mutex;
    QList<QByteArray> dados;
    int terminadas = 0;

    QThread *linha = nullptr;
    ServidorImpressoraFalsa *servidor = nullptr;
    quint16 portaAtual = 0;
};
