/*
 * Builds the repeated parts of the management screens: headers, cards, value rows, tables and
 * editor dialogs. Most functions create widgets, place them in the layout or parent they are given
 * and return the one the caller goes on to fill or connect. An editor runs in two steps:
 * montarDialogoEditor builds the frame and returns the form for its rows, then executarEditor
 * takes over the Save button and shows the dialog. Tables carry their header keys in a property
 * and their row ids in the items of column 0, so later calls need nothing but the table. Two small
 * classes hold a wait cursor or a progress dialog for the length of a scope.
 */
#include "ui/management/gestaoauxiliar.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/rolagemvertical.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaowidget.h"
#include "ui/tema.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cor = tema::cor;
namespace medida = tema::medida;

namespace gestao {

// These sheets are built once, when the program starts. They have no selector, so on a container
// they reach its descendants too, which is why the label styles reset background and border for
// themselves.
const QString estiloTituloSeccao
    = QStringLiteral("color: %1; font-size: %2px; font-weight: bold; letter-spacing: .5px; "
                     "background: transparent; border: none;")
          .arg(cor::textoSecundario, QString::number(medida::letraNota));
const QString estiloAviso = QStringLiteral("color: %1; font-size: %2px; background: transparent; border: none;")
                                .arg(cor::textoApagado, QString::number(medida::letraNota));
const QString estiloInfoLista = QStringLiteral("color:%1;font-size:%2px;background:transparent;")
                                    .arg(cor::textoSecundario, QString::number(medida::letraNota));
const QString estiloCartao = QStringLiteral("background: %1; border: 1px solid %2; border-radius: %3px;")
                                 .arg(cor::controlo, cor::borda, QString::number(medida::raioCartao));
const QString estiloSeparador = tema::estiloLinha(cor::borda);

namespace {

// Where a table keeps the keys of its column headers.
const char *const propriedadeColunas = "i18nKeysColunas";

} // namespace

QString t(const char *chave, const QVariantMap &vars)
{
    return I18n::t(QString::fromLatin1(chave), vars);
}

void traduzir(QLabel *rotulo, const char *chave)
{
    if (rotulo)
        rotulo->setText(t(chave));
}

void traduzir(QAbstractButton *botao, const char *chave)
{
    if (botao)
        botao->setText(t(chave));
}

// Both `voltar` and `atualizar` are written to without a check, so the caller must pass real
// addresses. The two buttons come back unconnected.
QWidget *criarCabecalho(QWidget *pai, QWidget *titulo, const char *nomeVoltar, QPushButton **voltar,
    const char *nomeAtualizar, QPushButton **atualizar)
{
    auto *cabecalho = new QWidget(pai);
    cabecalho->setFixedHeight(medida::alturaCabecalho);
    cabecalho->setStyleSheet(
        QStringLiteral("background: %1; border-bottom: 1px solid %2;").arg(cor::pagina, cor::divisoria));
    auto *linha = new QHBoxLayout(cabecalho);
    linha->setContentsMargins(16, 0, 16, 0);

    *voltar = new QPushButton(t("gestao.voltar"), cabecalho);
    (*voltar)->setObjectName(QString::fromLatin1(nomeVoltar));
    (*voltar)->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: 1px solid %1; border-radius: 20px; color: %2; "
        "font-size: 13px; font-weight: bold; padding: 6px 16px; min-height: 0; }"
        "QPushButton:hover { background: %3; }")
                                 .arg(cor::borda, cor::destaque, cor::controlo));
    linha->addWidget(*voltar);
    linha->addSpacing(12);
    // The layout makes the header the parent of `titulo`, so the header deletes it from then on.
    // The stretch that follows keeps back button and title at the left and pushes the refresh
    // button to the right edge.
    linha->addWidget(titulo);
    linha->addStretch(1);

    *atualizar = new QPushButton(t("gestao.atualizar"), cabecalho);
    (*atualizar)->setObjectName(QString::fromLatin1(nomeAtualizar));
    (*atualizar)->setStyleSheet(GestaoWidget::estiloBotao);
    linha->addWidget(*atualizar);
    return cabecalho;
}

