#pragma once

// Small pieces the management console's pages share: the translation of a fixed key,
// the message box with one OK button (through the modal seam), the date field of the
// documents and reports pages, the read-only value row and the one-pixel separator line
// of the cards, and the wait cursor.

#include <QMessageBox>
#include <QString>
#include <QVariantMap>

class QDate;
class QDateEdit;
class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace gestao {

QString t(const char *chave, const QVariantMap &vars = {});

// The small bold grey title of a card, and the grey notice lines of the cards.
extern const char *const estiloTituloSeccao;
extern const char *const estiloAviso;

void mostrarMensagem(
    QWidget *pai, QMessageBox::Icon icone, const QString &titulo, const QString &texto, const char *nomeObjeto);

// A day picker with a calendar pop-up, shown as "dd/MM/yyyy".
QDateEdit *criarCampoData(const QDate &data, const char *nomeObjeto, QWidget *pai);

// A read-only row of a card appended to `destino`: `nome` on the left and, on the right,
// a bold light value "—" of `tamanhoFonte` pixels, word-wrapped. Returns the value label.
QLabel *criarLinhaValor(QVBoxLayout *destino, QLabel *nome, int tamanhoFonte);

// A line of fixed height 1 styled `estilo`.
QFrame *criarSeparador(const char *estilo, QWidget *pai);

// The wait cursor for a scope (a restore, a wipe).
class CursorEspera
{
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace gestao
