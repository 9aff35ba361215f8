#include "ui/front/numerickeypaddialog.h"

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/molduratecladopainel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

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
    if (!std::isfinite(valor) || std::fabs(valor) * f >= 9.0e18)
        return -1;
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.15g", std::fabs(valor));
    if (std::strchr(texto, 'e'))
        return std::llround(std::fabs(valor) * f);
    qint64 unidades = 0;
    const char *p = texto;
    for (; *p && *p != '.'; ++p)
        unidades = unidades * 10 + (*p - '0');
    if (*p == '.')
        ++p;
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
            parteInteira = total / f;
            const qint64 resto = total % f;
            if (resto > 0) {
                modoDecimal = true;
                decimais = QString::number(resto).rightJustified(casas, QLatin1Char('0'));
            }
            substituir = true;
        }
    }

    setWindowTitle(titulo);
    setModal(true);
    setMinimumWidth(320);
    auto *layoutDialogo = new QVBoxLayout(this);
    layoutDialogo->setContentsMargins(0, 0, 0, 0);

    auto *painel = new QWidget;
    painel->setObjectName(QStringLiteral("painelTeclado"));
    painel->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *lay = new QVBoxLayout(painel);
    lay->setContentsMargins(18, 18, 18, 18);
    lay->setSpacing(10);

    auto *rotulo = new QLabel(titulo, painel);
    rotulo->setObjectName(QStringLiteral("tituloTeclado"));
    rotulo->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #e0e0e0;"));
    lay->addWidget(rotulo);

    display = new QLabel(painel);
    display->setObjectName(QStringLiteral("displayTeclado"));
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->setStyleSheet(QStringLiteral(
        "font-size: 30px; font-weight: bold; color: white; background: #0d1117;"
        " border: 1px solid #374151; border-radius: 8px; padding: 12px 16px;"));
    lay->addWidget(display);

    auto *grelha = new QGridLayout;
    grelha->setSpacing(6);
    const char *ordem[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 9; ++i) {
        QPushButton *tecla = criarTecla(QString::fromLatin1(ordem[i]));
        const int d = i + 1;
        connect(tecla, &QPushButton::clicked, this, [this, d] { premirDigito(d); });
        grelha->addWidget(tecla, i / 3, i % 3);
    }

    QPushButton *virgula = criarTecla(QStringLiteral("."));
    virgula->setObjectName(QStringLiteral("teclaVirgula"));
    // A tap enters the decimals; holding the key for 450 ms clears the number.
    auto *temporizador = new QTimer(this);
    temporizador->setSingleShot(true);
    temporizador->setInterval(450);
    auto pressaoLonga = std::make_shared<bool>(false);
    connect(virgula, &QPushButton::pressed, this, [temporizador, pressaoLonga] {
        *pressaoLonga = false;
        temporizador->start();
    });
    connect(temporizador, &QTimer::timeout, this, [this, pressaoLonga] {
        *pressaoLonga = true;
        limpar();
    });
    connect(virgula, &QPushButton::released, this, [this, temporizador, pressaoLonga] {
        temporizador->stop();
        if (!*pressaoLonga)
            premirVirgula();
    });
    grelha->addWidget(virgula, 3, 0);

    QPushButton *zero = criarTecla(QStringLiteral("0"));
    connect(zero, &QPushButton::clicked, this, [this] { premirDigito(0); });
    grelha->addWidget(zero, 3, 1);

    QPushButton *duploZero = criarTecla(QStringLiteral("00"));
    duploZero->setObjectName(QStringLiteral("teclaDuploZero"));
    connect(duploZero, &QPushButton::clicked, this, [this] { premirDuploZero(); });
    grelha->addWidget(duploZero, 3, 2);

    QPushButton *apagar = criarTecla(t("caixa.apagar"));
    apagar->setObjectName(QStringLiteral("teclaApagar"));
    connect(apagar, &QPushButton::clicked, this, [this] { apagarDigito(); });
    grelha->addWidget(apagar, 4, 0, 1, 3);
    lay->addLayout(grelha);

    auto *acoes = new QHBoxLayout;
    QPushButton *cancelar = criarBotaoCancelarPainel(t("caixa.cancelar"), 14);
    cancelar->setMinimumHeight(46);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *confirmar = criarBotaoConfirmarPainel(t("caixa.confirmar"), 15);
    confirmar->setMinimumHeight(46);
    connect(confirmar, &QPushButton::clicked, this, &NumericKeypadDialog::accept);
    acoes->addWidget(cancelar, 0);
    acoes->addWidget(confirmar, 1);
    lay->addLayout(acoes);

    // Size the display for the widest number it is expected to show.
    QString largura = AppFiscal::moeda() + QStringLiteral("9999999");
    if (casasDecimais > 0)
        largura += QLatin1Char(',') + QString(casasDecimais, QLatin1Char('0'));
    display->setText(largura);

    montarPainelTeclado(this, layoutDialogo, painel);
    atualizarDisplay();
}

