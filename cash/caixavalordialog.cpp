/*
 * Keypad dialog for entering an amount, optionally with a reason. The amount is kept in two parts,
 * inteiro and the text decimais, and modoDecimal decides which of them a key changes. On-screen
 * keys and the physical keyboard run the same set of actions, each of which updates this state and
 * then redraws the display. valor() joins the parts into one number, and accept() lets the dialog
 * close only when the amount and the reason meet the rules given to the constructor.
 */
#include "cash/caixavalordialog.h"

#include "app/appfiscal.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "cash/recibocaixa.h"
#include "ui/front/molduratecladopainel.h"
#include "ui/front/tecladoscampo.h"
#include "ui/tema.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace cor = tema::cor;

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

// Rows are added from top to bottom: subtitle, display, reason, keys, actions. The subtitle and
// the reason appear only when asked for.
CaixaValorDialog::CaixaValorDialog(const QString &titulo, const QString &subtitulo, bool comMotivo,
                                   QWidget *parent, bool permitirZero)
    : QDialog(parent), comMotivo(comMotivo), permitirZero(permitirZero)
{
    const PainelTeclado p = iniciarPainelTeclado(this, titulo, {}, QStringLiteral("painelCaixaValor"),
                                                 QStringLiteral("tituloValor"));

    if (!subtitulo.isEmpty()) {
        auto *rotuloSub = new QLabel(subtitulo, p.painel);
        rotuloSub->setObjectName(QStringLiteral("subtituloValor"));
        rotuloSub->setWordWrap(true);
        rotuloSub->setStyleSheet(QStringLiteral("font-size:12px;color:%1;").arg(cor::textoSecundario));
        p.linhas->addWidget(rotuloSub);
    }

    display = adicionarDisplayTeclado(p, QStringLiteral("displayValor"), 30);

    if (comMotivo) {
        // Exists only when a reason is required, which is why motivo() and accept() test the
        // pointer before using it.
        campoMotivo = new QLineEdit(p.painel);
        campoMotivo->setObjectName(QStringLiteral("campoMotivo"));
        campoMotivo->setMaxLength(255);
        campoMotivo->setPlaceholderText(t("caixa.motivo_placeholder"));
        // The panel is transparent all through, which left the field and its placeholder
        // dark on dark: it gets the display's field look. The placeholder is the text
        // colour at half strength, readable on the field's black.
        campoMotivo->setStyleSheet(QStringLiteral(
            "QLineEdit { background: %1; border: 1px solid %2; border-radius: 8px;"
            " padding: 8px 12px; color: %3; font-size: 14px; }")
                                       .arg(cor::pagina, cor::borda, cor::textoSobreCor));
        instalarTecladoAlfa(campoMotivo, t("caixa.motivo_placeholder"), this, 60);
        p.linhas->addWidget(campoMotivo);
    }

    p.linhas->addLayout(criarGrelhaValor(this, QStringLiteral("teclaPonto"), acoesTeclas()));
    adicionarAcoesTeclado(this, p.linhas);

    // The panel is sized once, for the widest amount, and keeps that size.
    display->setText(formatarValorCaixa(9999999.99));
    montarPainelTeclado(this, p.layoutDialogo, p.painel);
    // Replaces the sample amount used for sizing with the real starting value.
    atualizarDisplay();
}

CaixaValorDialog::~CaixaValorDialog() = default;

// The actions capture this dialog, so they must not be used after it is gone. A new set is built
// for the on-screen keys and for each key press.
AcoesTeclado CaixaValorDialog::acoesTeclas()
{
    AcoesTeclado acoes;
    acoes.digito = [this](int digito) { adicionarDigito(digito); };
    acoes.apagar = [this] { apagar(); };
    acoes.limpar = [this] { limpar(); };
    acoes.virgula = [this] { entrarDecimais(); };
    acoes.duploZero = [this] { duploZero(); };
    acoes.limparComC = true;
    return acoes;
}

void CaixaValorDialog::adicionarDigito(int digito)
{
    // A third decimal digit is ignored, which keeps the amount to whole cents.
    if (modoDecimal) {
        if (decimais.size() < 2)
            decimais += QString::number(digito);
    } else if (inteiro <= LIMITE_DIGITO) {
        // With 9999998 shown, typing 5 gives 99999985; the next digit is then refused because the
        // value is over the limit.
        inteiro = inteiro * 10 + digito;
    }
    atualizarDisplay();
}

void CaixaValorDialog::duploZero()
{
    if (modoDecimal) {
        // Fills up the missing decimals only: nothing becomes "00", "5" becomes "50" and "57"
        // stays.
        decimais = decimais.leftJustified(2, QLatin1Char('0'));
    } else if (inteiro <= LIMITE_DUPLO_ZERO) {
        inteiro *= 100;
    }
    atualizarDisplay();
}

void CaixaValorDialog::entrarDecimais()
{
    // Pressing the comma again changes nothing, since the decimals already typed are kept.
    modoDecimal = true;
    atualizarDisplay();
}

void CaixaValorDialog::apagar()
{
    // Steps back in the order of typing. From 12,5 the first press removes the 5, the second
    // leaves decimal mode and the third turns 12 into 1.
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
    // Decimal mode shows only what has been typed, so 12,5 appears as such, while a whole amount
    // is shown with ",00".
    display->setText(AppFiscal::moeda() + QString::number(inteiro) + QLatin1Char(',')
                     + (modoDecimal ? decimais : QStringLiteral("00")));
}

double CaixaValorDialog::valor() const
{
    // Padding on the right makes a single "5" mean 50 cents; read directly it would be 5.
    const int centimos = decimais.leftJustified(2, QLatin1Char('0')).toInt();
    // The cents are added up before the one division: 12 and "5" give 1250, then 12.5.
    return double(inteiro * 100 + centimos) / 100.0;
}

QString CaixaValorDialog::motivo() const
{
    return campoMotivo ? campoMotivo->text().trimmed() : QString();
}

void CaixaValorDialog::accept()
{
    // Returning without calling the base class keeps the dialog open with the typed amount intact.
    if (!permitirZero && emCentimos(valor()) <= 0) {
        QMessageBox aviso(QMessageBox::Warning, t("caixa.valor_titulo"), t("caixa.valor_msg"),
                          QMessageBox::Ok, this);
        textoSimples(&aviso);
        executarModal(&aviso);
        return;
    }
    // A reason made only of spaces counts as missing, in line with the trimmed text that motivo()
    // returns.
    if (comMotivo && (!campoMotivo || campoMotivo->text().trimmed().isEmpty())) {
        QMessageBox aviso(QMessageBox::Warning, t("caixa.motivo_titulo"), t("caixa.motivo_msg"),
                          QMessageBox::Ok, this);
        textoSimples(&aviso);
        executarModal(&aviso);
        if (campoMotivo)
            campoMotivo->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

void CaixaValorDialog::keyPressEvent(QKeyEvent *evento)
{
    // Keys that the keypad does not take go on to QDialog, whose default handling would otherwise
    // be lost.
    if (!tratarTeclaDigitos(this, evento, acoesTeclas()))
        QDialog::keyPressEvent(evento);
}
