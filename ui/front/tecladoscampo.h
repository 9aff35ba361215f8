#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Touch-screen fields: a mouse press on the field opens the matching on-screen keypad
// (titled `titulo`, as a child of `parent`) on the field's text and writes the confirmed
// result back with setText. The press itself never reaches the field; keyboard typing is
// not diverted. The filter is a child of the field and dies with it. A null field is
// ignored.

// Money amounts: the numeric keypad with the currency and 2 decimals.
void instalarTecladoNumerico(QLineEdit *campo, const QString &titulo, QWidget *parent);
// The text of such a field as the numeric keypad writes it (2 decimals with ","), and its
// amount read back (a "," taken as "."; a text that is no number counts as 0).
QString textoQuantia(double valor);
double lerQuantia(const QLineEdit *campo);
// Digit strings (PINs, tax numbers) of at most maxDigitos digits.
void instalarTecladoTexto(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxDigitos);
// Free text of at most maxCaracteres characters (0 or less: no limit).
void instalarTecladoAlfa(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxCaracteres);
// The same for a field that lives as long as its screen: the keypad is titled with the
// text of `chave` in the language current when it opens.
void instalarTecladoAlfaPorChave(QLineEdit *campo, const QString &chave, QWidget *parent, int maxCaracteres);
