#pragma once

// The amount keypad of the cash steps: the opening float, the counted cash at closing,
// a withdrawal with or without a written reason. Touch keys and a hardware keyboard.

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QLineEdit;

struct AcoesTeclado;

// An amount as the cash screens show it: the currency symbol, two decimals with ",",
// no digit grouping, a minus sign after the symbol (€-5,00).
QString formatarValorCaixa(double valor);

class CaixaValorDialog : public QDialog
{
    Q_OBJECT

public:
    // comMotivo: show a reason field and refuse to close without a reason.
    // permitirZero: an amount of zero may be confirmed.
    CaixaValorDialog(const QString &titulo, const QString &subtitulo, bool comMotivo,
                     QWidget *parent = nullptr, bool permitirZero = false);
    ~CaixaValorDialog() override;

    // The keyed amount: the integer part plus the decimals padded to two digits.
    double valor() const;
    // The reason without surrounding blanks; empty when there is no reason field.
    QString motivo() const;

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void adicionarDigito(int digito);
    void duploZero();
    void entrarDecimais();
    void apagar();
    void limpar();
    void atualizarDisplay();
    // What the on-screen keys and their hardware equivalents do.
    AcoesTeclado acoesTeclas();

    qint64 inteiro = 0;
    QString decimais;
    bool modoDecimal = false;
    bool comMotivo = false;
    bool permitirZero = false;
    QLabel *display = nullptr;
    QLineEdit *campoMotivo = nullptr;
};
