#pragma once

// Does every text fit its widget? For the screens' fit tests in every language.

#include <QList>
#include <QStringList>

class QWidget;

// The widgets of `raiz` and of the panels that its visible scaling views show (those
// panels are windows of their own, outside `raiz`'s widget tree).
QList<QWidget *> widgetsVistos(QWidget *raiz);

// Every visible label, button and check box under `raiz` whose one-line text is wider or
// taller than the room its widget gives it, runs into a button's edge, or is cut by the
// edge of a parent; one line per such widget, empty when everything fits. A checked
// button is measured in the bold that its own style sheet gives its checked state. Column
// headers narrower than their title needs count too.
QStringList textosCortados(QWidget *raiz);

// The scroll areas under `raiz` that show a horizontal scroll bar: contents cut at a side.
QStringList rolagensLaterais(QWidget *raiz);

// The window `janela` when it leaves its screen's free area; empty when it lies inside.
QStringList foraDoEcra(QWidget *janela);
