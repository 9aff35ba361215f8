/*
 * Asks for the buyer's name, tax number and, on request, address in a modal dialog that finalises
 * the sale. The constructor builds all the widgets; both buttons end in done(), which can refuse
 * to close on a bad tax number. The getters read the fields at the moment of the call and clean
 * the text, so the dialog must still exist when its caller collects the data.
 */
#include "sales/dadosclientedialog.h"

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "sales/fiscalmanager.h"
#include "ui/front/tecladoscampo.h"
#include "ui/tema.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace cor = tema::cor;

namespace {

// Short form for fixed keys without parameters; a text with values to fill in calls I18n::t
// directly.
QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

// Plain ranges instead of QChar::isLetterOrNumber, which would also let through accented letters
// and the digits of other scripts.
bool letraOuDigitoAscii(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

DadosClienteDialog::DadosClienteDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dialogoDadosFiscais"));
    construirUi();
}

DadosClienteDialog::~DadosClienteDialog() = default;

void DadosClienteDialog::construirUi()
{
    setWindowTitle(t("pagamento.dados_fiscais_titulo"));
    setModal(true);
    setMinimumWidth(360);
    // The seven colours go in by position, and %4 and %6 are used more than once. A colour added
    // in the middle shifts the meaning of those after it.
    setStyleSheet(QStringLiteral(
        "QDialog { background: %1; }"
        "QLabel { color: %2; background: transparent; }"
        "QLineEdit { background: %3; border: 1px solid %4; border-radius: 6px; color: %5; "
        "padding: 7px; font-size: 14px; }"
        "QLineEdit:focus { border-color: %6; }"
        "QPushButton#btnMais { background: transparent; border: 1px dashed %4; color: %7; "
        "border-radius: 6px; padding: 6px; font-size: 12px; text-align: left; }"
        "QPushButton#btnMais:hover { border-color: %6; color: %6; }")
                      .arg(cor::painel, cor::texto, cor::controlo, cor::borda, cor::textoForte, cor::destaque,
                          cor::textoSecundario));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 16);
    lay->setSpacing(12);

    auto *info = new QLabel(t("pagamento.dados_fiscais_info"), this);
    info->setObjectName(QStringLiteral("lblDadosFiscaisInfo"));
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cor::textoSecundario));
    lay->addWidget(info);

    const QString chaveNome = QStringLiteral("pagamento.campo_nome_cliente");
    const QString chaveNif = QStringLiteral("pagamento.campo_nif_cliente");
    auto *form = new QFormLayout;
    form->setVerticalSpacing(10);

    campoNome = new QLineEdit(this);
    campoNome->setObjectName(QStringLiteral("campoNomeCliente"));
    campoNome->setPlaceholderText(t("pagamento.consumidor_final"));
    instalarTecladoAlfa(campoNome, I18n::t(chaveNome), this, 60);
    form->addRow(I18n::t(chaveNome), campoNome);

    campoNif = new QLineEdit(this);
    campoNif->setObjectName(QStringLiteral("campoNifCliente"));
    campoNif->setPlaceholderText(t("pagamento.nif_placeholder"));
    campoNif->setMaxLength(20);
    // The pattern matches an empty text too, so the field may stay blank. A validator filters what
    // is typed but not what setText() puts in, which is why nif() cleans the text again.
    campoNif->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), campoNif));
    instalarTecladoTexto(campoNif, I18n::t(chaveNif), this, 20);
    form->addRow(I18n::t(chaveNif), campoNif);
    lay->addLayout(form);

    btnMais = new QPushButton(QStringLiteral("+ ") + t("pagamento.campos_adicionais"), this);
    btnMais->setObjectName(QStringLiteral("btnMais"));
    btnMais->setCursor(Qt::PointingHandCursor);
    lay->addWidget(btnMais);

    // The address fields share one parent widget, so a single call shows or hides them together
    // with their labels.
    seccaoMorada = new QWidget(this);
    seccaoMorada->setObjectName(QStringLiteral("seccaoMorada"));
    auto *formMorada = new QFormLayout(seccaoMorada);
    formMorada->setContentsMargins(0, 0, 0, 0);
    formMorada->setVerticalSpacing(10);

    const QString chaveMorada = QStringLiteral("pagamento.campo_morada");
    campoMorada = new QLineEdit(seccaoMorada);
    campoMorada->setObjectName(QStringLiteral("campoMoradaCliente"));
    instalarTecladoAlfa(campoMorada, I18n::t(chaveMorada), this, 60);
    formMorada->addRow(I18n::t(chaveMorada), campoMorada);

    campoCodPostal = new QLineEdit(seccaoMorada);
    campoCodPostal->setObjectName(QStringLiteral("campoCodPostalCliente"));
    campoCodPostal->setPlaceholderText(QStringLiteral("0000-000"));
    campoCodPostal->setMaxLength(20);
    // Letters and spaces are allowed besides the placeholder's digits and hyphen, so postal codes
    // of other shapes can be entered.
    campoCodPostal->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9 \\-]*")), campoCodPostal));
    formMorada->addRow(t("pagamento.campo_cod_postal"), campoCodPostal);

    const QString chaveLocalidade = QStringLiteral("pagamento.campo_localidade");
    campoLocalidade = new QLineEdit(seccaoMorada);
    campoLocalidade->setObjectName(QStringLiteral("campoLocalidadeCliente"));
    instalarTecladoAlfa(campoLocalidade, I18n::t(chaveLocalidade), this, 60);
    formMorada->addRow(I18n::t(chaveLocalidade), campoLocalidade);

    seccaoMorada->hide();
    lay->addWidget(seccaoMorada);

    // isVisibleTo() tells whether the section would show with the dialog, whether or not the
    // dialog is on screen yet. On the first click it is false: the section appears and the button
    // hides, so the user cannot fold it again. The size is adjusted last, once both visibilities
    // are settled.
    connect(btnMais, &QPushButton::clicked, this, [this] {
        const bool visivel = seccaoMorada->isVisibleTo(this);
        seccaoMorada->setVisible(!visivel);
        btnMais->setVisible(visivel);
        adjustSize();
    });

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->setObjectName(QStringLiteral("botoesDadosFiscais"));
    QPushButton *ok = botoes->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnFinalizarVenda"));
    ok->setText(t("pagamento.finalizar_venda"));
    ok->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; border: none; color: %2; border-radius: 8px; padding: 8px 16px; "
        "font-size: 14px; font-weight: bold; }"
        "QPushButton:hover { background: %3; }")
                          .arg(cor::sucesso, cor::textoSobreCor, cor::sucessoEscuro));
    QPushButton *cancelar = botoes->button(QDialogButtonBox::Cancel);
    cancelar->setObjectName(QStringLiteral("btnCancelarDadosFiscais"));
    cancelar->setText(t("comum.cancelar"));
    cancelar->setStyleSheet(
        tema::estiloBotaoContorno(QStringLiteral("border-radius: 8px; padding: 8px 16px; font-size: 14px;")));
    // accept() and reject() both call the virtual done(), so the tax number check needs no
    // connection of its own.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(botoes);

    campoNome->setFocus();
}