// The card must not have a layout yet, since a widget does not accept a second one. The caller
// adds its rows to the returned layout, below the title and the line.
QVBoxLayout *montarCartao(QWidget *cartao, const QMargins &margens, int espacamento, QLabel *titulo)
{
    cartao->setStyleSheet(estiloCartao);
    auto *layout = new QVBoxLayout(cartao);
    layout->setContentsMargins(margens);
    layout->setSpacing(espacamento);
    titulo->setStyleSheet(estiloTituloSeccao);
    layout->addWidget(titulo);
    layout->addWidget(criarSeparador(estiloSeparador, cartao));
    return layout;
}

QDateEdit *criarCampoData(const QDate &data, const char *nomeObjeto, QWidget *pai)
{
    auto *campo = new QDateEdit(data, pai);
    campo->setObjectName(QString::fromLatin1(nomeObjeto));
    campo->setCalendarPopup(true);
    campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The calendar's drop-down button in the light arrow of the dark screens. The style takes
    // the button's width off the text's room but its size hint does not add it, which left the
    // year's last digit hidden: the field is made wide enough for a whole date, its borders,
    // paddings and button, and the text field's own margins (4) and cursor (1).
    constexpr int borda = 1, margem = 10, botao = 24;
    // The first arg call fills %1 to %4 together; each later one fills the lowest number left, so
    // borda goes to %5, margem to %6 and botao to %7. The order of these calls must follow the
    // numbers.
    campo->setStyleSheet(QStringLiteral(
        "QDateEdit { background: %1; border: %5px solid %2; border-radius: %4px; color: %3; "
        "padding: 6px %6px; font-size: 13px; }"
        "QDateEdit::drop-down { subcontrol-origin: border; subcontrol-position: top right; width: %7px;"
        " background: %2; border: none; border-top-right-radius: %4px; border-bottom-right-radius: %4px; }"
        "QDateEdit::down-arrow { image: url(:/icons/seta_baixo.png); width: 12px; height: 7px; }")
                           .arg(cor::controlo, cor::borda, cor::textoForte, QString::number(medida::raioControlo))
                           .arg(borda)
                           .arg(margem)
                           .arg(botao));
    // The sheet's 13 px font reaches campo->font() when the widget is polished. Measured before
    // that, the date would be sized in the default font.
    campo->ensurePolished();
    const int larguraData = QFontMetrics(campo->font()).horizontalAdvance(QStringLiteral("00/00/0000"));
    // If the date measures 70 px, the minimum is 70 + 2 * (1 + 10) + 24 + 4 + 1 = 121.
    campo->setMinimumWidth(larguraData + 2 * (borda + margem) + botao + 4 + 1);
    return campo;
}

// Adds a row with the name at the left and the value at the right, and returns the value label for
// the caller to fill. The row takes over `nome`; until a value is set it shows a dash.
QLabel *criarLinhaValor(QVBoxLayout *destino, QLabel *nome, int tamanhoFonte)
{
    auto *linha = new QWidget;
    linha->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(nome);
    layout->addStretch(1);
    auto *valor = new QLabel(QStringLiteral("—"));
    // A value may come from the server or a file (a store's name, its address): never markup.
    valor->setTextFormat(Qt::PlainText);
    valor->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: bold; background: transparent; "
                                        "border: none;")
                             .arg(cor::textoForte, QString::number(tamanhoFonte)));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long value breaks into several lines instead of widening the card.
    valor->setWordWrap(true);
    layout->addWidget(valor, 0, Qt::AlignRight);
    destino->addWidget(linha);
    return valor;
}

// The line is a frame 1 px high with no frame shape of its own, so its look comes from `estilo`
// alone.
QFrame *criarSeparador(const QString &estilo, QWidget *pai)
{
    auto *linha = new QFrame(pai);
    linha->setFixedHeight(1);
    linha->setStyleSheet(estilo);
    return linha;
}

