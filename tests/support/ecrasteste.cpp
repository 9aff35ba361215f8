#include "support/ecrasteste.h"

#include "app/arranque.h"
#include "support/bdteste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QThreadPool>
#include <QWidget>
#include <QWindow>

const QList<QSize> &tamanhosEcra()
{
    static const QList<QSize> tamanhos = {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)};
    return tamanhos;
}

QString nomeTamanho(const QSize &tamanho)
{
    return QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height());
}

void prepararEcrasTeste()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    // The offscreen platform reads its screens from a configuration file named in the
    // platform's argument; without frame margins a full-screen window is exactly its screen.
    QJsonArray ecras;
    int x = 0;
    for (const QSize &tamanho : tamanhosEcra()) {
        ecras.append(QJsonObject{{QStringLiteral("name"), nomeTamanho(tamanho)},
                                 {QStringLiteral("x"), x},
                                 {QStringLiteral("y"), 0},
                                 {QStringLiteral("width"), tamanho.width()},
                                 {QStringLiteral("height"), tamanho.height()},
                                 {QStringLiteral("logicalDpi"), 96},
                                 {QStringLiteral("dpr"), 1}});
        x += tamanho.width();
    }
    const QJsonObject configuracao{{QStringLiteral("windowFrameMargins"), false},
                                   {QStringLiteral("screens"), ecras}};
    const QString caminho = QDir::tempPath() + QStringLiteral("/pos-ecras-teste-%1.json")
                                                   .arg(QString::number(quint64(QCoreApplication::applicationPid())));
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    ficheiro.write(QJsonDocument(configuracao).toJson());
    ficheiro.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(caminho));
    // The platform reads the file while the application object is built; the file is not
    // needed once the test program ends.
    static const struct Apagar {
        QString caminho;
        ~Apagar() { QFile::remove(caminho); }
    } apagar{caminho};
}

QScreen *ecraDeTamanho(const QSize &tamanho)
{
    const auto ecras = QGuiApplication::screens();
    for (QScreen *ecra : ecras) {
        if (ecra->geometry().size() == tamanho)
            return ecra;
    }
    return nullptr;
}

bool mostrarNoEcra(QWidget *janela, const QSize &tamanho)
{
    QScreen *ecra = ecraDeTamanho(tamanho);
    if (!ecra)
        return false;
    janela->setScreen(ecra);
    janela->setGeometry(ecra->geometry());
    mostrarEcraInteiro(janela);
    return true;
}

const QStringList &linguasEcra()
{
    static const QStringList linguas = {QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("nl")};
    return linguas;
}

void esconderJanelas(QWidget *mantida)
{
    // A panel shown through a scaling view is a top-level widget too, embedded in the
    // view's scene: hiding it would blank that part of the kept window.
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas) {
        if (w != mantida && !w->graphicsProxyWidget())
            w->hide();
    }
}

namespace {

// Screenshots are written on threads of their own: encoding a PNG of a whole screen costs
// more than looking at it, and the test goes on meanwhile. At most a few images wait at
// once, so a test that takes many does not pile full-screen images up in memory.
struct Capturas {
    QThreadPool fila;
    QSemaphore lugares{8};
    QAtomicInt falhadas;
};

Capturas &capturas()
{
    static Capturas c;
    return c;
}

} // namespace

void guardarAjuste(QWidget *w, const QString &nome)
{
    const QImage imagem = w->grab().toImage();
    QVERIFY(!imagem.isNull());
    const QString caminho = pastaArtefactos() + QStringLiteral("/ajuste_") + nome + QStringLiteral(".png");
    Capturas &c = capturas();
    c.lugares.acquire();
    c.fila.start([imagem, caminho, &c] {
        if (!imagem.save(caminho)) {
            qWarning().noquote() << "screenshot not written:" << caminho;
            c.falhadas.ref();
        }
        c.lugares.release();
    });
}

bool esperarAjustes()
{
    capturas().fila.waitForDone();
    return capturas().falhadas.loadRelaxed() == 0;
}

EsperaAjustes::~EsperaAjustes()
{
    esperarAjustes();
}

QPushButton *botaoDaMesa(QWidget *janela, int mesaId)
{
    for (QPushButton *b : janela->findChildren<QPushButton *>(QStringLiteral("botaoMesa")))
        if (b->property("mesa_id").toInt() == mesaId)
            return b;
    return nullptr;
}
