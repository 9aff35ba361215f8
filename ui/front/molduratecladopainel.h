#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QDialog;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QObject;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The frame the on-screen keypads share: the dialog and its panel, one key look, the
// digit keys, the action row, the hardware keys of the digit keypads, and the
// fixed-size panel shown through a scaling view that fills the dialog.

// A keypad key: never takes the keyboard focus, so hardware keys keep reaching the
// dialog's own key handling.
QPushButton *criarTeclaPainel(const QString &texto, int tamanhoLetraPx, int alturaMinima, int larguraMinima = 0);

// An erase key repeats while it is held, as a keyboard's Backspace does: a long text is
// cleared without a tap per character.
void repetirAoSegurar(QPushButton *tecla);

// The cancel and confirm buttons of the action row.
QPushButton *criarBotaoCancelarPainel(const QString &texto, int tamanhoLetraPx);
QPushButton *criarBotaoConfirmarPainel(const QString &texto, int tamanhoLetraPx);

// The parts of a keypad under construction.
struct PainelTeclado
{
    QVBoxLayout *layoutDialogo = nullptr; // the dialog's own layout; it will hold only the scaling view
    QWidget *painel = nullptr;            // parentless until montarPainelTeclado hands it to the scene
    QVBoxLayout *linhas = nullptr;        // the panel's rows, top to bottom
};

struct MedidasPainelTeclado
{
    int larguraMinima = 320; // of the dialog
    int margem = 18;         // of the panel, on every side
    int espacamento = 10;    // between the panel's rows
    int letraTitulo = 18;    // px, of the title label
};

// Sets the dialog up as a keypad (window title, modal, minimum width, a vertical layout
// without margins) and creates the transparent, parentless panel with the bold title
// label as its first row.
PainelTeclado iniciarPainelTeclado(QDialog *dialogo, const QString &titulo, const MedidasPainelTeclado &medidas = {},
                                   const QString &nomePainel = QStringLiteral("painelTeclado"),
                                   const QString &nomeTitulo = QStringLiteral("tituloTeclado"));

// Adds the display row: bold white text of `tamanhoLetraPx` on a dark, bordered field.
QLabel *adicionarDisplayTeclado(const PainelTeclado &painel, const QString &nome, int tamanhoLetraPx,
                                Qt::Alignment alinhamento = Qt::AlignRight | Qt::AlignVCenter);

// A key of the digit keypads (20 px text, at least 52 px high), named "tecla" + its text.
QPushButton *criarTeclaDigitos(const QString &texto);

// What the keys of a digit keypad do.
struct AcoesTeclado
{
    std::function<void(int)> digito;
    std::function<void()> apagar;    // the erase key, Backspace
    std::function<void()> limpar;    // Delete; holding "." on the amount keypads
    std::function<void()> virgula;   // a tap of ".", the keys "," and "." (amount keypads only)
    std::function<void()> duploZero; // "00" (amount keypads only)
    bool limparComC = false;         // the hardware C key clears too
};

// A grid (spacing 6) holding "1" to "9" in three rows of three and "0" in the middle of
// the fourth row, named "tecla0" to "tecla9"; a click passes the digit to `digito`.
QGridLayout *criarGrelhaDigitos(QObject *contexto, const std::function<void(int)> &digito);

// The key grid of the amount keypads: the digits, "." (named `nomeTeclaPonto`) left of
// "0" and "00" ("teclaDuploZero") right of it, and the erase key ("teclaApagar") across
// the last row. "." answers press and release rather than click: released within 450 ms
// it is a tap (`virgula`); held that long it clears the entry at that moment (`limpar`)
// and its release does nothing more.
QGridLayout *criarGrelhaValor(QObject *contexto, const QString &nomeTeclaPonto, const AcoesTeclado &acoes);

// The action row of the digit keypads: cancel (stretch 0) rejects, confirm (stretch 1)
// goes through the dialog's own accept; both at least 46 px high.
void adicionarAcoesTeclado(QDialog *dialogo, QVBoxLayout *linhas);

// The hardware keys of the digit keypads, each marked accepted: "0" to "9", Backspace,
// Delete, Escape (reject), Return and Enter (the dialog's own accept); with `virgula` set
// also "," and ".", and C with `limparComC`. False, the event untouched, for any other key.
bool tratarTeclaDigitos(QDialog *dialogo, QKeyEvent *evento, const AcoesTeclado &acoes);

// Lays the panel out at its preferred size, fixes the dialog to exactly that size and
// shows the panel in a scene (a child of the dialog) through a proportion-keeping
// scaling view added to `layoutDialogo`.
void montarPainelTeclado(QDialog *dialogo, QVBoxLayout *layoutDialogo, QWidget *painel);
