// The starter in the installation root: it starts bin/CorvalintePOS_App with bin as its
// working directory and no arguments, ends at once, and says why when it cannot.
// The main program is a shell script that records what it was given.

#include "support/ficheiroteste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

// The path of the starter comes from the environment; it is empty when the variable is unset, and
// initTestCase then skips the whole class.
QString lancador()
{
    return qEnvironmentVariable("POS_LAUNCHER_BIN");
}

// An installation root inside `base`: the starter copied in, an empty "bin" when asked.
QString criarRaiz(const QTemporaryDir &base, const QString &nome, bool comBin)
{
    // `nome` may hold a slash: mkpath makes every folder on the way, so the root can be nested.
    const QString raiz = base.path() + QLatin1Char('/') + nome;
    QDir().mkpath(comBin ? raiz + QStringLiteral("/bin") : raiz);
    QFile::copy(lancador(), raiz + QStringLiteral("/CorvalintePOS"));
    // The canonical path has symbolic links resolved, so it can be compared as text with what `pwd
    // -P` prints and with the paths in the starter's messages.
    return QDir(raiz).canonicalPath();
}

// These two differ only in the owner's execute bit; SO_LEITURA still lets the owner write.
const QFile::Permissions EXECUTAVEL = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions SO_LEITURA = QFile::ReadOwner | QFile::WriteOwner;

// The defaults describe a run without a result: -1 cannot be mistaken for an exit code, which on
// Unix is 0 to 255.
struct Corrida {
    int codigo = -1;
    QString erro;
    qint64 ms = 0;
};

// Runs the starter of `raiz` from `pastaTrabalho`, which the tests choose outside bin, so bin must
// be found without help from the current folder. A starter that cannot be run, or is still running
// after 20 s, gives the default Corrida; one that crashed gives -1 with its time and error text.
Corrida correr(const QString &raiz, const QString &pastaTrabalho, const QStringList &argumentos = {})
{
    QProcess p;
    p.setWorkingDirectory(pastaTrabalho);
    QElapsedTimer relogio;
    relogio.start();
    p.start(raiz + QStringLiteral("/CorvalintePOS"), argumentos);
    Corrida c;
    if (!p.waitForFinished(20000))
        return c;
    c.ms = relogio.elapsed();
    c.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.erro = QString::fromUtf8(p.readAllStandardError());
    return c;
}

// The state letter of a process in /proc, empty when it is gone.
QString estadoProcesso(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString stat = QString::fromLatin1(f.readAll());
    // The name in parentheses may itself hold spaces or parentheses, so the search is for the last
    // one. In "4242 (sleep) S 1 ..." the letter stands two places after it, past the space: "S".
    return stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2, 1);
}

} // namespace

// Each data row builds its own temporary root, so nothing one row leaves behind reaches the next.
class TstLancador : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void iniciaOProgramaEmBinSemArgumentos_data();
    void iniciaOProgramaEmBinSemArgumentos();
    void programaEmFaltaNomeiaOCaminho_data();
    void programaEmFaltaNomeiaOCaminho();
    void ficheiroQueNaoCorreDaCodigoDeErro_data();
    void ficheiroQueNaoCorreDaCodigoDeErro();
};

void TstLancador::initTestCase()
{
    if (lancador().isEmpty())
        QSKIP("POS_LAUNCHER_BIN not set");
}

void TstLancador::iniciaOProgramaEmBinSemArgumentos_data()
{
    // The long root is split over two folders because Linux allows 255 bytes in one name: 12 x 15
    // = 180 characters, a slash and 12 x 11 = 132 make 313.
    QTest::addColumn<QString>("nomeRaiz");
    QTest::newRow("raiz com espaços") << "Corvalinte POS com espaços";
    // Longer than the Windows path limit and than the first guess for the starter's own path.
    QTest::newRow("raiz de caminho longo") << QString(QStringLiteral("pasta comprida ")).repeated(12) + QStringLiteral("/")
                                                  + QString(QStringLiteral("instalação ")).repeated(12);
}

