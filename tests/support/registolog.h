#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records every log line while it lives (the previous handler is restored at the end):
//
//   RegistoLog log;
//   ... code that logs ...
//   QVERIFY(log.contem("DB: pull de artigos — id 7"));
class RegistoLog
{
public:
    RegistoLog()
    {
        atual() = this;
        anterior = qInstallMessageHandler(&RegistoLog::guardar);
    }
    ~RegistoLog()
    {
        qInstallMessageHandler(anterior);
        atual() = nullptr;
    }
    RegistoLog(const RegistoLog &) = delete;
    RegistoLog &operator=(const RegistoLog &) = delete;

    bool contem(const QString &texto) const { return contar(texto) > 0; }
    int contar(const QString &texto) const
    {
        int n = 0;
        for (const QString &l : linhas) {
            if (l.contains(texto))
                ++n;
        }
        return n;
    }

    QStringList linhas;

private:
    static RegistoLog *&atual()
    {
        static RegistoLog *registo = nullptr;
        return registo;
    }
    static void guardar(QtMsgType, const QMessageLogContext &, const QString &texto)
    {
        if (atual())
            atual()->linhas.append(texto);
    }

    QtMessageHandler anterior = nullptr;
};