// The page must have no layout yet. What the caller adds to the returned layout goes into the
// scrolled content, not into the page itself.
QVBoxLayout *criarConteudoRolante(QWidget *pagina, const char *nomeObjeto, int espacamento)
{
    auto *layoutPagina = new QVBoxLayout(pagina);
    layoutPagina->setContentsMargins(0, 0, 0, 0);
    layoutPagina->setSpacing(0);

    auto *rolagem = new QScrollArea(pagina);
    rolagem->setObjectName(QString::fromLatin1(nomeObjeto));
    // The content follows the width of the area; without this it would stay at its own size hint.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    layoutPagina->addWidget(rolagem, 1);

    auto *conteudo = new QWidget;
    conteudo->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QVBoxLayout(conteudo);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(espacamento);
    // Rows keep together at the top when the content is shorter than the page, rather than
    // spreading over the free height.
    layout->setAlignment(Qt::AlignTop);
    // The content already has its layout at this point, as QScrollArea needs in order to show it.
    // The area owns the content from here on.
    rolagem->setWidget(conteudo);
    return layout;
}

QVBoxLayout *layoutDePagina(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    return layout;
}

// The stretch keeps `novo` at the left and the two buttons that act on a chosen row at the right.
void juntarBarra(QVBoxLayout *layout, QPushButton *novo, QPushButton *editar, QPushButton *eliminar)
{
    auto *barra = new QHBoxLayout;
    barra->addWidget(novo);
    barra->addStretch(1);
    barra->addWidget(editar);
    barra->addWidget(eliminar);
    layout->addLayout(barra);
}

void definirCabecalhos(QTableWidget *tabela, const QStringList &chaves)
{
    // The keys travel with the table, so a change of language needs no list kept by the screen.
    tabela->setProperty(propriedadeColunas, chaves);
    retraduzirCabecalhos(tabela);
}

void retraduzirCabecalhos(QTableWidget *tabela)
{
    if (!tabela)
        return;
    QStringList textos;
    const QStringList chaves = tabela->property(propriedadeColunas).toStringList();
    // An empty key gives an empty title instead of being skipped, so the titles after it stay over
    // their own columns.
    for (const QString &chave : chaves)
        textos << (chave.isEmpty() ? QString() : I18n::t(chave));
    // A table that never had keys stored ends up with an empty list here, and its titles stay as
    // they are.
    tabela->setHorizontalHeaderLabels(textos);
}

QTableWidget *criarTabelaLista(QWidget *pai, const char *nome, const QStringList &chaves, int colunaEsticada)
{
    // The number of keys sets the number of columns, so a column without a title still needs an
    // empty entry in `chaves`.
    auto *tabela = new QTableWidget(0, int(chaves.size()), pai);
    tabela->setObjectName(QString::fromLatin1(nome));
    definirCabecalhos(tabela, chaves);
    tabela->setStyleSheet(GestaoWidget::estiloTabela);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->verticalHeader()->hide();
    // Every column as wide as its title and cells need, in every language; one of them
    // may take the free width.
    tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This has to come after the call for the whole header, which would otherwise overwrite the
    // mode of this one column. A negative colunaEsticada means that no column stretches.
    if (colunaEsticada >= 0)
        tabela->horizontalHeader()->setSectionResizeMode(colunaEsticada, QHeaderView::Stretch);
    return tabela;
}

// Returns the current row, or -1 once the user has been told that none is chosen, so the caller
// can simply stop on a negative result. A null table gives -1 without a message.
int linhaAtual(QWidget *pai, QTableWidget *tabela, const QString &titulo, const QString &texto, const char *nomeObjeto)
{
    if (!tabela)
        return -1;
    const int linha = tabela->currentRow();
    if (linha < 0)
        mostrarMensagem(pai, QMessageBox::Information, titulo, texto, nomeObjeto);
    return linha;
}

// `marcador` is the name of the variable in the message that `nome` is put into; it has to match
// the one used by the text of chaveMensagem.
bool perguntarEliminar(
    QWidget *pai, const QString &titulo, const char *chaveMensagem, const QString &nome, const char *marcador)
{
    return I18n::perguntarSimNao(pai, titulo, t(chaveMensagem, { { QString::fromLatin1(marcador), nome } }));
}

