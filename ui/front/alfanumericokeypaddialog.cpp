/*
 * Lets the user enter text in a modal dialog, by touch or with a physical keyboard. Both ways end
 * in inserirTexto() and apagarCaracter(), which change the one text held by the dialog and then
 * redraw the display. Shift affects only the on-screen letter keys, which keep their base letter
 * in a property. editarCampo() builds on editarTexto(), which runs the dialog and copies the text
 * back only after confirmation, so cancelling leaves the caller's value unchanged.
 */
#include "ui/front/alfanumericokeypaddialog.h"

#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/molduratecladopainel.h"
#include "ui/tema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cor = tema::cor;

namespace {

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

// Each letter key stores its lower-case letter under this dynamic property, because its label
// changes with shift and cannot serve as the source.
const char *const nomePropriedadeLetra = "baseChar";

} // namespace

// A text longer than the limit is cut when the dialog opens: with a limit of 5, "abcdefg" starts
// as "abcde", and confirming returns the shortened text. A limit of zero or less means no limit.
AlfanumericoKeypadDialog::AlfanumericoKeypadDialog(const QString &titulo, const QString &textoInicial,
                                                   QWidget *parent, int maxCaracteres)
    : QDialog(parent)
    , texto(maxCaracteres > 0 ? textoInicial.left(maxCaracteres) : textoInicial)
    , maxCaracteres(maxCaracteres)
{
    MedidasPainelTeclado medidas;
    medidas.larguraMinima = 520;
    medidas.margem = 24;
    medidas.espacamento = 12;
    medidas.letraTitulo = 20;
    const PainelTeclado p = iniciarPainelTeclado(this, titulo, medidas);
    display = adicionarDisplayTeclado(p, QStringLiteral("displayTeclado"), 22, Qt::AlignLeft | Qt::AlignVCenter);
    display->setWordWrap(true);
    display->setMinimumHeight(52);

    auto *grelha = new QGridLayout;
    grelha->setSpacing(8);
    // Keys that insert their own text, unaffected by shift.
    auto teclaTexto = [this](const QString &s) {
        // s is captured by value in the click handler, since the handler runs long after the loop
        // that passed it has ended.
        QPushButton *tecla = criarTecla(s);
        connect(tecla, &QPushButton::clicked, this, [this, s] { inserirTexto(s); });
        return tecla;
    };
    // The ten digits set the ten-column grid that the other rows fit into; 0 comes last, in column
    // 9.
    const QString digitos = QStringLiteral("1234567890");
    for (int c = 0; c < digitos.size(); ++c)
        grelha->addWidget(teclaTexto(digitos.mid(c, 1)), 0, c);

    const QString linha2 = QStringLiteral("qwertyuiop");
    for (int c = 0; c < linha2.size(); ++c)
        grelha->addWidget(criarTeclaLetra(linha2.at(c)), 1, c);

    const QString linha3 = QStringLiteral("asdfghjkl\u00E7");
    for (int c = 0; c < linha3.size(); ++c)
        grelha->addWidget(criarTeclaLetra(linha3.at(c)), 2, c);

    // Shift takes column 0, so the letters move one to the right: z is in column 1 and m in column
    // 7, which leaves 8 and 9 for the comma and the full stop.
    teclaShift = criarTecla(QStringLiteral("\u21E7"));
    // Replaces the name criarTecla() derived from the arrow symbol, so the key can be found by a
    // plain name.
    teclaShift->setObjectName(QStringLiteral("teclaShift"));
    connect(teclaShift, &QPushButton::clicked, this, [this] { alternarMaiusculas(); });
    grelha->addWidget(teclaShift, 3, 0);
    const QString linha4 = QStringLiteral("zxcvbnm");
    for (int c = 0; c < linha4.size(); ++c)
        grelha->addWidget(criarTeclaLetra(linha4.at(c)), 3, c + 1);
    grelha->addWidget(teclaTexto(QStringLiteral(",")), 3, 8);
    grelha->addWidget(teclaTexto(QStringLiteral(".")), 3, 9);

    // Nine accented letters fill columns 0 to 8 and the @ takes the last one. They are letter
    // keys, so shift turns them into capitals as well.
    const QString linha5 = QStringLiteral("\u00E1\u00E9\u00ED\u00F3\u00FA\u00E3\u00F5\u00E0\u00E2");
    for (int c = 0; c < linha5.size(); ++c)
        grelha->addWidget(criarTeclaLetra(linha5.at(c)), 4, c);
    grelha->addWidget(teclaTexto(QStringLiteral("@")), 4, 9);

    // The symbols of printer addresses with a port, postal codes, web addresses and
    // e-mail names, centred under the letters.
    const QString simbolos = QStringLiteral(":-/_");
    // Four symbols from column 3 take columns 3 to 6, with three columns free on each side.
    for (int c = 0; c < simbolos.size(); ++c)
        grelha->addWidget(teclaTexto(simbolos.mid(c, 1)), 5, c + 3);
    p.linhas->addLayout(grelha);

    auto *acoes = new QHBoxLayout;
    acoes->setSpacing(8);
    QPushButton *espaco = criarTecla(t("valordialog.espaco"));
    espaco->setObjectName(QStringLiteral("teclaEspaco"));
    connect(espaco, &QPushButton::clicked, this, [this] { inserirEspaco(); });
    QPushButton *apagar = criarTecla(t("caixa.apagar"));
    apagar->setObjectName(QStringLiteral("teclaApagar"));
    repetirAoSegurar(apagar);
    connect(apagar, &QPushButton::clicked, this, [this] { apagarCaracter(); });
    QPushButton *cancelar = criarBotaoCancelarPainel(t("caixa.cancelar"), 20);
    cancelar->setMinimumSize(100, 62);
    // Cancel and confirm only set the dialog's result; editarTexto() reads it to decide whether
    // the text is copied back.
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *confirmar = criarBotaoConfirmarPainel(t("caixa.confirmar"), 20);
    confirmar->setMinimumSize(100, 62);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    // The stretch factors give the space key 3 of 9 shares and the other three keys 2 each.
    acoes->addWidget(espaco, 3);
    acoes->addWidget(apagar, 2);
    acoes->addWidget(cancelar, 2);
    acoes->addWidget(confirmar, 2);
    p.linhas->addLayout(acoes);

    // Laid out with the display still empty; the dialog keeps that size.
    montarPainelTeclado(this, p.layoutDialogo, p.painel);
    atualizarDisplay();
}

