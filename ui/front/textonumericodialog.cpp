/*
 * Edits a string of digits in a modal keypad. `texto` is the one state: the screen keys and the
 * physical keyboard both change it through premirDigito, apagarDigito and limpar, each of which
 * ends in atualizarDisplay. The constructor filters the initial text before it builds the panel,
 * and editarCampo wraps the whole exchange with a line edit.
 */
#include "ui/front/textonumericodialog.h"

#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/molduratecladopainel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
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
        // The limit counts kept digits, not characters read: "12-34 5" with a limit of 4 gives
        // "1234". A limit of 0 or less keeps nothing.
        if (c.isDigit() && texto.size() < maxDigitos)
            texto += c;
    }

    const PainelTeclado p = iniciarPainelTeclado(this, titulo);
    display = adicionarDisplayTeclado(p, QStringLiteral("displayTeclado"), 26);

    QGridLayout *grelha = criarGrelhaDigitos(this, [this](int d) { premirDigito(d); });
    QPushButton *limparTecla = criarTeclaDigitos(QStringLiteral("C"));
    connect(limparTecla, &QPushButton::clicked, this, [this] { limpar(); });
    grelha->addWidget(limparTecla, 3, 0);
    QPushButton *apagar = criarTeclaDigitos(t("caixa.apagar"));
    apagar->setObjectName(QStringLiteral("teclaApagar"));
    repetirAoSegurar(apagar);
    connect(apagar, &QPushButton::clicked, this, [this] { apagarDigito(); });
    grelha->addWidget(apagar, 3, 2);
    p.linhas->addLayout(grelha);
    adicionarAcoesTeclado(this, p.linhas);

    // While montarPainelTeclado runs, the display holds a text of full length ("0000" for a limit
    // of 4), so a size taken there allows for the longest entry. The real text replaces it just
    // after. A negative limit counts as 0.
    display->setText(QString(std::max(maxDigitos, 0), QLatin1Char('0')));
    montarPainelTeclado(this, p.layoutDialogo, p.painel);
    atualizarDisplay();
}

TextoNumericoDialog::~TextoNumericoDialog() = default;

void TextoNumericoDialog::premirDigito(int d)
{
    // At the limit a further digit is ignored rather than pushing out an earlier one.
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
    // One dot is shown per digit, so the length stays visible while the digits do not.
    display->setText(mascarar ? QString(texto.size(), QChar(0x25CF)) : texto);
}

void TextoNumericoDialog::keyPressEvent(QKeyEvent *evento)
{
    AcoesTeclado acoes;
    acoes.digito = [this](int d) { premirDigito(d); };
    acoes.apagar = [this] { apagarDigito(); };
    acoes.limpar = [this] { limpar(); };
    // Keys that tratarTeclaDigitos does not take keep their usual meaning in a QDialog, such as
    // Escape to reject.
    if (!tratarTeclaDigitos(this, evento, acoes))
        QDialog::keyPressEvent(evento);
}

bool TextoNumericoDialog::editarCampo(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxDigitos)
{
    if (!campo)
        return false;
    // Any echo mode other than Normal counts as hidden, NoEcho and PasswordEchoOnEdit included.
    const bool oculto = campo->echoMode() != QLineEdit::Normal;
    TextoNumericoDialog teclado(titulo, campo->text(), parent, maxDigitos, oculto);
    if (executarModal(&teclado) != QDialog::Accepted)
        return false;
    campo->setText(teclado.texto);
    return true;
}
