/*
 * Leads the owner of a store through three pages at first start: language and fiscal module,
 * administrator, zones with their number of tables. The constructor builds all the pages at once
 * into one stack, and their positions 0, 1 and 2 are used as fixed numbers by the navigation, the
 * error messages and the zone rows. Back and Next only move between pages, and Next checks the
 * administrator's fields on the way. The database is written only from the last page, by
 * concluir(), which stores the language, the module, the administrator, the zones and finally the
 * mark that setup is done. A step that reports a failure shows its message on the page concerned
 * and leaves the dialog open for another try.
 */
#include "ui/management/setupwizarddialog.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace cor = tema::cor;

namespace {

// The thirteen markers take the colours in the order of the arg() call: %1 is fundoBase, %10 is
// realce, %13 is textoApagado. The lowest number present gets the first colour, so removing every
// use of one number shifts all the later colours by one. The [class="..."] rules match the dynamic
// property "class" that the helpers below set on their widgets.
const QString ESTILO_ASSISTENTE = QString::fromLatin1(R"(
QDialog { background-color: %1; color: %2; font-family: "Segoe UI", Arial, sans-serif; }
QLabel { background: transparent; color: %2; }
QLabel[class="subtitulo"] { color: %3; font-size: 12px; }
QLineEdit { background-color: %4; color: %5; border: 1px solid %6; border-radius: 6px;
            padding: 8px; font-size: 14px; selection-background-color: %7; }
QSpinBox { background-color: %4; color: %5; border: 1px solid %6; border-radius: 6px;
           padding: 6px; font-size: 14px; }
QSpinBox::up-button, QSpinBox::down-button { background-color: %6; border: none; width: 22px; }
QSpinBox::up-button { subcontrol-origin: border; subcontrol-position: top right; border-top-right-radius: 6px; }
QSpinBox::down-button { subcontrol-origin: border; subcontrol-position: bottom right;
                        border-bottom-right-radius: 6px; }
QSpinBox::up-button:pressed, QSpinBox::down-button:pressed { background-color: %7; }
QSpinBox::up-arrow { image: url(:/icons/seta_cima.png); width: 12px; height: 7px; }
QSpinBox::down-arrow { image: url(:/icons/seta_baixo.png); width: 12px; height: 7px; }
QPushButton { background-color: %8; color: %2; border: 1px solid %9; border-radius: 6px;
              padding: 8px 10px; font-size: 13px; }
QPushButton:hover { border-color: %10; }
QPushButton[class="opcao"] { background-color: %8; color: %2; border: 2px solid %9;
                             border-radius: 8px; padding: 12px 10px; font-size: 15px; min-height: 44px; }
QPushButton[class="opcao"]:hover { border-color: %10; }
QPushButton[class="opcao"]:checked { background-color: %10; border-color: %10; color: %11;
                                     font-weight: bold; }
QPushButton#btnVoltar { padding: 12px; font-size: 15px; min-height: 44px; }
QPushButton#btnConcluir { background-color: %12; color: %11; border: 1px solid %12;
                          border-radius: 8px; padding: 12px; font-size: 16px; font-weight: bold;
                          min-height: 46px; }
QPushButton#btnConcluir:disabled { background-color: %8; color: %13; border-color: %9; }
)")
                                        .arg(cor::fundoBase, cor::textoBase, cor::textoSecundario, cor::painel,
                                            cor::textoBrilhante, cor::borda, cor::destaque, cor::controloBase,
                                            cor::bordaBase, cor::realce, cor::textoSobreCor, cor::sucessoEscuro,
                                            cor::textoApagado);

// The first-run data insert the manager as the first row of the users table; its ids are
// never given again, so this id names the seeded user whatever users came after it.
const int ID_UTILIZADOR_SEMEADO = 1;

// Set on the label itself, so it wins over the QLabel rules of the dialog's sheet, which still
// supply what is not named here.
const QString ESTILO_TITULO = QStringLiteral("font-size: 18px; font-weight: bold; color: %1;").arg(cor::destaque);
const char *const ESTILO_CAMPO = "font-weight: bold;";