AlfanumericoKeypadDialog::~AlfanumericoKeypadDialog() = default;

// The object name comes from the first label, such as "tecla_q", and stays the same when shift
// changes the label to Q. The parameter texto hides the member of that name here.
QPushButton *AlfanumericoKeypadDialog::criarTecla(const QString &texto)
{
    QPushButton *tecla = criarTeclaPainel(texto, 28, 62, 78);
    tecla->setObjectName(QStringLiteral("tecla_") + texto);
    return tecla;
}

QPushButton *AlfanumericoKeypadDialog::criarTeclaLetra(QChar c)
{
    QPushButton *tecla = criarTecla(QString(c));
    tecla->setProperty(nomePropriedadeLetra, QString(c));
    connect(tecla, &QPushButton::clicked, this, [this, tecla] {
        // Letter and shift state are read at the moment of the click, so one connection serves
        // both cases. at(0) relies on the property set above being non-empty.
        QChar letra = tecla->property(nomePropriedadeLetra).toString().at(0);
        if (maiusculas)
            letra = letra.toUpper();
        inserirTexto(QString(letra));
    });
    teclasLetra.append(tecla);
    return tecla;
}

// With a limit of 10, a text of 9 characters still has room and one of 10 does not.
bool AlfanumericoKeypadDialog::haEspaco() const
{
    return maxCaracteres <= 0 || texto.size() < maxCaracteres;
}

// When the text is full the input is dropped silently and the dialog stays open.
void AlfanumericoKeypadDialog::inserirTexto(const QString &s)
{
    if (haEspaco())
        texto += s;
    atualizarDisplay();
}

void AlfanumericoKeypadDialog::inserirEspaco()
{
    inserirTexto(QStringLiteral(" "));
}

void AlfanumericoKeypadDialog::apagarCaracter()
{
    if (!texto.isEmpty())
        texto.chop(1);
    atualizarDisplay();
}

// Shift works as a lock: it stays on after a letter is typed, until it is pressed again.
void AlfanumericoKeypadDialog::alternarMaiusculas()
{
    maiusculas = !maiusculas;
    atualizarTeclasMaiusculas();
}

void AlfanumericoKeypadDialog::atualizarTeclasMaiusculas()
{
    // as_const keeps the range loop from detaching the shared Qt list, which would copy it.
    for (QPushButton *tecla : std::as_const(teclasLetra)) {
        const QString base = tecla->property(nomePropriedadeLetra).toString();
        tecla->setText(maiusculas ? base.toUpper() : base);
    }
    if (maiusculas) {
        teclaShift->setStyleSheet(QStringLiteral(
            "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
            " font-size: 15px; font-weight: bold; }")
                                      .arg(cor::realce, cor::textoSobreCor, cor::bordaBase));
    } else {
        // Only the off state needs a pressed colour; when shift is on, the key already has that
        // highlight as its background.
        teclaShift->setStyleSheet(QStringLiteral(
            "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
            " font-size: 15px; font-weight: bold; }"
            "QPushButton:pressed { background: %4; }")
                                      .arg(cor::controloBase, cor::textoBase, cor::bordaBase, cor::realce));
    }
}

void AlfanumericoKeypadDialog::atualizarDisplay()
{
    if (!display)
        return;
    // The bar is a cursor drawn in the label only. It is not part of texto, so it neither counts
    // towards the limit nor reaches the caller.
    display->setText(texto + QLatin1Char('|'));
}

// Handles the editing and closing keys first and takes other printable input as typed, so capitals
// come from the physical keyboard and not from the on-screen shift.
void AlfanumericoKeypadDialog::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Space:
        inserirEspaco();
        evento->accept();
        return;
    case Qt::Key_Escape:
        reject();
        evento->accept();
        return;
    case Qt::Key_Backspace:
        apagarCaracter();
        evento->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        evento->accept();
        return;
    default:
        break;
    }
    const QString s = evento->text();
    // Arrow and modifier keys carry no text, and combinations such as Ctrl+C give a control
    // character; these go on to QDialog.
    if (!s.isEmpty() && s.at(0).isPrint()) {
        inserirTexto(s);
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// A null field returns false without opening the dialog. The field is written only after
// confirmation, so a cancelled edit causes no change in it.
bool AlfanumericoKeypadDialog::editarCampo(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxCaracteres)
{
    if (!campo)
        return false;
    QString texto = campo->text();
    if (!editarTexto(&texto, titulo, parent, maxCaracteres))
        return false;
    campo->setText(texto);
    return true;
}

bool AlfanumericoKeypadDialog::editarTexto(QString *texto, const QString &titulo, QWidget *parent, int maxCaracteres)
{
    if (!texto)
        return false;
    AlfanumericoKeypadDialog teclado(titulo, *texto, parent, maxCaracteres);
    // True means that the user confirmed, not that the text differs from before.
    if (executarModal(&teclado) != QDialog::Accepted)
        return false;
    *texto = teclado.texto;
    return true;
}