CursorEspera::CursorEspera()
{
    // Qt keeps override cursors on a stack, so waits can be nested: each object pushes one and its
    // destructor pops one, also when the scope is left early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera()
{
    QApplication::restoreOverrideCursor();
}

EsperaComProgresso::EsperaComProgresso(DatabaseManager *db, QWidget *pai)
    : db(db)
    , progresso(new QProgressDialog(pai))
{
    progresso->setObjectName(QStringLiteral("progressoCopia"));
    progresso->setWindowTitle(t("gestao.config_util_copia_progresso"));
    progresso->setLabelText(t("gestao.config_util_copia_progresso"));
    // A copy half made is of no use and the job after it must not start on a guess: it
    // runs to its end.
    progresso->setCancelButton(nullptr);
    // With a modal QProgressDialog, setValue also processes pending events. That lets the bar
    // repaint during a long job, and it means that other handlers can run in the middle of it.
    progresso->setWindowModality(Qt::WindowModal);
    // The dialog stays hidden for jobs expected to end within half a second.
    progresso->setMinimumDuration(500);
    // Nothing shows before the first copy's first step.
    progresso->reset();
    // Without a database there is nothing to listen to, and the dialog is never shown.
    if (!db)
        return;
    // The callback already in place is kept so that it can be called along with this one and put
    // back at the end. Nested objects must therefore be destroyed in the reverse order of their
    // creation, as scopes do.
    anterior = db->progressoCopias();
    // The callback uses `this`, so it must not stay registered longer than the object lives.
    db->definirProgressoCopias([this](qint64 feitas, qint64 total) {
        progresso->setMaximum(int(qMin<qint64>(total, INT_MAX)));
        progresso->setValue(int(qMin(feitas, total)));
        if (anterior)
            anterior(feitas, total);
    });
}

EsperaComProgresso::~EsperaComProgresso()
{
    // The callback is taken out before the dialog is deleted, because a step reported in between
    // would use the deleted dialog.
    if (db)
        db->definirProgressoCopias(anterior);
    delete progresso;
}

// Builds the frame of an editor in a dialog that has no layout yet, and returns the empty form for
// the caller's rows. The button row sits below the scroll area, so Save and Cancel stay in view
// when the form scrolls.
QFormLayout *montarDialogoEditor(QDialog &dialogo, const char *nome, const QString &titulo, int larguraMinima,
    const QString &estiloDialogo, const QString &estiloBotoes)
{
    dialogo.setObjectName(QString::fromLatin1(nome));
    dialogo.setWindowTitle(titulo);
    dialogo.setMinimumWidth(larguraMinima);
    // The form, its rows of several widgets, its check boxes and the button row show the
    // dialog's own background, whatever the screen that opened the dialog paints its
    // widgets with.
    // Every editor's check boxes show their box, ticked or not.
    dialogo.setStyleSheet(estiloDialogo
        + QStringLiteral("QScrollArea#rolagemEditor, QWidget#conteudoEditor, QWidget#conteudoEditor > .QWidget,"
                         " QCheckBox, QDialogButtonBox#botoesDialogo { background: transparent; border: none; }")
        + tema::estiloCaixaMarcar());

    auto *exterior = new QVBoxLayout(&dialogo);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->setSpacing(0);
    // The editor opens as large as its form, within the screen; only a form taller than
    // the screen scrolls, and only up and down.
    auto *rolagem = new RolagemVertical(&dialogo);
    rolagem->setObjectName(QStringLiteral("rolagemEditor"));
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("conteudoEditor"));
    auto *formulario = new QFormLayout(conteudo);
    formulario->setSpacing(12);
    formulario->setContentsMargins(20, 20, 20, 16);
    rolagem->setWidget(conteudo);
    rolagem->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget switches this property on for the content, so it is cleared after
    // that call; done earlier it would have no effect.
    conteudo->setAutoFillBackground(false);
    exterior->addWidget(rolagem, 1);
    // The form is still empty here, which does no harm: the size is taken when the dialog is
    // shown, after the caller has added the rows.
    abrirNoTamanhoDoConteudo(&dialogo);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialogo);
    botoes->setObjectName(QStringLiteral("botoesDialogo"));
    botoes->button(QDialogButtonBox::Save)->setText(t("comum.guardar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(t("comum.cancelar"));
    botoes->setStyleSheet(estiloBotoes);
    botoes->setContentsMargins(20, 8, 20, 16);
    // This plain accept serves dialogs run on their own; executarEditor removes it so that Save
    // can be refused.
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    exterior->addWidget(botoes);
    return formulario;
}

// Runs the editor until it is saved or cancelled. `guardar` checks and stores, and returns false
// to refuse. A refusal from the Save button leaves the dialog open with its contents; Cancel ends
// the loop and gives false.
bool executarEditor(QDialog &dialogo, const std::function<bool()> &guardar)
{
    bool guardado = false;
    if (auto *botoes = dialogo.findChild<QDialogButtonBox *>()) {
        // Without this the dialog would close on Save before `guardar` had its say. It has to name
        // the same signal and slot as the connection in montarDialogoEditor.
        QObject::disconnect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
        QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, [&dialogo, &guardado, &guardar] {
            if (guardar()) {
                // Set before accept() so that the loop below knows the work is done.
                guardado = true;
                dialogo.accept();
            }
        });
    }
    // Accepted without its Save button (a test's script): the same checks, and a refusal
    // brings the editor back as it was left.
    while (executarModal(&dialogo) == QDialog::Accepted) {
        // The flag is tested first, so data stored through the Save button is not stored a second
        // time.
        if (guardado || guardar())
            return true;
    }
    return false;
}