QLabel *criarTitulo(const QString &texto, QWidget *parent)
{
    auto *titulo = new QLabel(texto, parent);
    titulo->setStyleSheet(ESTILO_TITULO);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setWordWrap(true);
    return titulo;
}

// A page of the stack: a layout without margins that starts with the page's title.
QVBoxLayout *criarPagina(QWidget *pagina, int espacamento, const QString &titulo)
{
    // Built on the page, the layout becomes the page's own and is deleted with it. The margins are
    // zero because the dialog's outer layout already keeps 28 at the sides and 20 above and below.
    auto *lay = new QVBoxLayout(pagina);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(espacamento);
    lay->addWidget(criarTitulo(titulo, pagina));
    return lay;
}

// The look comes from the dialog's sheet through the class property. It is set before the label is
// first shown, so no restyling is needed.
QLabel *criarExplicacao(const QString &texto, QWidget *parent)
{
    auto *explicacao = new QLabel(texto, parent);
    explicacao->setProperty("class", QStringLiteral("subtitulo"));
    explicacao->setAlignment(Qt::AlignCenter);
    explicacao->setWordWrap(true);
    return explicacao;
}

QLabel *criarRotuloCampo(const QString &texto, QWidget *parent)
{
    auto *rotulo = new QLabel(texto, parent);
    rotulo->setStyleSheet(QString::fromLatin1(ESTILO_CAMPO));
    return rotulo;
}

// A PIN field: digits only, at most 10, never shown, edited on the digit keypad.
QLineEdit *criarCampoPin(const QString &titulo, const QString &nomeObjeto, QWidget *parent, QWidget *dono)
{
    // The two widgets passed in have different roles: parent owns the field, dono is handed to the
    // keypad.
    auto *campo = new QLineEdit(parent);
    campo->setObjectName(nomeObjeto);
    campo->setEchoMode(QLineEdit::Password);
    campo->setMaxLength(10);
    // The pattern accepts an empty field, so that it can be cleared and typed again. The minimum
    // of 4 digits is not enforced while typing; seguinte() checks it.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), campo));
    instalarTecladoTexto(campo, titulo, dono, 10);
    return campo;
}

} // namespace

