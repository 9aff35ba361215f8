#pragma once

// The operating system's print spooler, seen by the raw printer output as one call: a
// raw job of bytes to a printer named as the spooler knows it.
//
// On Windows the job goes through the Win32 spooler (OpenPrinterW ... ClosePrinter). On
// other systems it goes to CUPS: the bytes are written to a temporary file that
// `lp -d <name> -t <job name> -o raw -- <file>` queues as a raw job.

#include <QByteArray>
#include <QString>

namespace Spooler {

// The name every raw job carries in the spooler's queue.
inline const QString nomeTrabalho() { return QStringLiteral("Talao CorvalintePOS"); }

// How long `lp` may take to queue the job before it is given up (not used on Windows,
// whose spooler calls have no time limit of their own).
constexpr int tempoLimitePadraoMs = 15000;

// Sends `dados` as one raw job to the printer named `impressora`, exactly as given.
// True when the spooler took every byte; false with a translated message in *erro.
bool imprimirRaw(const QString &impressora, const QByteArray &dados, QString *erro,
                 int tempoLimiteMs = tempoLimitePadraoMs);

} // namespace Spooler
