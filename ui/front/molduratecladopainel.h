#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The frame the three on-screen keypads share: one key look, and the fixed-size panel
// shown through a scaling view that fills the dialog.

// A keypad key: never takes the keyboard focus, so hardware keys keep reaching the
// dialog's own key handling.
QPushButton *criarTeclaPainel(const QString &texto, int tamanhoLetraPx, int alturaMinima, int larguraMinima = 0);

// The cancel and confirm buttons of the action row.
QPushButton *criarBotaoCancelarPainel(const QString &texto, int tamanhoLetraPx);
QPushButton *criarBotaoConfirmarPainel(const QString &texto, int tamanhoLetraPx);

// Lays the panel out at its preferred size, fixes the dialog to exactly that size and
// shows the panel in a scene (a child of the dialog) through a proportion-keeping
// scaling view added to `layoutDialogo`.
void montarPainelTeclado(QDialog *dialogo, QVBoxLayout *layoutDialogo, QWidget *painel);
