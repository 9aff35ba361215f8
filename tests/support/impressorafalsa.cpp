/*
 * A TCP server on a worker thread takes the connections and files their bytes, while the test
 * thread reads the results as copies. ImpressoraFalsa owns the thread and the results;
 * ServidorImpressoraFalsa serves the sockets and writes into its owner's dados and terminadas,
 * which both threads touch only with the mutex held. Starting and stopping cross over as blocking
 * queued calls, so each has taken effect when the caller goes on. The worker must end before the
 * owner's members do, so the destructor stops it.
 */
#include "support/impressorafalsa.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

// Lives in the printer's own thread; every socket is created and served there.
class ServidorImpressoraFalsa : public QObject
{
    Q_OBJECT
public:
    ServidorImpressoraFalsa(ImpressoraFalsa *dono, ImpressoraFalsa::Modo modo)
        : dono(dono), modo(modo)
    {
    }

public Q_SLOTS:
    quint16 escutar(quint16 porta)
    {
        // Made here and not in the constructor, which runs in the caller's thread; this slot runs
        // in the worker.
        servidor = new QTcpServer(this);
        if (!servidor->listen(QHostAddress::LocalHost, porta))
            return 0;
        // Read before the switch: once Recusar closes the server, serverPort() gives 0, which
        // iniciar takes as a failure.
        const quint16 escolhida = servidor->serverPort();
        switch (modo) {
        case ImpressoraFalsa::Modo::Recusar:
            servidor->close();
            break;
        case ImpressoraFalsa::Modo::NaoLer:
            servidor->pauseAccepting();
            break;
        default:
            connect(servidor, &QTcpServer::newConnection, this, &ServidorImpressoraFalsa::aceitar);
            break;
        }
        return escolhida;
    }

    void fechar()
    {
        // Aborting a connected socket emits disconnected at once, so connections cut off here
        // count in terminadas too.
        const auto sockets = findChildren<QTcpSocket *>();
        for (QTcpSocket *s : sockets)
            s->abort();
        if (servidor)
            servidor->close();
        deleteLater();
    }

private:
    void aceitar()
    {
        while (QTcpSocket *s = servidor->nextPendingConnection()) {
            s->setParent(this);
            int indice;
            {
                QMutexLocker trava(&dono->mutex);
                // The list only grows, so the index holds for the connection's whole life: the
                // third one accepted keeps 2.
                indice = dono->dados.size();
                dono->dados.append(QByteArray());
            }
            if (modo == ImpressoraFalsa::Modo::FecharAoLigar) {
                s->abort();
                // Counted by hand, as no disconnected handler is attached yet; the entry in dados
                // stays empty.
                QMutexLocker trava(&dono->mutex);
                ++dono->terminadas;
                continue;
            }
            const auto ler = [this, s, indice] {
                const QByteArray chegou = s->readAll();
                QMutexLocker trava(&dono->mutex);
                dono->dados[indice].append(chegou);
            };
            connect(s, &QTcpSocket::readyRead, this, ler);
            connect(s, &QTcpSocket::disconnected, this, [this, s, ler] {
                // The last bytes are filed before the count rises, so a test that sees the
                // connection ended finds them all.
                ler();
                {
                    QMutexLocker trava(&dono->mutex);
                    ++dono->terminadas;
                }
                s->deleteLater();
            });
            // Bytes that arrived before the connection was handed over.
            ler();
        }
    }

    ImpressoraFalsa *dono;
    ImpressoraFalsa::Modo modo;
    QTcpServer *servidor = nullptr;
};

ImpressoraFalsa::ImpressoraFalsa() = default;

ImpressoraFalsa::~ImpressoraFalsa()
{
    parar();
}

// Results of an earlier run are kept, so counts and indexes carry on after a restart.
bool ImpressoraFalsa::iniciar(Modo modo, quint16 porta)
{
    parar();
    linha = new QThread;
    servidor = new ServidorImpressoraFalsa(this, modo);
    servidor->moveToThread(linha);
    linha->start();
    quint16 escolhida = 0;
    QMetaObject::invokeMethod(servidor, "escutar", Qt::BlockingQueuedConnection,
                              Q_RETURN_ARG(quint16, escolhida), Q_ARG(quint16, porta));
    portaAtual = escolhida;
    return portaAtual != 0;
}

void ImpressoraFalsa::parar()
{
    if (!linha)
        return;
    // Must come before quit(): a blocking call to a thread whose event loop has ended would never
    // return.
    QMetaObject::invokeMethod(servidor, "fechar", Qt::BlockingQueuedConnection);
    linha->quit();
    linha->wait();
    delete linha;
    linha = nullptr;
    servidor = nullptr;
}

QString ImpressoraFalsa::destino() const
{
    return QStringLiteral("127.0.0.1:%1").arg(portaAtual);
}

QList<QByteArray> ImpressoraFalsa::ligacoes() const
{
    QMutexLocker trava(&mutex);
    return dados;
}

int ImpressoraFalsa::ligacoesTerminadas() const
{
    QMutexLocker trava(&mutex);
    return terminadas;
}

bool ImpressoraFalsa::esperarLigacoes(int n, int tempoMs) const
{
    const QDeadlineTimer prazo(tempoMs);
    while (ligacoesTerminadas() < n) {
        if (prazo.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

#include "impressorafalsa.moc"