// The order of construction matters. The pages come first because the starting zone row is placed
// inside page 2 and the module lock needs the buttons and note of page 0; the size is taken last,
// when the row and the note, if shown, already count. A null db is tolerated: the module is then
// not locked, and finishing stores nothing.
SetupWizardDialog::SetupWizardDialog(DatabaseManager *db, QWidget *parent)
    : QDialog(parent)
    , db(db)
{
    setObjectName(QStringLiteral("assistenteInicial"));
    setWindowTitle(QStringLiteral("Corvalinte POS — Bem-vindo / Welcome / Welkom"));
    setMinimumWidth(560);
    setStyleSheet(ESTILO_ASSISTENTE);

    auto *raiz = new QVBoxLayout(this);
    raiz->setSpacing(14);
    raiz->setContentsMargins(28, 20, 28, 20);

    rotuloPasso = new QLabel(this);
    rotuloPasso->setObjectName(QStringLiteral("rotuloPasso"));
    rotuloPasso->setAlignment(Qt::AlignCenter);
    rotuloPasso->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(cor::textoApagado));
    raiz->addWidget(rotuloPasso);

    paginas = new QStackedWidget(this);
    paginas->setObjectName(QStringLiteral("paginasAssistente"));
    // These three calls fix the page numbers 0, 1 and 2. Another order or a page in between means
    // changing seguinte(), atualizarPasso(), the page numbers given to mostrarErro() and the
    // widget(2) of adicionarLinhaZona().
    paginas->addWidget(criarPaginaIdiomaModulo());
    paginas->addWidget(criarPaginaAdmin());
    paginas->addWidget(criarPaginaZonas());
    raiz->addWidget(paginas);

    // One label below the stack serves all pages, so it stays in view whichever page mostrarErro()
    // turns to.
    rotuloErro = new QLabel(this);
    rotuloErro->setObjectName(QStringLiteral("rotuloErro"));
    rotuloErro->setAlignment(Qt::AlignCenter);
    rotuloErro->setWordWrap(true);
    rotuloErro->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cor::perigoClaro));
    rotuloErro->hide();
    raiz->addWidget(rotuloErro);

    auto *separador = new QFrame(this);
    separador->setFrameShape(QFrame::HLine);
    separador->setStyleSheet(
        QStringLiteral("background-color: %1; max-height: 1px; border: none;").arg(cor::bordaBase));
    raiz->addWidget(separador);

    auto *botoes = new QHBoxLayout();
    botoes->setSpacing(10);
    btnVoltar = new QPushButton(QStringLiteral("Voltar  /  Back  /  Terug"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnConcluir = new QPushButton(this);
    btnConcluir->setObjectName(QStringLiteral("btnConcluir"));
    botoes->addWidget(btnVoltar, 1);
    botoes->addWidget(btnConcluir, 1);
    raiz->addLayout(botoes);
    connect(btnVoltar, &QPushButton::clicked, this, [this] { voltar(); });
    connect(btnConcluir, &QPushButton::clicked, this, [this] { seguinte(); });

    // Enter in a field means "next"; no other button of the dialog (a zone's remove
    // button, an option) may be pressed by it.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    btnConcluir->setDefault(true);

    // A starting suggestion that the owner can rename, resize or replace. It goes through the same
    // method as the add button, so the row is wired and listed like any other.
    adicionarLinhaZona(QStringLiteral("Salão"), 6);
    fixarModuloGuardado();
    paginas->setCurrentIndex(0);
    atualizarPasso();
    // The whole size the pages ask for: the automatic size of a window is held to two
    // thirds of the screen, which on a small till screen cuts the module buttons' names.
    resize(sizeHint().expandedTo(minimumSizeHint()));
}

SetupWizardDialog::~SetupWizardDialog() = default;

// An option carries two values: the text is only for display, while the property "codigo" is what
// the rest of the dialog reads, compares and stores. The button is checkable so that its group can
// hold it as the choice.
QPushButton *SetupWizardDialog::criarBotaoOpcao(const QString &texto, const QString &codigo, QWidget *parent)
{
    auto *botao = new QPushButton(texto, parent);
    botao->setCheckable(true);
    botao->setProperty("class", QStringLiteral("opcao"));
    botao->setProperty("codigo", codigo);
    return botao;
}

QWidget *SetupWizardDialog::criarPaginaIdiomaModulo()
{
    // The dialog is only the first parent: addWidget() of the stack takes the page over. Children
    // made with the page as parent move along with it.
    auto *pagina = new QWidget(this);
    QVBoxLayout *lay = criarPagina(
        pagina, 14, QStringLiteral("Bem-vindo ao Corvalinte POS!\nWelcome to Corvalinte POS!\nWelkom bij Corvalinte POS!"));
    lay->addWidget(criarExplicacao(
        QStringLiteral("Só é preciso responder a isto uma vez. Podes mudar mais tarde em Gestão → Configurações.\n"
                       "You'll only see this once. You can change it later in Management → Settings.\n"
                       "Je ziet dit maar één keer. Je kunt dit later wijzigen in Beheer → Instellingen."),
        pagina));

    // Each group in its row; the first option of each is checked whatever is stored.
    auto linhaOpcoes = [this, pagina, lay](QButtonGroup *grupo, const QList<QPair<QString, QString>> &opcoes) {
        auto *linha = new QHBoxLayout();
        linha->setSpacing(10);
        for (const auto &opcao : opcoes) {
            QPushButton *b = criarBotaoOpcao(opcao.first, opcao.second, pagina);
            grupo->addButton(b);
            linha->addWidget(b);
        }
        // With a button checked from the start, an exclusive group keeps exactly one checked,
        // since a click on the checked button does not release it. That is why seguinte() has
        // nothing to check on this page.
        grupo->buttons().first()->setChecked(true);
        lay->addLayout(linha);
    };

    lay->addWidget(criarRotuloCampo(QStringLiteral("Língua da aplicação  /  Application language  /  Applicatietaal"), pagina));
    grupoIdioma = new QButtonGroup(this);
    grupoIdioma->setExclusive(true);
    linhaOpcoes(grupoIdioma, {{QStringLiteral("Português"), QStringLiteral("pt")},
                              {QStringLiteral("English"), QStringLiteral("en")},
                              {QStringLiteral("Nederlands"), QStringLiteral("nl")}});
    // The on-screen keyboards of the next pages speak the language chosen here at once;
    // the store keeps it only when the wizard is finished, and closing it unfinished
    // brings back the language it was opened in.
    const QString linguaAnterior = I18n::linguaAtual();
    // Changing the choice toggles two buttons, the one released and the one pressed, and
    // buttonToggled reports both. Only the pressed one may set the language; going from Português
    // to English, the report for "pt" is ignored and the one for "en" is applied.
    const auto usarEscolhida = [](QAbstractButton *b, bool marcado) {
        if (marcado)
            I18n::usarLingua(b->property("codigo").toString());
    };
    connect(grupoIdioma, &QButtonGroup::buttonToggled, this, usarEscolhida);
    // The earlier language is captured by value because the local variable is gone when the dialog
    // closes. accept() does not emit rejected, so a finished wizard keeps the new language.
    connect(this, &QDialog::rejected, this, [linguaAnterior] { I18n::usarLingua(linguaAnterior); });

    lay->addWidget(criarRotuloCampo(
        QStringLiteral("País / módulo fiscal  /  Country / fiscal module  /  Land / fiscale module"), pagina));
    grupoModulo = new QButtonGroup(this);
    grupoModulo->setExclusive(true);
    linhaOpcoes(grupoModulo, {{QStringLiteral("🇵🇹 Portugal"), QStringLiteral("PT")},
                              {QStringLiteral("🇲🇿 Moçambique / Mozambique"), QStringLiteral("MZ")},
                              {QStringLiteral("🇮🇪 Irlanda / Ireland (Internacional)"), QStringLiteral("IE")},
                              {QStringLiteral("🇳🇱 Países Baixos / Netherlands"), QStringLiteral("NL")}});
    auto *notaBloqueado = new QLabel(
        QStringLiteral("🔒 Já existem vendas registadas nesta loja — o módulo fiscal não pode ser alterado.\n"
                       "This store already has sales recorded — the fiscal module cannot be changed.\n"
                       "Deze winkel heeft al verkopen geregistreerd — de fiscale module kan niet worden gewijzigd."),
        pagina);
    // fixarModuloGuardado() finds the label by this name, so the two must be changed together.
    notaBloqueado->setObjectName(QStringLiteral("notaModuloBloqueado"));
    notaBloqueado->setProperty("class", QStringLiteral("subtitulo"));
    notaBloqueado->setAlignment(Qt::AlignCenter);
    notaBloqueado->setWordWrap(true);
    notaBloqueado->hide();
    lay->addWidget(notaBloqueado);
    lay->addStretch();
    return pagina;
}

// Runs after the pages are built and changes nothing until the store has its first document. From
// then on it replaces the default choice by the stored module: with "MZ" stored, only the
// Mozambique button ends up checked, and all four are disabled.
void SetupWizardDialog::fixarModuloGuardado()
{
    // Documents already issued were numbered and signed under the stored module, which
    // sets the currency and rates of every sale: shown as it is, and no button changes it.
    if (!db || !db->existemDocumentos())
        return;
    // Tells concluir() that a missing choice is acceptable here, as happens when the stored code
    // belongs to none of the buttons.
    moduloFixo = true;
    // A setting that is absent, empty or only spaces counts as "PT".
    QString guardado = db->configStr(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")).trimmed();
    if (guardado.isEmpty())
        guardado = QStringLiteral("PT");
    // A stored code of no button leaves none checked.
    grupoModulo->setExclusive(false);
    // An exclusive group ignores setChecked(false) on its checked button. Had the group stayed
    // exclusive, a stored code without a button would have left the default "PT" looking chosen,
    // and concluir() would have taken it for the choice.
    for (QAbstractButton *b : grupoModulo->buttons()) {
        b->setChecked(b->property("codigo").toString() == guardado);
        b->setEnabled(false);
    }
    grupoModulo->setExclusive(true);
    findChild<QLabel *>(QStringLiteral("notaModuloBloqueado"))->show();
}

// Only builds the fields and clears a stale message when they change. Their contents are checked
// in seguinte() and read again in concluir(), so what is typed survives going back and forth.
QWidget *SetupWizardDialog::criarPaginaAdmin()
{
    auto *pagina = new QWidget(this);
    QVBoxLayout *lay = criarPagina(
        pagina, 10, QStringLiteral("Criar utilizador administrador\nCreate administrator user\nBeheerder aanmaken"));
    lay->addWidget(criarExplicacao(
        QStringLiteral("Este vai ser o teu utilizador principal, com acesso total à aplicação. Podes criar mais "
                       "utilizadores depois em Gestão → Utilizadores.\n"
                       "This will be your main user, with full access to the app. You can create more users later "
                       "in Management → Users.\n"
                       "Dit wordt je hoofdgebruiker, met volledige toegang tot de app. Je kunt later meer gebruikers "
                       "aanmaken in Beheer → Gebruikers."),
        pagina));

    const QString rotuloNome = QStringLiteral("Nome  /  Name  /  Naam");
    lay->addWidget(criarRotuloCampo(rotuloNome, pagina));
    campoNome = new QLineEdit(pagina);
    campoNome->setObjectName(QStringLiteral("campoNomeAdmin"));
    instalarTecladoAlfa(campoNome, rotuloNome, this, 60);
    lay->addWidget(campoNome);

    const QString rotuloPin = QStringLiteral("PIN de acesso  /  Access PIN  /  Toegangs-PIN");
    lay->addWidget(criarRotuloCampo(rotuloPin, pagina));
    campoPin = criarCampoPin(rotuloPin, QStringLiteral("campoPin"), pagina, this);
    lay->addWidget(campoPin);

    const QString rotuloConfirmar = QStringLiteral("Confirmar PIN  /  Confirm PIN  /  PIN bevestigen");
    lay->addWidget(criarRotuloCampo(rotuloConfirmar, pagina));
    campoPinConfirmar = criarCampoPin(rotuloConfirmar, QStringLiteral("campoPinConfirmar"), pagina, this);
    lay->addWidget(campoPinConfirmar);
    lay->addStretch();

    // A message answers what the fields held when it was given: once they change it is
    // stale, and the next press of the button checks them again.
    for (QLineEdit *campo : {campoNome, campoPin, campoPinConfirmar})
        connect(campo, &QLineEdit::textChanged, this, &SetupWizardDialog::limparErro);
    return pagina;
}

// Lays out the fixed parts around layoutZonas, which is still empty here. Because the rows go into
// that inner layout, they stay between the column headings and the add button however many are
// added.
QWidget *SetupWizardDialog::criarPaginaZonas()
{
    auto *pagina = new QWidget(this);
    QVBoxLayout *lay = criarPagina(pagina, 10, QStringLiteral("Zonas e mesas\nZones and tables\nZones en tafels"));
    auto *nota = new QLabel(
        QStringLiteral("Estas zonas ficam só neste posto. Se mais tarde ligares esta loja a um servidor central "
                       "(Gestão → Sincronismo), a primeira sincronização substitui-as pelas que estiverem lá.\n"
                       "These zones stay on this device only. If you later connect this store to a central server "
                       "(Management → Sync), the first sync will replace them with what's there.\n"
                       "Deze zones blijven alleen op dit apparaat. Als je deze winkel later koppelt aan een centrale "
                       "server (Beheer → Synchronisatie), vervangt de eerste synchronisatie ze door wat daar staat."),
        pagina);
    nota->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(cor::destaqueEscuro));
    nota->setAlignment(Qt::AlignCenter);
    nota->setWordWrap(true);
    lay->addWidget(nota);

    auto *cabecalho = new QHBoxLayout();
    const QString estiloCabecalho = QStringLiteral("color: %1; font-size: 10px;").arg(cor::textoSecundario);
    auto *colZona = new QLabel(QStringLiteral("Zona  /  Zone"), pagina);
    colZona->setStyleSheet(estiloCabecalho);
    auto *colMesas = new QLabel(QStringLiteral("Mesas  /  Tables"), pagina);
    colMesas->setStyleSheet(estiloCabecalho);
    cabecalho->addWidget(colZona, 1);
    cabecalho->addWidget(colMesas);
    // Keeps the tables heading above its column: a row ends with a remove button 28 wide after a
    // gap of 8, which makes 36.
    cabecalho->addSpacing(36);
    lay->addLayout(cabecalho);

    layoutZonas = new QVBoxLayout();
    layoutZonas->setSpacing(6);
    lay->addLayout(layoutZonas);

    auto *adicionar = new QPushButton(QStringLiteral("➕  Adicionar zona  /  Add zone  /  Zone toevoegen"), pagina);
    adicionar->setObjectName(QStringLiteral("botaoAdicionarZona"));
    connect(adicionar, &QPushButton::clicked, this, [this] { adicionarLinhaZona(QString(), 4); });
    lay->addWidget(adicionar);
    lay->addStretch();
    return pagina;
}

// Builds one row and adds it in two places that must stay in step: layoutZonas, which shows it,
// and linhasZonas, which concluir() reads. The page owns the widgets; the list holds only pointers
// to them.
void SetupWizardDialog::adicionarLinhaZona(const QString &nome, int mesas)
{
    LinhaZona z;
    z.linha = new QWidget(paginas->widget(2));
    z.linha->setObjectName(QStringLiteral("linhaZona"));
    auto *lay = new QHBoxLayout(z.linha);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(8);

    z.nome = new QLineEdit(nome, z.linha);
    z.nome->setObjectName(QStringLiteral("campoZona"));
    instalarTecladoAlfa(z.nome, QStringLiteral("Zona  /  Zone"), this, 40);
    z.mesas = new QSpinBox(z.linha);
    z.mesas->setObjectName(QStringLiteral("mesasZona"));
    // Zero is allowed, so a zone can be created without tables.
    z.mesas->setRange(0, 60);
    z.mesas->setValue(mesas);
    z.remover = new QPushButton(QStringLiteral("✕"), z.linha);
    z.remover->setObjectName(QStringLiteral("botaoRemoverZona"));
    z.remover->setFixedWidth(28);
    // The constructor's loop over the buttons has already run when a row is added, so each row has
    // to turn this off itself. Otherwise Enter in a name field could press the remove button.
    z.remover->setAutoDefault(false);
    lay->addWidget(z.nome, 1);
    lay->addWidget(z.mesas);
    lay->addWidget(z.remover);

    // The click handler remembers the row's widget and not its index, because indexes move: with
    // three rows, removing the first takes the third from index 2 to index 1.
    QWidget *linha = z.linha;
    connect(z.remover, &QPushButton::clicked, this, [this, linha] { removerLinhaZona(linha); });
    connect(z.nome, &QLineEdit::textChanged, this, &SetupWizardDialog::limparErro);
    connect(z.mesas, &QSpinBox::valueChanged, this, &SetupWizardDialog::limparErro);
    layoutZonas->addWidget(z.linha);
    linhasZonas.append(z);
    atualizarBotoesRemover();
}

// Takes the row out of the layout and the list at once but deletes its widgets later. In between,
// concluir() no longer sees the row, since it reads only the list. A widget that is not in the
// list removes nothing.
void SetupWizardDialog::removerLinhaZona(QWidget *linha)
{
    for (int i = 0; i < linhasZonas.size(); ++i) {
        if (linhasZonas.at(i).linha != linha)
            continue;
        layoutZonas->removeWidget(linha);
        linhasZonas.removeAt(i);
        // The click that asked for this runs inside the row's button.
        linha->hide();
        // Deleting at once would destroy the button while its clicked signal is still being
        // delivered. deleteLater() waits for the event loop, and the hide() before it takes the
        // row off the screen in the meantime.
        linha->deleteLater();
        break;
    }
    // Keeps the list from being left empty, even if a removal is asked for the last row despite
    // its hidden button.
    if (linhasZonas.isEmpty())
        adicionarLinhaZona(QString(), 4);
    atualizarBotoesRemover();
    // The message may have been about the row just removed, such as a zone without a name.
    limparErro();
}

// Has to run after each change in the number of rows. Going from one row to two shows both
// buttons; going back to one hides the button that is left.
void SetupWizardDialog::atualizarBotoesRemover()
{
    // A single row keeps its button hidden, so the last zone cannot be removed.
    const bool varias = linhasZonas.size() >= 2;
    for (const LinhaZona &z : qAsConst(linhasZonas))
        z.remover->setVisible(varias);
}

// Brings the step text and the buttons in line with the current page. The stack does not call it
// by itself, so it must follow each setCurrentIndex().
void SetupWizardDialog::atualizarPasso()
{
    const int pagina = paginas->currentIndex();
    // One arg() call replaces all three %1, so page 0 reads as step 1 in each language. The total
    // of 3 is plain text and does not follow the number of pages.
    rotuloPasso->setText(QStringLiteral("Passo %1 de 3   /   Step %1 of 3   /   Stap %1 van 3").arg(pagina + 1));
    btnVoltar->setVisible(pagina > 0);
    btnConcluir->setText(pagina < 2 ? QStringLiteral("Seguinte  /  Next  /  Volgende")
                                    : QStringLiteral("Concluir  /  Finish  /  Voltooien"));
}

void SetupWizardDialog::limparErro()
{
    rotuloErro->clear();
    rotuloErro->hide();
}

// Turns to the page where the problem can be corrected, which need not be the current one: an
// administrator that cannot be saved is found on page 2 but shown on page 1. It only displays, so
// the caller must itself stop what it was doing.
void SetupWizardDialog::mostrarErro(int pagina, const QString &mensagem)
{
    paginas->setCurrentIndex(pagina);
    atualizarPasso();
    rotuloErro->setText(mensagem);
    rotuloErro->show();
}

// Going back checks and undoes nothing. On page 0, where the button is hidden, it only clears the
// message.
void SetupWizardDialog::voltar()
{
    limparErro();
    const int pagina = paginas->currentIndex();
    if (pagina > 0) {
        paginas->setCurrentIndex(pagina - 1);
        atualizarPasso();
    }
}

// Moves one page forward, or finishes from the last one. Only page 1 can refuse, and it reports
// the first problem found: name, then the form of the PIN, then the confirmation.
void SetupWizardDialog::seguinte()
{
    limparErro();
    switch (paginas->currentIndex()) {
    case 0:
        paginas->setCurrentIndex(1);
        atualizarPasso();
        break;
    case 1: {
        // Adds the lower limit that the field's validator leaves open: "123" is refused, "1234"
        // passes. The anchors make the whole text count, and being static, the expression is built
        // only once.
        static const QRegularExpression padraoPin(QStringLiteral("^[0-9]{4,10}$"));
        const QString pin = campoPin->text().trimmed();
        if (campoNome->text().trimmed().isEmpty())
            mostrarErro(1, QStringLiteral("Introduz um nome.\nEnter a name.\nVoer een naam in."));
        else if (!padraoPin.match(pin).hasMatch())
            mostrarErro(1, QStringLiteral("O PIN deve ter só números, entre 4 e 10.\n"
                                          "The PIN must be numbers only, between 4 and 10.\n"
                                          "De PIN mag alleen cijfers bevatten, tussen 4 en 10."));
        else if (pin != campoPinConfirmar->text().trimmed())
            mostrarErro(1, QStringLiteral("Os PINs não coincidem.\nThe PINs don't match.\nDe PIN's komen niet overeen."));
        else {
            paginas->setCurrentIndex(2);
            atualizarPasso();
        }
        break;
    }
    default:
        concluir();
        break;
    }
}

// Checks first, then writes step by step. There is no rollback here: when a step fails, what the
// earlier ones stored remains, and the next press runs them all again with the current contents of
// the fields.
void SetupWizardDialog::concluir()
{
    limparErro();
    QAbstractButton *idiomaEscolhido = grupoIdioma->checkedButton();
    QAbstractButton *moduloEscolhido = grupoModulo->checkedButton();
    // No module button is checked only when the module is locked and its stored code has no
    // button. The finish then goes on and leaves that code untouched.
    if (!idiomaEscolhido || (!moduloEscolhido && !moduloFixo))
        return;
    // Looks at all the names before the first write, so a blank zone name stops the finish with
    // nothing stored yet.
    for (const LinhaZona &z : qAsConst(linhasZonas)) {
        if (z.nome->text().trimmed().isEmpty()) {
            mostrarErro(2, QStringLiteral("Todas as zonas precisam de um nome.\nEvery zone needs a name.\n"
                                          "Elke zone heeft een naam nodig."));
            return;
        }
    }
    if (!db)
        return;

    const QString idioma = idiomaEscolhido->property("codigo").toString();
    I18n::definirIdiomaGlobal(db, idioma);
    // The same rule as every other writer of the module: once a document exists, only the
    // stored module may be written.
    if (moduloEscolhido) {
        const QString modulo = moduloEscolhido->property("codigo").toString();
        if (AppFiscal::moduloGravavel(db, modulo))
            db->configSet(QStringLiteral("fiscal_modulo"), modulo);
    }
    // Must follow the write of the module; loaded before it, the fiscal settings could only
    // reflect the earlier value.
    AppFiscal::carregar(db);

    // The administrator takes the place of the seeded manager, found by its id, so users
    // added before the finish stay as they are and the seeded PIN opens nothing once the
    // wizard is done; a retry updates the user an earlier attempt saved. Without the seeded
    // user (deleted meanwhile) the administrator is a new user.
    Utilizador admin;
    // Suppose the seeded user is gone and the first attempt creates user 7, but the zones then
    // fail. idAdministrador is 7 by then, so the retry updates that user; looking for id 1 again
    // would find nobody and add a second administrator.
    const int idProcurado = idAdministrador > 0 ? idAdministrador : ID_UTILIZADOR_SEMEADO;
    if (!gestao::registoPorId(db->listarUtilizadores(), idProcurado, &admin))
        admin = Utilizador();
    // Only the fields set below are replaced. Whatever else a found record holds, its id included,
    // goes back to the database as it was read.
    admin.nome = campoNome->text().trimmed();
    admin.pin_code = campoPin->text().trimmed();
    admin.idioma = idioma;
    admin.ativo = true;
    admin.usa_pos = true;
    admin.gestor_pos = true;
    admin.super_user = true;
    admin.papel = QStringLiteral("admin");
    QString erro;
    bool gravado = db->gestaoSalvarUtilizador(admin, &erro);
    if (gravado) {
        // Kept before the uid step and the zones, so a failure in either still leaves the retry
        // knowing which user to update. An id of zero or less means that the record was new and
        // must be looked up.
        idAdministrador = admin.id;
        if (idAdministrador <= 0) {
            // A new row: its PIN is now held by no other user, so it finds the row.
            for (const Utilizador &u : db->listarUtilizadores()) {
                if (u.pin_code == admin.pin_code) {
                    idAdministrador = u.id;
                    break;
                }
            }
        }
        // The seeded manager taken over in place has no uid; without one, a central user
        // of the same id would overwrite the administrator in a pull once it is sent.
        gravado = db->garantirUidUtilizador(idAdministrador, &erro);
    }
    // Covers both the save and the uid, since gravado holds the result of the last one that ran.
    // The database's own message is preferred, with the general text for when it gives none.
    if (!gravado) {
        mostrarErro(1, erro.isEmpty() ? QStringLiteral("Erro ao criar o utilizador.\nError creating the user.\n"
                                                       "Fout bij aanmaken gebruiker.")
                                      : erro);
        return;
    }

    QList<ZonaInicial> zonas;
    for (const LinhaZona &z : qAsConst(linhasZonas))
        zonas.append(ZonaInicial{z.nome->text().trimmed(), z.mesas->value()});
    // The same variable served the administrator's steps; emptied, it cannot show an old text for
    // a failure of this one.
    erro.clear();
    if (!db->configurarZonasMesasIniciais(zonas, &erro)) {
        mostrarErro(2, erro.isEmpty() ? QStringLiteral("Erro ao criar as zonas.\nError creating the zones.\n"
                                                       "Fout bij aanmaken zones.")
                                      : erro);
        return;
    }

    erro.clear();
    // The mark is the last write, so it is set only once the administrator and the zones have been
    // stored without a reported failure.
    if (!db->marcarSetupConcluido(&erro)) {
        // Accepted without the mark, the wizard would come back at the next start over a
        // store already set up; staying here lets the owner try again.
        mostrarErro(2, erro);
        return;
    }
    accept();
}
