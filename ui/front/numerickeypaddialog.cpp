/*
 * Keeps an amount as it is typed, the integer part as a number and the decimals as text, and turns
 * it into a double only when asked. Screen keys and hardware keys both go through the functions
 * from acoesTeclas to the same private methods, which change that state and redraw the display. A
 * starting value is split into the same two parts and flagged by `substituir`, so that the first
 * digit replaces it while the separator or the erase key goes on editing it. Confirming passes
 * through accept, which lets only a value above zero close the dialog.
 */
#include "ui/front/numerickeypaddialog.h"

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/molduratecladopainel.h"
#include "ui/front/tecladoscampo.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

// Zero or negative `casas` gives 1. The result fits a qint64 up to 18 places.
qint64 potenciaDez(int casas)
{
    qint64 f = 1;
    for (int i = 0; i < casas; ++i)
        f *= 10;
    return f;
}

// The value in units of 10^-casas, rounded as the decimal number it stands for, with
// halves away from zero (2.675 with 2 places gives 268 although 2.675 is not exact in
// binary). -1 when the value cannot be held.
qint64 emUnidades(double valor, int casas)
{
    const double f = double(potenciaDez(casas));
    // The bound lies below the qint64 maximum of about 9.22e18, so the conversion below cannot
    // overflow.
    if (!std::isfinite(valor) || std::fabs(valor) * f >= 9.0e18)
        return -1;
    char texto[64];
    // Fifteen significant digits bring back the decimal as written: 2.675, stored slightly below
    // that, prints as "2.675". The sign is dropped.
    std::snprintf(texto, sizeof texto, "%.15g", std::fabs(valor));
    // %g switches to exponent form below 0.0001 and from 1e15 up, which the digit loops cannot
    // read.
    if (std::strchr(texto, 'e'))
        return std::llround(std::fabs(valor) * f);
    qint64 unidades = 0;
    const char *p = texto;
    for (; *p && *p != '.'; ++p)
        unidades = unidades * 10 + (*p - '0');
    if (*p == '.')
        ++p;
    // Missing digits count as 0, so 2.5 with 2 places goes 2, 25, 250. For 2.675 the loop stops at
    // 267 and leaves the 5, which the next test rounds up to 268.
    for (int i = 0; i < casas; ++i) {
        const int digito = (*p) ? (*p++ - '0') : 0;
        unidades = unidades * 10 + digito;
    }
    if (*p && *p >= '5')
        ++unidades;
    return unidades;
}

} // namespace

NumericKeypadDialog::NumericKeypadDialog(const QString &titulo, double valorInicial, QWidget *parent,
                                         bool mostrarMoeda, int casasDecimais)
    : QDialog(parent)
    , mostrarMoeda(mostrarMoeda)
    , casasDecimais(casasDecimais)
{
    if (valorInicial > 0) {
        const int casas = std::max(casasDecimais, 0);
        const qint64 f = potenciaDez(casas);
        const qint64 total = emUnidades(valorInicial, casas);
        // A value too large for the keypad (or not a number) starts from 0, as a text that
        // does not read as a number would.
        if (total >= 0) {
            // 12.05 with 2 places arrives as 1205 and splits into 12 and a remainder of 5. Padding
            // on the left makes that "05"; a bare "5" would read as 12,50.
            parteInteira = total / f;
            const qint64 resto = total % f;
            if (resto > 0) {
                modoDecimal = true;
                decimais = QString::number(resto).rightJustified(casas, QLatin1Char('0'));
            }
            substituir = true;
        }
    }

    const PainelTeclado p = iniciarPainelTeclado(this, titulo);
    display = adicionarDisplayTeclado(p, QStringLiteral("displayTeclado"), 30);
    p.linhas->addLayout(criarGrelhaValor(this, QStringLiteral("teclaVirgula"), acoesTeclas()));
    adicionarAcoesTeclado(this, p.linhas);

    // Size the display for the widest number it is expected to show.
    QString largura = AppFiscal::moeda() + QStringLiteral("9999999");
    if (casasDecimais > 0)
        largura += QLatin1Char(',') + QString(casasDecimais, QLatin1Char('0'));
    display->setText(largura);

    // The size is taken while the sample text is in the display, so the real value goes in only
    // afterwards.
    montarPainelTeclado(this, p.layoutDialogo, p.painel);
    atualizarDisplay();
}

NumericKeypadDialog::~NumericKeypadDialog() = default;

