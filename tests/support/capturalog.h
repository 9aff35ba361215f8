#pragma once

// Keeps every log line written while it lives (qDebug, qInfo, qWarning, ...), instead
// of printing it. One at a time.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class CapturaLog
{
public:
    CapturaLog()
    {
        atual = this;
        anterior = qInstallMessageHandler(&CapturaLog::guardar);
    }
    ~CapturaLog()
    {
        qInstallMessageHandler(anterior);
        atual = nullptr;
    }
    CapturaLog(const CapturaLog &) = delete;
    CapturaLog &operator=(const CapturaLog &) = delete;

    QStringList linhas;

    // How many lines hold the fragment.
    int contar(const QString &fragmento) const
    {
        int n = 0;
        for (const QString &l : linhas)
            n += l.contains(fragmento) ? 1 : 0;
        return n;
    }

private:
    static void guardar(QtMsgType, const QMessageLogContext &, const QString &m) { atual->linhas << m; }
    static inline CapturaLog *atual = nullptr;
    QtMessageHandler anterior = nullptr;
};
