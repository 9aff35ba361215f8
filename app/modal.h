#pragma once

#include <QMessageBox>

#include <functional>

class QDialog;
class QString;
class QWidget;

// Every modal dialog of the program (message boxes, keypads, editors, the print dialog)
// runs through executarModal. In normal use it is QDialog::exec(); a test installs a
// responder that looks at the dialog (its class, object name, texts), fills it in if it
// wants and returns the result instead of blocking.
using RespostaModal = std::function<int(QDialog *)>;

int executarModal(QDialog *dialogo);

// Installs the responder (an empty function restores exec()). Returns the previous one.
RespostaModal definirRespostaModal(RespostaModal resposta);

// A file dialog for one existing file to open (title, starting folder, name filter), run
// through executarModal. The chosen file's path, or an empty text when nothing was chosen.
QString escolherFicheiroAbrir(QWidget *parent, const QString &titulo, const QString &pasta, const QString &filtro);

// Makes a box show its text as plain text: a server's error, a store's name from a file or
// a path is shown as it is, never as markup (a heading, a link whose shown address is not
// where it leads). Every message and question box of the program goes through it.
void textoSimples(QMessageBox *caixa);

// A message box with one OK button, plain text (textoSimples), run through executarModal; `nomeObjeto`, when given,
// names it for the tests' responders.
void mostrarMensagem(QWidget *parent, QMessageBox::Icon icone, const QString &titulo, const QString &texto,
                     const char *nomeObjeto = nullptr);
