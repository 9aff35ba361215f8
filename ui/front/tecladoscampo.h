#pragma once

#include <QString>

class QLineEdit;
class QTableWidget;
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
// The editable cells of one column of a table: a press on such a cell opens the
// alphanumeric keyboard on the cell's text and writes the confirmed text into the cell;
// neither the press nor a double click reaches the table (a cell editor opened by it
// would write its old text back over the keyboard's). Keyboard editing is not diverted.
void instalarTecladoAlfaColuna(QTableWidget *tabela, int coluna, const QString &titulo, QWidget *parent,
                               int maxCaracteres);