// The functions hold `this`, so they are valid only while the dialog lives. The constructor gives
// one set to the screen keys, and each hardware key press builds another.
AcoesTeclado NumericKeypadDialog::acoesTeclas()
{
    AcoesTeclado acoes;
    acoes.digito = [this](int d) { premirDigito(d); };
    acoes.apagar = [this] { apagarDigito(); };
    acoes.limpar = [this] { limpar(); };
    acoes.virgula = [this] { premirVirgula(); };
    acoes.duploZero = [this] { premirDuploZero(); };
    acoes.limparComC = true;
    return acoes;
}

void NumericKeypadDialog::premirDigito(int d)
{
    if (substituir) {
        // limpar also ends decimal mode, so the digit falls through to the integer part below.
        limpar(); // the first number key after an initial value starts from 0
    } else if (modoDecimal) {
        // Once the decimals are full, further digits are ignored rather than shifting the earlier
        // ones.
        if (decimais.size() < casasDecimais)
            decimais += QString::number(d);
        atualizarDisplay();
        return;
    }
    // 9999998 can still grow, to 99999989 at most; from 9999999 on the digit is dropped and the
    // value stays.
    if (parteInteira <= 9999998)
        parteInteira = parteInteira * 10 + d;
    atualizarDisplay();
}

// In the decimals it fills up the places left, so "5" becomes "50". In the integer part it
// multiplies by 100, or does nothing from 99999 up.
void NumericKeypadDialog::premirDuploZero()
{
    if (substituir) {
        limpar();
    } else if (modoDecimal) {
        while (decimais.size() < casasDecimais)
            decimais += QLatin1Char('0');
        atualizarDisplay();
        return;
    }
    if (parteInteira <= 99998)
        parteInteira *= 100;
    atualizarDisplay();
}

// Keeps a starting value, unlike a digit: 12 followed by "," and 5 gives 12,50.
void NumericKeypadDialog::premirVirgula()
{
    substituir = false;
    modoDecimal = true;
    atualizarDisplay();
}

// Leaving decimal mode takes a press of its own. From 12,5 the presses remove the 5, then the
// separator, then the 2; the second changes nothing on the display, which pads with zeros anyway.
void NumericKeypadDialog::apagarDigito()
{
    substituir = false;
    if (modoDecimal) {
        if (!decimais.isEmpty())
            decimais.chop(1);
        else
            modoDecimal = false;
    } else {
        parteInteira /= 10;
    }
    atualizarDisplay();
}

void NumericKeypadDialog::limpar()
{
    substituir = false;
    parteInteira = 0;
    decimais.clear();
    modoDecimal = false;
    atualizarDisplay();
}

void NumericKeypadDialog::atualizarDisplay()
{
    if (!display)
        return;
    QString texto = QString::number(parteInteira);
    if (casasDecimais > 0)
        texto += QLatin1Char(',') + decimais.leftJustified(casasDecimais, QLatin1Char('0'));
    if (mostrarMoeda)
        texto.prepend(AppFiscal::moeda());
    display->setText(texto);
}

double NumericKeypadDialog::valor() const
{
    if (casasDecimais <= 0)
        return double(parteInteira);
    bool ok = false;
    // Padding gives each typed digit its place: "5" becomes "50", and 50 / 100 is 0.5 instead of
    // 0.05.
    const int fracao = decimais.leftJustified(casasDecimais, QLatin1Char('0')).toInt(&ok);
    const double parte = ok ? fracao / double(potenciaDez(casasDecimais)) : 0.0;
    return double(parteInteira) + parte;
}

void NumericKeypadDialog::accept()
{
    // The refused entry is left as typed, so the user returns to it after the warning.
    if (valor() <= 0) {
        QMessageBox aviso(QMessageBox::Warning, t("caixa.valor_titulo"), t("caixa.valor_msg"), QMessageBox::Ok, this);
        textoSimples(&aviso);
        executarModal(&aviso);
        return;
    }
    QDialog::accept();
}

void NumericKeypadDialog::keyPressEvent(QKeyEvent *evento)
{
    if (!tratarTeclaDigitos(this, evento, acoesTeclas()))
        QDialog::keyPressEvent(evento);
}

bool NumericKeypadDialog::editarCampo(QLineEdit *campo, const QString &titulo, QWidget *parent, bool comecarVazio)
{
    if (!campo)
        return false;
    // Starting empty passes 0, which the constructor treats as no starting value. The field is
    // written only after confirmation, so cancelling leaves its text alone.
    NumericKeypadDialog teclado(titulo, comecarVazio ? 0 : lerQuantia(campo), parent, true, 2);
    if (executarModal(&teclado) != QDialog::Accepted)
        return false;
    campo->setText(textoQuantia(teclado.valor()));
    return true;
}
