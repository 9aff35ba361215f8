#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
struct AcoesTeclado;

// The on-screen keypad for amounts and quantities: an integer part and typed decimal
// digits, shown with "," and optionally the currency symbol. Refuses to confirm a
// value of zero or less.
class NumericKeypadDialog : public QDialog
{
    Q_OBJECT

public:
    NumericKeypadDialog(const QString &titulo, double valorInicial, QWidget *parent = nullptr,
                        bool mostrarMoeda = true, int casasDecimais = 2);
    ~NumericKeypadDialog() override;

    double valor() const;

    // Edits the money amount of a field (currency shown, 2 decimals); on confirmation
    // writes it back with 2 decimals and ",". True when the user confirmed.
    static bool editarCampo(QLineEdit *campo, const QString &titulo, QWidget *parent, bool comecarVazio = false);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void premirDigito(int d);
    void premirDuploZero();
    void premirVirgula();
    void apagarDigito();
    void limpar();
    void atualizarDisplay();
    // What the on-screen keys and their hardware equivalents do.
    AcoesTeclado acoesTeclas();

    qint64 parteInteira = 0;
    QString decimais;
    bool modoDecimal = false;
    bool mostrarMoeda = true;
    int casasDecimais = 2;
    QLabel *display = nullptr;
    bool substituir = false;
};
