#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The on-screen keyboard for free text (names, addresses, reasons): a Portuguese layout
// with digits, "ç", accented vowels, ",", ".", "@", a row of ":", "-", "/" and "_", space
// and a shift key, with an optional length limit (0 or less: none). Any text, the empty
// one too, can be confirmed.
class AlfanumericoKeypadDialog : public QDialog
{
    Q_OBJECT

public:
    AlfanumericoKeypadDialog(const QString &titulo, const QString &textoInicial, QWidget *parent, int maxCaracteres);
    ~AlfanumericoKeypadDialog() override;

    QString textoAtual() const { return texto; }

    // Edits a field's text; on confirmation the field's text is replaced. True when the
    // user confirmed.
    static bool editarCampo(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxCaracteres);
    // The same for a text held elsewhere (a table cell): *texto is replaced on confirmation.
    static bool editarTexto(QString *texto, const QString &titulo, QWidget *parent, int maxCaracteres);

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    static QPushButton *criarTecla(const QString &texto);
    QPushButton *criarTeclaLetra(QChar c);
    bool haEspaco() const;
    void inserirTexto(const QString &s);
    void inserirEspaco();
    void apagarCaracter();
    void alternarMaiusculas();
    void atualizarTeclasMaiusculas();
    void atualizarDisplay();

    QString texto;
    int maxCaracteres = 0;
    bool maiusculas = false;
    QLabel *display = nullptr;
    QPushButton *teclaShift = nullptr;
    QList<QPushButton *> teclasLetra;
};