// Closes the dialog unless it was accepted with a Portuguese tax number that fails validation.
// Cancelling is never held back, and neither is a sale under another fiscal module.
void DadosClienteDialog::done(int resultado)
{
    if (resultado == QDialog::Accepted && AppFiscal::modulo() == QLatin1String("PT")) {
        // Only a text of exactly nine digits is taken for a Portuguese number. An empty field,
        // "12345678" or "FR12345678901" does not match and is accepted without a check, so a buyer
        // may be foreign or give no number.
        static const QRegularExpression noveDigitos(QStringLiteral("^[0-9]{9}$"));
        const QString numero = nif();
        if (noveDigitos.match(numero).hasMatch() && !FiscalManager::nifPortuguesValido(numero)) {
            mostrarMensagem(this, QMessageBox::Warning, t("pagamento.dados_fiscais_titulo"),
                            I18n::t(QStringLiteral("pagamento.nif_invalido"), {{QStringLiteral("nif"), numero}}),
                            "caixaNifInvalido");
            // With the whole number selected, the next key typed replaces it.
            campoNif->setFocus();
            campoNif->selectAll();
            // Leaving before QDialog::done() keeps the dialog open with everything typed still in
            // place.
            return;
        }
    }
    QDialog::done(resultado);
}

// Drops everything but ASCII letters and digits and keeps the case: "123 456 789" gives
// "123456789", while "PT123456789" keeps its prefix and so is not seen as nine digits by done().
QString DadosClienteDialog::limparNif(const QString &texto)
{
    QString limpo;
    for (QChar c : texto) {
        if (letraOuDigitoAscii(c))
            limpo += c;
    }
    return limpo;
}

QString DadosClienteDialog::limparCodPostal(const QString &texto)
{
    QString limpo;
    for (QChar c : texto) {
        if (letraOuDigitoAscii(c) || c == QLatin1Char(' ') || c == QLatin1Char('-'))
            limpo += c;
    }
    // Trimmed after the filter because a dropped character can leave a space at the edge:
    // "(1000-001 )" becomes "1000-001 " and then "1000-001". Inner spaces stay.
    return limpo.trimmed();
}

QString DadosClienteDialog::nome() const
{
    return campoNome->text().trimmed();
}

// done() checks this same cleaned text, so the number validated is the one the caller receives.
QString DadosClienteDialog::nif() const
{
    return limparNif(campoNif->text().trimmed());
}

// Empty when the address section was never opened, since its fields exist from the start even
// while hidden.
QString DadosClienteDialog::morada() const
{
    return campoMorada->text().trimmed();
}

QString DadosClienteDialog::codPostal() const
{
    return limparCodPostal(campoCodPostal->text().trimmed());
}

QString DadosClienteDialog::localidade() const
{
    return campoLocalidade->text().trimmed();
}
