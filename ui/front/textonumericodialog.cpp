#include "ui/front/textonumericodialog.h"

#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/molduratecladopainel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

QPushButton *criarTecla(const QString &texto, const QString &nome)
{
    QPushButton *tecla = criarTeclaPainel(texto, 20, 52);
    tecla->setObjectName(nome);
    return tecla;
}

} // namespace

TextoNumericoDialog::TextoNumericoDialog(const QString &titulo, const QString &textoInicial, QWidget *parent,
                                         int maxDigitos, bool mascarar)
    : QDialog(parent)
    , maxDigitos(maxDigitos)
    , mascarar(mascarar)
{
    // Only the digits of the field's text are kept (spaces, dashes and letters go), and
    // no more of them than the limit.
    for (const QChar c : textoInicial) {
        if (c.isDigit() && texto.size() < maxDigitos)
            texto += c;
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
        "font-size: 26px; font-weight: bold; color: white; background: #0d1117;"
        " border: 1px solid #374151; border-radius: 8px; padding: 12px 16px;"));
    lay->addWidget(display);

    auto *grelha = new QGridLayout;
    grelha->setSpacing(6);
    for (int i = 0; i < 9; ++i) {
        const int d = i + 1;
        QPushButton *tecla = criarTecla(QString::number(d), QStringLiteral("tecla%1").arg(d));
        connect(tecla, &QPushButton::clicked, this, [this, d] { premirDigito(d); });
        grelha->addWidget(tecla, i / 3, i % 3);
    }
    QPushButton *limparTecla = criarTecla(QStringLiteral("C"), QStringLiteral("teclaC"));
    connect(limparTecla, &QPushButton::clicked, this, [this] { limpar(); });
    grelha->addWidget(limparTecla, 3, 0);
    QPushButton *zero = criarTecla(QStringLiteral("0"), QStringLiteral("tecla0"));
    connect(zero, &QPushButton::clicked, this, [this] { premirDigito(0); });
    grelha->addWidget(zero, 3, 1);
    QPushButton *apagar = criarTecla(t("caixa.apagar"), QStringLiteral("teclaApagar"));
    connect(apagar, &QPushButton::clicked, this, [this] { apagarDigito(); });
    grelha->addWidget(apagar, 3, 2);
    lay->addLayout(grelha);

    auto *acoes = new QHBoxLayout;
    QPushButton *cancelar = criarBotaoCancelarPainel(t("caixa.cancelar"), 14);
    cancelar->setMinimumHeight(46);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *confirmar = criarBotaoConfirmarPainel(t("caixa.confirmar"), 15);
    confirmar->setMinimumHeight(46);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    acoes->addWidget(cancelar, 0);
    acoes->addWidget(confirmar, 1);
    lay->addLayout(acoes);

    display->setText(QString(std::max(maxDigitos, 0), QLatin1Char('0')));
    montarPainelTeclado(this, layoutDialogo, painel);
    atualizarDisplay();
}

TextoNumericoDialog::~TextoNumericoDialog() = default;

void TextoNumericoDialog::premirDigito(int d)
{
    if (texto.size() < maxDigitos)
        texto += QString::number(d);
    atualizarDisplay();
}

void TextoNumericoDialog::apagarDigito()
{
    if (!texto.isEmpty())
        texto.chop(1);
    atualizarDisplay();
}

void TextoNumericoDialog::limpar()
{
    texto.clear();
    atualizarDisplay();
}

void TextoNumericoDialog::atualizarDisplay()
{
    if (!display)
        return;
    display->setText(mascarar ? QString(texto.size(), QChar(0x25CF)) : texto);
}

void TextoNumericoDialog::keyPressEvent(QKeyEvent *evento)
{
    const int tecla = evento->key();
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) {
        premirDigito(tecla - Qt::Key_0);
        evento->accept();
        return;
    }
    switch (tecla) {
    case Qt::Key_Backspace:
        apagarDigito();
        break;
    case Qt::Key_Delete:
        limpar();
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

bool TextoNumericoDialog::editarCampo(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxDigitos)
{
    if (!campo)
        return false;
    const bool oculto = campo->echoMode() != QLineEdit::Normal;
    TextoNumericoDialog teclado(titulo, campo->text(), parent, maxDigitos, oculto);
    if (executarModal(&teclado) != QDialog::Accepted)
        return false;
    campo->setText(teclado.texto);
    return true;
}