void TstLancador::iniciaOProgramaEmBinSemArgumentos()
{
    QFETCH(QString, nomeRaiz);
    QTemporaryDir base;
    QTemporaryDir outraPasta;
    const QString raiz = criarRaiz(base, nomeRaiz, true);
    const QString registo = base.filePath(QStringLiteral("registo.txt"));
    const QString programa = raiz + QStringLiteral("/bin/CorvalintePOS_App");
    // Records its pid, directory, argument count and arguments, then keeps running.
    const QByteArray substituto = "#!/bin/sh\n"
                                  "r='" + registo.toUtf8() + "'\n"
                                  "{ echo $$; pwd -P; echo $#; for a in \"$0\" \"$@\"; do echo \"[$a]\"; done; } > \"$r.tmp\"\n"
                                  "mv \"$r.tmp\" \"$r\"\n"
                                  "exec sleep 30\n";
    QVERIFY(escreverFicheiro(programa, substituto, EXECUTAVEL));

    const Corrida c = correr(raiz, outraPasta.path(), {QStringLiteral("--ecra"), QStringLiteral("dois três")});
    QCOMPARE(c.codigo, 0);
    QCOMPARE(c.erro, QString());
    // It does not wait for the program, which runs for 30 s.
    QVERIFY2(c.ms < 10000, qPrintable(QString::number(c.ms)));

    // The starter may end before the script has written anything, hence the wait. The script
    // writes a .tmp file and renames it, so once this name exists its content is complete.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(registo), 10000);
    QFile f(registo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Pid, folder, argument count and "[$0]"; an argument passed on would add a fifth line.
    QCOMPARE(linhas.size(), 4);
    const qint64 pid = linhas.at(0).toLongLong();
    QCOMPARE(linhas.at(1), raiz + QStringLiteral("/bin"));
    QCOMPARE(linhas.at(2), QStringLiteral("0"));
    QCOMPARE(linhas.at(3), QStringLiteral("[%1]").arg(programa));

    // The program runs on after the starter ended, and is nobody's zombie.
    const QString estado = estadoProcesso(pid);
    // The pid is still the right one because `exec sleep` replaces the shell within the same
    // process. "Z" would mean it ended and no parent collected it.
    QVERIFY2(!estado.isEmpty() && estado != QLatin1String("Z"), qPrintable(estado));
    ::kill(pid_t(pid), SIGTERM);
}

void TstLancador::programaEmFaltaNomeiaOCaminho_data()
{
    QTest::addColumn<bool>("comBin");
    QTest::newRow("sem pasta bin") << false;
    QTest::newRow("bin sem o programa") << true;
}

void TstLancador::programaEmFaltaNomeiaOCaminho()
{
    QFETCH(bool, comBin);
    QTemporaryDir base;
    const QString raiz = criarRaiz(base, QStringLiteral("Corvalinte POS"), comBin);
    const Corrida c = correr(raiz, base.path());
    QCOMPARE(c.codigo, 1);
    QCOMPARE(c.erro, QStringLiteral("CorvalintePOS: Não encontrei a aplicação em:\n%1/bin/CorvalintePOS_App\n\n"
                                    "Instalação incompleta ou corrompida.\n")
                         .arg(raiz));
}

void TstLancador::ficheiroQueNaoCorreDaCodigoDeErro_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("executavel");
    QTest::addColumn<bool>("pasta");
    QTest::addColumn<int>("codigo");
    // The content would run; only the missing execute bit stops it.
    QTest::newRow("sem permissão de execução") << QByteArray("#!/bin/sh\nexit 0\n") << false << false << int(EACCES);
    // The execute bit is set, but without "#!" or a known binary format the kernel refuses the
    // file. Handing it to a shell instead, as execvp does, would fail this row.
    QTest::newRow("formato que o sistema não conhece") << QByteArray("isto não é um programa\n") << true << false
                                                       << int(ENOEXEC);
    // A folder has execute bits too, but the system refuses to execute anything except a regular
    // file, with the same EACCES.
    QTest::newRow("uma pasta com esse nome") << QByteArray() << false << true << int(EACCES);
}

void TstLancador::ficheiroQueNaoCorreDaCodigoDeErro()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, executavel);
    QFETCH(bool, pasta);
    QFETCH(int, codigo);
    QTemporaryDir base;
    const QString raiz = criarRaiz(base, QStringLiteral("Corvalinte POS"), true);
    const QString programa = raiz + QStringLiteral("/bin/CorvalintePOS_App");
    if (pasta)
        QVERIFY(QDir().mkpath(programa));
    else
        QVERIFY(escreverFicheiro(programa, conteudo, executavel ? EXECUTAVEL : SO_LEITURA));

    const Corrida c = correr(raiz, base.path());
    // The exit code is 1 whatever the cause; the system's error number appears only in the
    // message.
    QCOMPARE(c.codigo, 1);
    QCOMPARE(c.erro, QStringLiteral("CorvalintePOS: Não foi possível iniciar a aplicação.\n%1\n\nCódigo de erro: %2\n")
                         .arg(programa)
                         .arg(codigo));
}

QTEST_GUILESS_MAIN(TstLancador)
#include "tst_lancador.moc"
