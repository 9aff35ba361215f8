#include "cash/caixavalordialog.h"

#include "app/appfiscal.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "cash/recibocaixa.h"
#include "ui/front/molduratecladopainel.h"
#include "ui/front/tecladoscampo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

// Limits of the integer part: a digit is taken up to 9999998 (so it can reach eight
// digits), "00" up to 99998.
constexpr qint64 LIMITE_DIGITO = 9999998;
constexpr qint64 LIMITE_DUPLO_ZERO = 99998;

} // namespace

QString formatarValorCaixa(double valor)
{
    // The cash screens and the cash receipts write money the same way.
    return formatarValorReciboCaixa(valor);
}

CaixaValorDialog::CaixaValorDialog(const QString &titulo, const QString &subtitulo, bool comMotivo,
                                   QWidget *parent, bool permitirZero)
    : QDialog(parent), comMotivo(comMotivo), permitirZero(permitirZero)
{
    setWindowTitle(titulo);
    setModal(true);
    setMinimumWidth(320);

    auto *layoutDialogo = new QVBoxLayout(this);
    layoutDialogo->setContentsMargins(0, 0, 0, 0);

    auto *painel = new QWidget;
    painel->setObjectName(QStringLiteral("painelCaixaValor"));
    auto *lay = new QVBoxLayout(painel);
    lay->setContentsMargins(18, 18, 18, 18);
    lay->setSpacing(10);

    auto *rotuloTitulo = new QLabel(titulo, painel);
    rotuloTitulo->setObjectName(QStringLiteral("tituloValor"));
    rotuloTitulo->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;color:#e0e0e0;"));
    lay->addWidget(rotuloTitulo);

    if (!subtitulo.isEmpty()) {
        auto *rotuloSub = new QLabel(subtitulo, painel);
        rotuloSub->setObjectName(QStringLiteral("subtituloValor"));
        rotuloSub->setWordWrap(true);
        rotuloSub->setStyleSheet(QStringLiteral("font-size:12px;color:#9ca3af;"));
        lay->addWidget(rotuloSub);
    }

    display = new QLabel(AppFiscal::moeda() + QStringLiteral("0,00"), painel);
    display->setObjectName(QStringLiteral("displayValor"));
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->setStyleSheet(QStringLiteral(
        "font-size:30px;font-weight:bold;color:white;background:#0d1117;border:1px solid #374151;"
        "border-radius:8px;padding:12px 16px;"));
    lay->addWidget(display);

    if (comMotivo) {
        campoMotivo = new QLineEdit(painel);
        campoMotivo->setObjectName(QStringLiteral("campoMotivo"));
        campoMotivo->setMaxLength(255);
        campoMotivo->setPlaceholderText(t("caixa.motivo_placeholder"));
        instalarTecladoAlfa(campoMotivo, t("caixa.motivo_placeholder"), this, 60);
        lay->addWidget(campoMotivo);
    }

    auto *grelha = new QGridLayout;
    grelha->setSpacing(6);
    for (int d = 1; d <= 9; ++d) {
        QPushButton *tecla = criarTecla(QString::number(d));
        connect(tecla, &QPushButton::clicked, this, [this, d] { adicionarDigito(d); });
        grelha->addWidget(tecla, (d - 1) / 3, (d - 1) % 3);
    }

    QPushButton *ponto = criarTecla(QStringLiteral("."));
    ponto->setObjectName(QStringLiteral("teclaPonto"));
    // A tap enters the decimals when the finger lifts; holding the key 450 ms clears the
    // entry at that moment, and the release after a hold does nothing.
    auto *temporizador = new QTimer(ponto);
    temporizador->setSingleShot(true);
    temporizador->setInterval(450);
    auto segurou = std::make_shared<bool>(false);
    connect(ponto, &QPushButton::pressed, this, [temporizador, segurou] {
        *segurou = false;
        temporizador->start();
    });
    connect(temporizador, &QTimer::timeout, this, [this, segurou] {
        *segurou = true;
        limpar();
    });
    connect(ponto, &QPushButton::released, this, [this, temporizador, segurou] {
        temporizador->stop();
        if (!*segurou)
            entrarDecimais();
    });
    grelha->addWidget(ponto, 3, 0);

    QPushButton *zero = criarTecla(QStringLiteral("0"));
    connect(zero, &QPushButton::clicked, this, [this] { adicionarDigito(0); });
    grelha->addWidget(zero, 3, 1);

    QPushButton *dois = criarTecla(QStringLiteral("00"));
    dois->setObjectName(QStringLiteral("teclaDuploZero"));
    connect(dois, &QPushButton::clicked, this, [this] { duploZero(); });
    grelha->addWidget(dois, 3, 2);

    QPushButton *apagarTecla = criarTecla(t("caixa.apagar"));
    apagarTecla->setObjectName(QStringLiteral("teclaApagar"));
    connect(apagarTecla, &QPushButton::clicked, this, [this] { apagar(); });
    grelha->addWidget(apagarTecla, 4, 0, 1, 3);
    lay->addLayout(grelha);

    auto *acoes = new QHBoxLayout;
    QPushButton *cancelar = criarBotaoCancelarPainel(t("caixa.cancelar"), 14);
    cancelar->setMinimumHeight(46);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *confirmar = criarBotaoConfirmarPainel(t("caixa.confirmar"), 15);
    confirmar->setMinimumHeight(46);
    connect(confirmar, &QPushButton::clicked, this, &CaixaValorDialog::accept);
    acoes->addWidget(cancelar, 0);
    acoes->addWidget(confirmar, 1);
    lay->addLayout(acoes);

    // The panel is sized once, for the widest amount, and keeps that size.
    painel->setStyleSheet(QStringLiteral("background: transparent;"));
    display->setText(formatarValorCaixa(9999999.99));
    montarPainelTeclado(this, layoutDialogo, painel);
    atualizarDisplay();
}

