/*
 * Queues a block of bytes as one raw print job, with one body of imprimirRaw for Windows and
 * another for other systems. Both report the outcome alike: true, or false after a message is
 * written through `erro`, which must therefore point to a string. The Windows body opens the
 * printer, starts a document and a page, writes, then closes what it opened. The other body checks
 * the name, puts the bytes in a temporary file and runs `lp` on it under a single deadline.
 */
#include "app/spooler.h"

#include "app/i18n.h"

#include <QVariantMap>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <winspool.h>

#include <string>
#ifdef _MSC_VER
#pragma comment(lib, "winspool.lib")
#endif
#else
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryFile>
#endif

namespace Spooler {

#ifdef Q_OS_WIN

bool imprimirRaw(const QString &impressora, const QByteArray &dados, QString *erro, int)
{
    const QVariantMap vars{{QStringLiteral("destino"), impressora}};
    std::wstring nome = impressora.toStdWString();
    HANDLE h = nullptr;
    if (!OpenPrinterW(nome.data(), &h, nullptr)) {
        *erro = I18n::t(QStringLiteral("printer.erro_nao_encontrada_windows"), vars);
        return false;
    }

    // DOC_INFO_1W takes plain writable pointers, so both strings are named locals that outlive the
    // StartDocPrinterW call.
    std::wstring nomeDoc = nomeTrabalho().toStdWString();
    std::wstring tipoDados = L"RAW";
    DOC_INFO_1W info{};
    info.pDocName = nomeDoc.data();
    info.pOutputFile = nullptr;
    info.pDatatype = tipoDados.data();

    bool impresso = false;
    const bool docIniciado = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&info)) != 0;
    bool paginaIniciada = false;
    if (docIniciado) {
        paginaIniciada = StartPagePrinter(h) != 0;
        if (paginaIniciada) {
            DWORD escritos = 0;
            const DWORD tamanho = static_cast<DWORD>(dados.size());
            // A successful call may still have taken fewer bytes than asked, so the count is
            // compared too: 300 written out of 500 is a failure.
            impresso = WritePrinter(h, const_cast<char *>(dados.constData()), tamanho, &escritos) != 0
                && escritos == tamanho;
        }
    }
    // These steps run after a failed write as well, in the reverse order of the start calls, and
    // each end call is made only when its start succeeded.
    if (paginaIniciada)
        EndPagePrinter(h);
    if (docIniciado)
        EndDocPrinter(h);
    ClosePrinter(h);

    if (!impresso) {
        *erro = I18n::t(QStringLiteral("printer.erro_imprimir_windows"), vars);
        return false;
    }
    return true;
}

#else

namespace {

// `lp` would read a name starting with "-" as an option, and no spooler names a printer
// with control characters.
bool nomeAceitavel(const QString &nome)
{
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : nome) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

bool imprimirRaw(const QString &impressora, const QByteArray &dados, QString *erro, int tempoLimiteMs)
{
    // Returns false in every case, so a failing path can set the message and leave in one
    // statement.
    const auto falhaTrabalho = [&](const QString &detalhe) {
        *erro = I18n::t(QStringLiteral("printer.erro_imprimir_linux"),
                        {{QStringLiteral("destino"), impressora}, {QStringLiteral("detalhe"), detalhe}});
        return false;
    };

    if (!nomeAceitavel(impressora))
        return falhaTrabalho(QStringLiteral("invalid printer name"));

    QTemporaryFile ficheiro(QDir::tempPath() + QStringLiteral("/corvalinte-talao-XXXXXX.bin"));
    if (!ficheiro.open() || ficheiro.write(dados) != dados.size() || !ficheiro.flush()) {
        *erro = I18n::t(QStringLiteral("printer.erro_cups_temp"));
        return false;
    }
    // Closing keeps the file on disk under the same name; it is removed when `ficheiro` is
    // destroyed, so that object must stay in scope until `lp` has ended.
    ficheiro.close();

    // Starting and finishing share this one allowance: with 15000 ms, a start that takes 2000
    // leaves 13000 for the rest.
    const QDeadlineTimer prazo(tempoLimiteMs);
    QProcess lp;
    lp.setProgram(QStringLiteral("lp"));
    lp.setArguments({QStringLiteral("-d"), impressora, QStringLiteral("-t"), nomeTrabalho(),
                     QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("--"), ficheiro.fileName()});
    lp.start(QIODevice::ReadOnly);
    if (!lp.waitForStarted(int(prazo.remainingTime()))) {
        // Here the `lp` program could not be launched at all, which gets its own message;
        // otherwise the wait ran out of time.
        if (lp.error() == QProcess::FailedToStart) {
            *erro = I18n::t(QStringLiteral("printer.erro_so_windows"), {{QStringLiteral("destino"), impressora}});
            return false;
        }
        lp.kill();
        lp.waitForFinished(1000);
        return falhaTrabalho(I18n::t(QStringLiteral("printer.erro_timeout_ligacao")));
    }
    // A negative argument would make waitForFinished wait without limit, hence the floor of 0.
    if (!lp.waitForFinished(int(qMax<qint64>(prazo.remainingTime(), 0)))) {
        lp.kill();
        lp.waitForFinished(1000);
        return falhaTrabalho(I18n::t(QStringLiteral("printer.erro_timeout_ligacao")));
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        // What `lp` wrote to its error output is preferred, folded to one line; if it wrote
        // nothing, an exit with code 1 reads "lp exit code 1".
        QString detalhe = QString::fromLocal8Bit(lp.readAllStandardError()).simplified();
        if (detalhe.isEmpty())
            detalhe = lp.exitStatus() == QProcess::NormalExit
                ? QStringLiteral("lp exit code %1").arg(lp.exitCode())
                : lp.errorString();
        return falhaTrabalho(detalhe);
    }
    return true;
}

#endif

} // namespace Spooler
