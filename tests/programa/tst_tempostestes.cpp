// The list of the slowest test programs that the test command prints at its end, read from
// the JUnit file of the CTest run: the slowest first, at most as many as asked, a failed
// one marked, and nothing taken from a program's own output, where CTest escapes whatever
// looks like one of its elements.

#include "support/ficheiroteste.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A <testcase> element as CTest writes it, with `saida` as the program's output.
QByteArray caso(const QByteArray &nome, const QByteArray &tempo, const QByteArray &estado,
                const QByteArray &saida = QByteArray())
{
    QByteArray xml = "\t<testcase name=\"" + nome + "\" classname=\"" + nome + "\" time=\"" + tempo + "\" status=\""
                     + estado + "\">\n";
    if (estado == "fail")
        xml += "\t\t<failure message=\"\"/>\n";
    return xml + "\t\t<system-out>" + saida + "</system-out>\n\t</testcase>\n";
}

QByteArray junit(const QByteArray &casos)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite name=\"(empty)\"\n\ttests=\"3\"\n\ttime=\"400\"\n\t>\n"
           + casos + "</testsuite>\n";
}

// Runs the script on `ficheiro` (with `quantos`, when given); its output and exit code.
int correr(const QString &ficheiro, const QString &quantos, QString *saida)
{
    QStringList argumentos{qEnvironmentVariable("POS_SOURCE_DIR") + QStringLiteral("/scripts/testes-mais-lentos.sh"),
                           ficheiro};
    if (!quantos.isEmpty())
        argumentos << quantos;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), argumentos);
    if (!p.waitForFinished(60000))
        return -1;
    *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class TstTemposTestes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void osMaisLentos_data();
    void osMaisLentos();
    void semFicheiro();
};

void TstTemposTestes::osMaisLentos_data()
{
    QTest::addColumn<QByteArray>("casos");
    QTest::addColumn<QString>("quantos");
    QTest::addColumn<QString>("esperado");

    // Twelve programs: the ten slowest, a time limit reached (a failure) among them, times
    // as CTest writes them (many digits, an exponent).
    QByteArray doze;
    for (int i = 1; i <= 9; ++i)
        doze += caso("tst_" + QByteArray::number(i), QByteArray::number(i) + ".25", "run");
    doze += caso("tst_limite", "300.0213", "fail") + caso("tst_rapido", "1.5e-05", "run")
            + caso("tst_lento", "87.349", "run");
    QTest::newRow("ten of twelve") << doze << QString()
                                   << QStringLiteral("Slowest test programs:\n"
                                                     "   300.0 s  tst_limite  (failed)\n"
                                                     "    87.3 s  tst_lento\n"
                                                     "     9.2 s  tst_9\n"
                                                     "     8.2 s  tst_8\n"
                                                     "     7.2 s  tst_7\n"
                                                     "     6.2 s  tst_6\n"
                                                     "     5.2 s  tst_5\n"
                                                     "     4.2 s  tst_4\n"
                                                     "     3.2 s  tst_3\n"
                                                     "     2.2 s  tst_2\n");
    // A program that prints what looks like a slower program: CTest escapes it.
    QTest::newRow("output that looks like a program")
        << caso("tst_a", "12.5", "run",
                "&lt;testcase name=&quot;tst_falso&quot; classname=&quot;tst_falso&quot; time=&quot;999&quot; "
                "status=&quot;run&quot;&gt;\n<testcase name=\"x\"")
               + caso("tst_b", "40", "notrun") + caso("tst_c", "0.004", "fail")
        << QStringLiteral("2")
        << QStringLiteral("Slowest test programs:\n"
                          "    40.0 s  tst_b  (notrun)\n"
                          "    12.5 s  tst_a\n");
}

void TstTemposTestes::osMaisLentos()
{
    QFETCH(QByteArray, casos);
    QFETCH(QString, quantos);
    QFETCH(QString, esperado);
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString ficheiro = pasta.filePath(QStringLiteral("tempos.xml"));
    QVERIFY(escreverFicheiro(ficheiro, junit(casos)));
    QString saida;
    QCOMPARE(correr(ficheiro, quantos, &saida), 0);
    QCOMPARE(saida, esperado);
}

void TstTemposTestes::semFicheiro()
{
    // A run that wrote no file (CTest did not start) is said so, with a failure status the
    // test command ignores: its own status is the tests'.
    QTemporaryDir pasta;
    QString saida;
    QCOMPARE(correr(pasta.filePath(QStringLiteral("nenhum.xml")), QString(), &saida), 1);
    QVERIFY2(saida.startsWith(QStringLiteral("No test times: ")), qPrintable(saida));
}

QTEST_MAIN(TstTemposTestes)
#include "tst_tempostestes.moc"