NumericKeypadDialog::~NumericKeypadDialog() = default;

QPushButton *NumericKeypadDialog::criarTecla(const QString &texto)
{
    QPushButton *tecla = criarTeclaPainel(texto, 20, 52);
    tecla->setObjectName(QStringLiteral("tecla") + texto);
    return tecla;
}

void NumericKeypadDialog::premirDigito(int d)
{
    if (substituir) {
        parteInteira = 0;
        decimais.clear();
        modoDecimal = false;
        substituir = false;
    } else if (modoDecimal) {
        if (decimais.size() < casasDecimais)
            decimais += QString::number(d);
        atualizarDisplay();
        return;
    }
    if (parteInteira <= 9999998)
        parteInteira = parteInteira * 10 + d;
    atualizarDisplay();
}

void NumericKeypadDialog::premirDuploZero()
{
    if (substituir) {
        parteInteira = 0;
        decimais.clear();
        modoDecimal = false;
        substituir = false;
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

void NumericKeypadDialog::premirVirgula()
{
    substituir = false;
    modoDecimal = true;
    atualizarDisplay();
}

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
    const int fracao = decimais.leftJustified(casasDecimais, QLatin1Char('0')).toInt(&ok);
    const double parte = ok ? fracao / double(potenciaDez(casasDecimais)) : 0.0;
    return double(parteInteira) + parte;
}

void NumericKeypadDialog::accept()
{
    if (valor() <= 0) {
        QMessageBox aviso(QMessageBox::Warning, t("caixa.valor_titulo"), t("caixa.valor_msg"), QMessageBox::Ok, this);
        executarModal(&aviso);
        return;
    }
    QDialog::accept();
}

void NumericKeypadDialog::keyPressEvent(QKeyEvent *evento)
{
    const int tecla = evento->key();
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) {
        premirDigito(tecla - Qt::Key_0);
        evento->accept();
        return;
    }
    switch (tecla) {
    case Qt::Key_Comma:
    case Qt::Key_Period:
        premirVirgula();
        break;
    case Qt::Key_C:
    case Qt::Key_Delete:
        limpar();
        break;
    case Qt::Key_Backspace:
        apagarDigito();
        break;
    case Qt::Key_Escape:
        reject();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        break;
    default:
        QDialog::keyPressEvent(evento);
        return;
    }
    evento->accept();
}

bool NumericKeypadDialog::editarCampo(QLineEdit *campo, const QString &titulo, QWidget *parent, bool comecarVazio)
{
    if (!campo)
        return false;
    double inicial = 0;
    if (!comecarVazio) {
        QString texto = campo->text();
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double lido = texto.toDouble(&ok);
        inicial = ok ? lido : 0;
    }
    NumericKeypadDialog teclado(titulo, inicial, parent, true, 2);
    if (executarModal(&teclado) != QDialog::Accepted)
        return false;
    campo->setText(QString::number(teclado.valor(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    return true;
}
