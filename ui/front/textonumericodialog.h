#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// The on-screen keypad for digit strings (PINs, tax numbers): keeps the digits as text,
// leading zeros included, up to a length limit. Any text, the empty one too, can be
// confirmed; rules on the content belong to the form that owns the field.
class TextoNumericoDialog : public QDialog
{
    Q_OBJECT

public:
    TextoNumericoDialog(const QString &titulo, const QString &textoInicial, QWidget *parent, int maxDigitos,
                        bool mascarar = false);
    ~TextoNumericoDialog() override;

    QString textoAtual() const { return texto; }

    // Edits a field's digits; a field that hides its text gets a masked display. On
    // confirmation the field's text is replaced. True when the user confirmed.
    static bool editarCampo(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxDigitos);

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void premirDigito(int d);
    void apagarDigito();
    void limpar();
    void atualizarDisplay();

    QString texto;
    int maxDigitos = 0;
    QLabel *display = nullptr;
    bool mascarar = false;
};
