/*
 * Runs a program as a child process, collects its output and error text together, and ends it once
 * a known start-up line appears.
 */
#include "support/programainstalado.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

QString arrancarInstalado(const QString &programa)
{
    QProcess p;
    p.setProgram(programa);
    p.setWorkingDirectory(QFileInfo(programa).path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted())
        return QString();
    QString log;
    QDeadlineTimer prazo(30000);
    while (!prazo.hasExpired() && p.state() == QProcess::Running && !log.contains(QLatin1String(ASSISTENTE_ABERTO))
           && !log.contains(QLatin1String(JANELA_ABERTA))) {
        // Waits at most 200 ms a turn, so a silent program still meets the deadline.
        p.waitForReadyRead(200);
        log += QString::fromUtf8(p.readAll());
    }
    p.kill();
    p.waitForFinished();
    return log;
}
