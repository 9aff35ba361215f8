// The one palette: the screens take every colour from the theme (ui/tema.h) and write no
// colour of their own, and every colour the theme declares is one that Qt can read.
#include "support/ficheiroteste.h"

#include <QColor>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

class TstTema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coresSoNoTema();
    void coresDoTemaValidas();
};

// A colour written outside the theme is a screen colour that a change of theme would miss,
// in whichever form it comes: "#rrggbb", a QColor of numbers, rgb()/rgba() in a sheet, one
// of Qt's named colours, or a short "#rgb" or a colour's name in a sheet. The receipt, the
// cash receipt and the QR code are paper documents with inks of their own; so is the
// printable report, whose HTML carries its inks in style attributes.
void TstTema::coresSoNoTema()
{
    const QString raiz = qEnvironmentVariable("POS_SOURCE_DIR");
    if (raiz.isEmpty())
        QSKIP("POS_SOURCE_DIR is not set");

    static const QRegularExpression cor(
        QStringLiteral("#[0-9a-fA-F]{6}\\b|\\bQColor\\s*\\(\\s*(?:0x)?[0-9]|\\brgba?\\s*\\("
                       "|\\bQt::(?:white|black|red|green|blue|cyan|magenta|yellow|gray|dark\\w+|light\\w+)\\b"));
    static const QRegularExpression corDeFolha(
        QStringLiteral("#[0-9a-fA-F]{3}\\b|(?:color|background|border)[\\w-]*\\s*:[^;\"]*"
                       "\\b(?:white|black|red|green|blue|gray|grey|yellow|orange)\\b"));
    static const QRegularExpression atributoHtml(QStringLiteral("style=\\\\?[\"']"));
    const QStringList foraDoTema{QStringLiteral("ui/tema.h"), QStringLiteral("ui/tema.cpp"),
                                 QStringLiteral("printing/recibohtml.cpp"), QStringLiteral("cash/recibocaixa.cpp"),
                                 QStringLiteral("printing/qrcodigo.cpp")};
    const QStringList pastas{QStringLiteral("app"), QStringLiteral("db"), QStringLiteral("ui"), QStringLiteral("cash"),
                             QStringLiteral("sales"), QStringLiteral("printing"), QStringLiteral("sync")};
    QStringList achadas;
    int ficheiros = 0;
    for (const QString &pasta : pastas) {
        QDirIterator it(raiz + QLatin1Char('/') + pasta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relativo = QDir(raiz).relativeFilePath(it.next());
            if (foraDoTema.contains(relativo))
                continue;
            ++ficheiros;
            const QStringList linhas = QString::fromUtf8(lerFicheiro(it.filePath())).split(QLatin1Char('\n'));
            for (int i = 0; i < linhas.size(); ++i) {
                const QString &linha = linhas.at(i);
                if (cor.match(linha).hasMatch()
                    || (corDeFolha.match(linha).hasMatch() && !atributoHtml.match(linha).hasMatch()))
                    achadas << QStringLiteral("%1:%2: %3").arg(relativo).arg(i + 1).arg(linha.trimmed());
            }
        }
    }
    QVERIFY2(ficheiros > 100, qPrintable(QStringLiteral("only %1 source files found").arg(ficheiros)));
    // The test's message is cut short: every place goes to the log.
    for (const QString &a : std::as_const(achadas))
        qWarning().noquote() << a;
    QVERIFY2(achadas.isEmpty(), qPrintable(QStringLiteral("%1 colours outside the theme").arg(achadas.size())));
}

// A mistyped colour in a style sheet is dropped without a word: each text colour of the
// theme must parse, and so must each colour of numbers.
void TstTema::coresDoTemaValidas()
{
    const QString raiz = qEnvironmentVariable("POS_SOURCE_DIR");
    if (raiz.isEmpty())
        QSKIP("POS_SOURCE_DIR is not set");
    const QString tema = QString::fromUtf8(lerFicheiro(raiz + QStringLiteral("/ui/tema.h")));
    QVERIFY(!tema.isEmpty());

    static const QRegularExpression texto(QStringLiteral("QLatin1String(?: \\w+)?\\(\"([^\"]*)\"\\)"));
    static const QRegularExpression rgba(QStringLiteral("^rgba\\((\\d+),(\\d+),(\\d+),(\\d+)\\)$"));
    QStringList invalidas;
    int cores = 0;
    for (auto m = texto.globalMatch(tema); m.hasNext(); ++cores) {
        const QString valor = m.next().captured(1);
        const QRegularExpressionMatch r = rgba.match(valor);
        bool valida = QColor::isValidColorName(valor);
        if (r.hasMatch()) {
            valida = true;
            for (int i = 1; i <= 4; ++i)
                valida = valida && r.captured(i).toInt() <= 255;
        }
        if (!valida)
            invalidas << valor;
    }
    static const QRegularExpression numeros(
        QStringLiteral("QColor \\w+\\((\\d+), (\\d+), (\\d+)(?:, (\\d+))?\\);"));
    for (auto m = numeros.globalMatch(tema); m.hasNext(); ++cores) {
        const QRegularExpressionMatch n = m.next();
        for (int i = 1; i <= 4; ++i) {
            if (!n.captured(i).isEmpty() && n.captured(i).toInt() > 255)
                invalidas << n.captured(0);
        }
    }
    QVERIFY2(cores > 50, qPrintable(QStringLiteral("only %1 colours found in the theme").arg(cores)));
    QVERIFY2(invalidas.isEmpty(), qPrintable(QStringLiteral("colours Qt cannot read: ") + invalidas.join(", ")));
}

QTEST_GUILESS_MAIN(TstTema)
#include "tst_tema.moc"
