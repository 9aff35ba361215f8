#pragma once

// Small pieces the management console's pages share: the translation of a fixed key,
// the message box with one OK button (through the modal seam), the date field of the
// documents and reports pages, the read-only value row and the one-pixel separator line
// of the cards, and the wait cursor.

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QVariantMap>

class QComboBox;
class QDialog;
class QFormLayout;
class QDate;
class QDateEdit;
class QFrame;
class QLabel;
class QVBoxLayout;
class QTableWidget;
class QTableWidgetItem;
class QVariant;
class QVBoxLayout;
class QWidget;

namespace gestao {

QString t(const char *chave, const QVariantMap &vars = {});

// The small bold grey title of a card, and the grey notice lines of the cards.
extern const char *const estiloTituloSeccao;
extern const char *const estiloAviso;

// A day picker with a calendar pop-up, shown as "dd/MM/yyyy".
QDateEdit *criarCampoData(const QDate &data, const char *nomeObjeto, QWidget *pai);

// A read-only row of a card appended to `destino`: `nome` on the left and, on the right,
// a bold light value "—" of `tamanhoFonte` pixels, word-wrapped. Returns the value label.
QLabel *criarLinhaValor(QVBoxLayout *destino, QLabel *nome, int tamanhoFonte);

// A line of fixed height 1 styled `estilo`.
QFrame *criarSeparador(const char *estilo, QWidget *pai);

// Fills `pagina` with a frameless, transparent scroll area (named `nomeObjeto`) whose
// content is laid out top-down with margins 20 and `espacamento`; returns that layout.
QVBoxLayout *criarConteudoRolante(QWidget *pagina, const char *nomeObjeto, int espacamento);

// The wait cursor for a scope (a restore, a wipe).
class CursorEspera
{
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

// The frame of the management screens' editor dialogs: a scrolling form above Save and
// Cancel, in the screen's own dialog and button styles. Returns the form for the rows.
QFormLayout *montarDialogoEditor(QDialog &dialogo, const char *nome, const QString &titulo, int larguraMinima,
    const QString &estiloDialogo, const QString &estiloBotoes);

// Cells of the management lists: the first cell carries the row's id, some cells are
// centred both ways, and the state column reads active or inactive.
QTableWidgetItem *celulaComId(const QString &texto, int id);
QTableWidgetItem *celulaCentrada(const QString &texto);
QString textoEstado(bool ativo);
// The id kept in a row's first cell (0 without one) and the name shown there.
int idDaLinha(const QTableWidget *tabela, int linha);
QString nomeDaLinha(const QTableWidget *tabela, int linha);

// The record of a list with that id, copied into *registo; false when the list has none
// (it vanished since the list on screen was read).
template <class Registo> bool registoPorId(const QList<Registo> &lista, int id, Registo *registo)
{
    for (const Registo &r : lista) {
        if (r.id == id) {
            *registo = r;
            return true;
        }
    }
    return false;
}

// The place after the last one of a list: a new record goes to the end of its list.
template <class Registo> int proximaOrdem(const QList<Registo> &lista)
{
    int maior = 0;
    for (const Registo &r : lista)
        maior = qMax(maior, r.ordem);
    return maior + 1;
}

// Makes current the first entry whose value is `valor`, else the first entry.
void selecionarPorValor(QComboBox *combo, const QVariant &valor);

// The printer test page, 32 columns at most so it fits the narrowest ticket printer: a
// framed title, `identificacao` (what is being tested), the destination and a closing
// note, without a line feed after the last line.
QString paginaTeste(const QString &identificacao, const QString &destino);

} // namespace gestao