CaixaValorDialog::~CaixaValorDialog() = default;

QPushButton *CaixaValorDialog::criarTecla(const QString &texto)
{
    QPushButton *tecla = criarTeclaPainel(texto, 20, 52);
    tecla->setObjectName(QStringLiteral("tecla") + texto);
    return tecla;
}

void CaixaValorDialog::adicionarDigito(int digito)
{
    if (modoDecimal) {
        if (decimais.size() < 2)
            decimais += QString::number(digito);
    } else if (inteiro <= LIMITE_DIGITO) {
        inteiro = inteiro * 10 + digito;
    }
    atualizarDisplay();
}

void CaixaValorDialog::duploZero()
{
    if (modoDecimal) {
        decimais = decimais.leftJustified(2, QLatin1Char('0'));
    } else if (inteiro <= LIMITE_DUPLO_ZERO) {
        inteiro *= 100;
    }
    atualizarDisplay();
}

void CaixaValorDialog::entrarDecimais()
{
    modoDecimal = true;
    atualizarDisplay();
}

void CaixaValorDialog::apagar()
{
    if (!modoDecimal)
        inteiro /= 10;
    else if (!decimais.isEmpty())
        decimais.chop(1);
    else
        modoDecimal = false;
    atualizarDisplay();
}

void CaixaValorDialog::limpar()
{
    inteiro = 0;
    decimais.clear();
    modoDecimal = false;
    atualizarDisplay();
}

void CaixaValorDialog::atualizarDisplay()
{
    if (!display)
        return;
    display->setText(AppFiscal::moeda() + QString::number(inteiro) + QLatin1Char(',')
                     + (modoDecimal ? decimais : QStringLiteral("00")));
}

double CaixaValorDialog::valor() const
{
    const int centimos = decimais.leftJustified(2, QLatin1Char('0')).toInt();
    return double(inteiro * 100 + centimos) / 100.0;
}

QString CaixaValorDialog::motivo() const
{
    return campoMotivo ? campoMotivo->text().trimmed() : QString();
}

void CaixaValorDialog::accept()
{
    if (!permitirZero && emCentimos(valor()) <= 0) {
        QMessageBox aviso(QMessageBox::Warning, t("caixa.valor_titulo"), t("caixa.valor_msg"),
                          QMessageBox::Ok, this);
        executarModal(&aviso);
        return;
    }
    if (comMotivo && (!campoMotivo || campoMotivo->text().trimmed().isEmpty())) {
        QMessageBox aviso(QMessageBox::Warning, t("caixa.motivo_titulo"), t("caixa.motivo_msg"),
                          QMessageBox::Ok, this);
        executarModal(&aviso);
        if (campoMotivo)
            campoMotivo->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

void CaixaValorDialog::keyPressEvent(QKeyEvent *evento)
{
    const int tecla = evento->key();
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) {
        adicionarDigito(tecla - Qt::Key_0);
        evento->accept();
        return;
    }
    switch (tecla) {
    case Qt::Key_Comma:
    case Qt::Key_Period:
        entrarDecimais();
        break;
    case Qt::Key_C:
    case Qt::Key_Delete:
        limpar();
        break;
    case Qt::Key_Backspace:
        apagar();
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
