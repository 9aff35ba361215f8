// The dependency check that the run and test commands start with: on this machine, where
// the test command has run, it finds every package installed and installs nothing; and
// whatever is installed, it asks apt-get for the missing packages only, never for the
// others, and not at all when it only reports. apt-get and sudo are stand-ins that log
// their calls, so no test ever reaches the network or the package database.

#include "support/ficheiroteste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString script()
{
    return qEnvironmentVariable("POS_SOURCE_DIR") + QStringLiteral("/scripts/instalar-dependencias.sh");
}

bool escreverExecutavel(const QString &caminho, const QByteArray &texto)
{
    return escreverFicheiro(caminho, texto, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A folder of stand-ins put first on the PATH: sudo runs its command, apt-get writes its
// arguments as one line of a log; with `falsoDpkg`, dpkg-query reports the packages named
// in POS_FALTAM as not installed and every other one as installed.
struct Bancada {
    QTemporaryDir pasta;
    QString registo() const { return pasta.path() + QStringLiteral("/apt-get.log"); }

    bool preparar(bool falsoDpkg)
    {
        if (!pasta.isValid())
            return false;
        const QByteArray log = registo().toUtf8();
        bool ok = escreverExecutavel(pasta.path() + QStringLiteral("/sudo"), "#!/bin/sh\nexec \"$@\"\n")
                  && escreverExecutavel(pasta.path() + QStringLiteral("/apt-get"),
                                        "#!/bin/sh\necho \"$*\" >> '" + log + "'\n");
        if (ok && falsoDpkg)
            ok = escreverExecutavel(pasta.path() + QStringLiteral("/dpkg-query"),
                                    "#!/bin/sh\nfor a; do p=$a; done\n"
                                    "case \" $POS_FALTAM \" in *\" $p \"*) printf 'unknown ok not-installed' ;;\n"
                                    "*) printf 'install ok installed' ;; esac\n");
        return ok;
    }

    // Runs the check with `argumentos`; its output and exit code.
    int correr(const QStringList &argumentos, const QString &faltam, QString *saida)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), pasta.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("POS_FALTAM"), faltam);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{script()} + argumentos);
        if (!p.waitForFinished(60000))
            return -1;
        *saida = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QStringList chamadasApt() const
    {
        return QString::fromUtf8(lerFicheiro(registo())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

class TstDependencias : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void nadaAInstalarNestaMaquina();
    void soPedeOQueFalta_data();
    void soPedeOQueFalta();
};

void TstDependencias::init()
{
#ifndef Q_OS_UNIX
    QSKIP("The dependency check is a Debian script.");
#endif
    QVERIFY2(QFile::exists(script()), qPrintable(script()));
}

void TstDependencias::nadaAInstalarNestaMaquina()
{
    // The real package database: every name listed must be found installed, in both modes.
    Bancada b;
    QVERIFY(b.preparar(false));
    for (const QStringList &argumentos : {QStringList{QStringLiteral("--verificar")}, QStringList()}) {
        QString saida;
        const int codigo = b.correr(argumentos, QString(), &saida);
        QVERIFY2(codigo == 0 && saida.contains(QLatin1String("nothing to install")), qPrintable(saida));
    }
    QCOMPARE(b.chamadasApt(), QStringList());
}

void TstDependencias::soPedeOQueFalta_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("faltam");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<QStringList>("apt");

    QTest::newRow("all installed") << QStringList() << QString() << 0 << QStringLiteral("nothing to install")
                                   << QStringList();
    QTest::newRow("one missing") << QStringList() << QStringLiteral("xvfb") << 0
                                 << QStringLiteral("Dependencies to install: xvfb")
                                 << QStringList{QStringLiteral("update -qq"),
                                                QStringLiteral("install -y -qq --no-install-recommends xvfb")};
    QTest::newRow("two missing, report only")
        << QStringList{QStringLiteral("--verificar")} << QStringLiteral("zbar-tools qt6-serialport-dev") << 1
        << QStringLiteral("Dependencies to install: qt6-serialport-dev zbar-tools") << QStringList();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--instalar")} << QStringLiteral("xvfb") << 2
                                    << QStringLiteral("usage:") << QStringList();
}

void TstDependencias::soPedeOQueFalta()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QString, faltam);
    QFETCH(int, codigo);
    QFETCH(QString, saida);
    QFETCH(QStringList, apt);
    Bancada b;
    QVERIFY(b.preparar(true));
    QString mostrada;
    QCOMPARE(b.correr(argumentos, faltam, &mostrada), codigo);
    QVERIFY2(mostrada.contains(saida), qPrintable(mostrada));
    QCOMPARE(b.chamadasApt(), apt);
}

QTEST_MAIN(TstDependencias)
#include "tst_dependencias.moc"
