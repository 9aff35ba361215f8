#pragma once

// Small pieces the management console's pages share: the translation of a fixed key,
// the message box with one OK button (through the modal seam), the date field of the
// documents and reports pages, and the one-pixel separator line of the cards.

#include <QMessageBox>
#include <QString>
#include <QVariantMap>

class QDate;
class QDateEdit;
class QFrame;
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

// A line of fixed height 1 styled `estilo`.
QFrame *criarSeparador(const char *estilo, QWidget *pai);

// Fills `pagina` with a frameless, transparent scroll area (named `nomeObjeto`) whose
// content is laid out top-down with margins 20 and `espacamento`; returns that layout.
QVBoxLayout *criarConteudoRolante(QWidget *pagina, const char *nomeObjeto, int espacamento);

} // namespace gestao
