#pragma once

// The screen sizes every screen of the program must fit whole: 1024x768 (the common
// 15-inch restaurant touch screen), 1366x768 and 1920x1080. An offscreen test run gets one
// screen of each size, side by side, so a window shown full screen on one of them, and the
// dialogs it opens, meet exactly that room.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

class QPushButton;
class QScreen;
class QWidget;

const QList<QSize> &tamanhosEcra();

// "1024x768".
QString nomeTamanho(const QSize &tamanho);

// Before the application object: an offscreen run (QT_QPA_PLATFORM "offscreen") is given
// the three screens. Any other platform keeps its own screens.
void prepararEcrasTeste();

// The screen of exactly that size, or null.
QScreen *ecraDeTamanho(const QSize &tamanho);

// Shows a top-level window full screen on the screen of that size, as start-up shows the
// main window; false when there is no such screen.
bool mostrarNoEcra(QWidget *janela, const QSize &tamanho);

// The tables page's button of the table with that id, or null.
QPushButton *botaoDaMesa(QWidget *janela, int mesaId);

// The three languages of the screens, "pt", "en" and "nl".
const QStringList &linguasEcra();

// Hides every top-level window but `mantida` (a window kept for the next case, or none),
// as a screen test's cleanup does.
void esconderJanelas(QWidget *mantida = nullptr);

// Saves a screenshot of `w` as "ajuste_<nome>.png" in the artefacts folder. The file is
// written in the background: esperarAjustes waits for every one.
void guardarAjuste(QWidget *w, const QString &nome);

// Waits until every screenshot of guardarAjuste is written; false when one could not be
// (its path was warned about). A test program calls it in cleanupTestCase.
bool esperarAjustes();

// Waits for the screenshots when it goes, before the application object does.
struct EsperaAjustes {
    ~EsperaAjustes();
};

// A test program whose screens are those of prepararEcrasTeste.
#define POS_TEST_MAIN_ECRAS(TestObject)                                                                               \
    QTEST_MAIN_WRAPPER(TestObject, prepararEcrasTeste(); QTEST_MAIN_SETUP() EsperaAjustes esperaAjustes;)