void remedirSeparadores(QWidget *raiz)
{
    if (!raiz)
        return;
    // A label changed while its bar was hidden keeps the size of the old text until the
    // bar lays its tabs out again (a tab pressed, its font changed), and the new text is
    // cut to fit it. The bar is told its font changed, which measures every label again.
    const auto barras = raiz->findChildren<QTabBar *>();
    for (QTabBar *b : barras) {
        // sendEvent delivers at once and does not take ownership, so an event on the stack is
        // enough and each bar gets a fresh one.
        QEvent mudanca(QEvent::FontChange);
        QCoreApplication::sendEvent(b, &mudanca);
    }
}

namespace {

// Keeps the mouse wheel from changing a combo or spin box that the user is merely scrolling past.
// When a field is polished the filter stops the wheel from giving it focus; when the wheel turns
// over a field without focus, the filter passes the turn to the scroll area around it.
class FiltroRoda : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // The filter sits on the application and sees the events of all its objects, so the cheap
        // test on the type comes before any cast.
        if (evento->type() != QEvent::Wheel && evento->type() != QEvent::Polish)
            return false;
        auto *w = qobject_cast<QWidget *>(objeto);
        const auto ehCampo = [](QWidget *x) {
            return x && (qobject_cast<QComboBox *>(x) || qobject_cast<QAbstractSpinBox *>(x));
        };
        // The wheel reaches an editable combo's or a spin box's inner line edit first.
        QWidget *campo = ehCampo(w) ? w : (w && ehCampo(w->parentWidget()) ? w->parentWidget() : nullptr);
        if (!campo)
            return false;
        if (evento->type() == QEvent::Polish) {
            // StrongFocus still allows Tab and a click, but not the wheel. Other policies, NoFocus
            // for one, are left alone, and so is the inner line edit, for which `campo` differs
            // from `w`.
            if (campo == w && campo->focusPolicy() == Qt::WheelFocus)
                campo->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        // A field the user has entered keeps the wheel and changes its value as usual.
        if (campo->hasFocus())
            return false;
        // The nearest scroll area above the field gets the event. It passes through this filter
        // again on its way to the scroll bar and is let through there, as a scroll bar is not one
        // of these fields.
        for (QWidget *p = campo->parentWidget(); p; p = p->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(p)) {
                QCoreApplication::sendEvent(area->verticalScrollBar(), evento);
                break;
            }
        }
        // The event stops here even if no scroll area was found, so the field's value does not
        // change.
        return true;
    }
};

} // namespace

// Can be called repeatedly, as one filter serves the whole program. A call made before the
// application object exists does nothing and does not block a later one. Fields polished before
// the filter is in place keep their old focus policy, so it belongs ahead of the first screen.
void rodaSoComFoco()
{
    static FiltroRoda *filtro = nullptr;
    if (filtro || !QCoreApplication::instance())
        return;
    filtro = new FiltroRoda(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtro);
}

QLineEdit *criarCampoNome(QDialog &dialogo, const QString &nome)
{
    // The field has no parent yet and gets one when the caller adds it to a form; `dialogo` is the
    // parent of the keyboard, and 60 is the length limit handed to it.
    auto *campo = new QLineEdit(nome);
    campo->setObjectName(QStringLiteral("campoNome"));
    instalarTecladoAlfa(campo, t("gestao.campo_nome"), &dialogo, 60);
    return campo;
}

QCheckBox *criarCaixa(const char *nome, const char *chave, bool marcada)
{
    auto *caixa = new QCheckBox(t(chave));
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setChecked(marcada);
    return caixa;
}

QPushButton *criarBotaoCelula(const char *nome, const char *chave)
{
    auto *botao = new QPushButton(t(chave));
    botao->setObjectName(QString::fromLatin1(nome));
    // The added rule comes last, so its padding wins over one set earlier for the same selector
    // and the button fits a table row.
    botao->setStyleSheet(GestaoWidget::estiloBotao + QStringLiteral("QPushButton { padding: 3px 12px; }"));
    return botao;
}

// Fixes the column at the widest of its title and its cell widgets. With a title of 80 px and a
// button of 90 px the width is 90 + 13 = 103. It is a single measurement, so it has to be repeated
// when rows are added or the language changes.
void alargarColunaDeBotoes(QTableWidget *tabela, int coluna)
{
    // The table sheet pads every cell by 6 pixels, cell widgets too, and draws a grid line.
    constexpr int folgaCelula = 2 * 6 + 1;
    QHeaderView *cabecalho = tabela->horizontalHeader();
    int largura = cabecalho->sectionSizeHint(coluna);
    for (int linha = 0; linha < tabela->rowCount(); ++linha) {
        if (QWidget *w = tabela->cellWidget(linha, coluna)) {
            // A button not shown yet has not had its style sheet applied, and its size hint would
            // leave out the padding.
            w->ensurePolished();
            largura = qMax(largura, w->sizeHint().width() + folgaCelula);
        }
    }
    // The mode changes first, because a column in ResizeToContents or Stretch mode does not take a
    // width set by code.
    cabecalho->setSectionResizeMode(coluna, QHeaderView::Fixed);
    tabela->setColumnWidth(coluna, largura);
}

// The id is stored in the item under Qt::UserRole. idDaLinha looks for it in column 0, so this
// item belongs in the first column of its row.
QTableWidgetItem *celulaComId(const QString &texto, int id)
{
    auto *item = new QTableWidgetItem(texto);
    item->setData(Qt::UserRole, id);
    return item;
}

QTableWidgetItem *celulaCentrada(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString textoEstado(bool ativo)
{
    return ativo ? t("gestao.estado_ativo") : t("gestao.estado_inativo");
}

int idDaLinha(const QTableWidget *tabela, int linha)
{
    const QTableWidgetItem *item = tabela->item(linha, 0);
    // A row without an item, or an item without an id, gives 0, and so does row -1 when nothing is
    // selected; callers can take 0 as "no record" as long as real ids start above it.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QString nomeDaLinha(const QTableWidget *tabela, int linha)
{
    const QTableWidgetItem *item = tabela->item(linha, 0);
    return item ? item->text() : QString();
}

void selecionarPorValor(QComboBox *combo, const QVariant &valor)
{
    const int indice = combo->findData(valor);
    // A value that is not in the list selects the first entry instead of leaving the combo blank.
    // In an empty combo the index stays at -1.
    combo->setCurrentIndex(indice >= 0 ? indice : 0);
}

// Joins the lines of a printer test page with line feeds, with none after the last line. The fixed
// text is written without accents, while `identificacao` and `destino` go in as they come, neither
// cut nor wrapped.
QString paginaTeste(const QString &identificacao, const QString &destino)
{
    return QStringList {
        QStringLiteral("================================"),
        QStringLiteral("     TESTE DE IMPRESSAO"),
        QStringLiteral("================================"),
        identificacao,
        QStringLiteral("Destino: ") + destino,
        QStringLiteral("--------------------------------"),
        QStringLiteral("Se consegues ler isto, a ligacao"),
        QStringLiteral("a esta impressora esta OK."),
        QStringLiteral("--------------------------------"),
    }
        .join(QLatin1Char('\n'));
}

} // namespace gestao
