/*
 * Builds keypad dialogs in stages around one panel widget, and maps both screen and hardware keys
 * onto the same set of callbacks. iniciarPainelTeclado comes first and returns the panel with its
 * row layout; the caller then appends display, key grid and action row in the order they should
 * appear. montarPainelTeclado comes last, because it measures the finished panel, fixes the dialog
 * to that size and hands the panel to a graphics scene. The entered value is not kept here: keys
 * call the functions in AcoesTeclado, and the dialog that supplied them updates its own state.
 */
#include "ui/front/molduratecladopainel.h"

#include "app/i18n.h"
#include "ui/front/painelescalavelview.h"
#include "ui/tema.h"

#include <QDialog>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace cor = tema::cor;

namespace {

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

} // namespace

void repetirAoSegurar(QPushButton *tecla)
{
    // Qt emits clicked on each repeat, so a handler connected to clicked needs nothing extra. The
    // first repeat comes 400 ms after the press and the next ones every 80 ms, about twelve a
    // second; a shorter tap still gives a single click.
    tecla->setAutoRepeat(true);
    tecla->setAutoRepeatDelay(400);
    tecla->setAutoRepeatInterval(80);
}

// The keys and the action buttons carry a side padding, so a long translation widens the
// panel rather than running into the key's edge.
QPushButton *criarTeclaPainel(const QString &texto, int tamanhoLetraPx, int alturaMinima, int larguraMinima)
{
    auto *tecla = new QPushButton(texto);
    tecla->setFocusPolicy(Qt::NoFocus);
    tecla->setMinimumHeight(alturaMinima);
    // With 0 the width is left to the text and its padding, and to the layout the key is placed
    // in.
    if (larguraMinima > 0)
        tecla->setMinimumWidth(larguraMinima);
    // The size is filled in first because arg replaces the lowest marker left, %1. The call with
    // several colours then fills %2 to %6 in the order given, so adding a colour means keeping
    // markers and arguments in step.
    tecla->setStyleSheet(QStringLiteral(
                             "QPushButton { background: %2; border: 1px solid %3; border-radius: 8px;"
                             " font-weight: bold; font-size: %1px; color: %4; padding: 0 8px; }"
                             "QPushButton:pressed { background: %5; color: %6; }")
                             .arg(tamanhoLetraPx)
                             .arg(cor::controloBase, cor::bordaBase, cor::textoBase, cor::realce, cor::textoSobreCor));
    return tecla;
}

// Sets no height of its own: adicionarAcoesTeclado gives the button its minimum, and a caller
// building another action row has to do the same.
QPushButton *criarBotaoCancelarPainel(const QString &texto, int tamanhoLetraPx)
{
    auto *botao = new QPushButton(texto);
    botao->setObjectName(QStringLiteral("botaoCancelar"));
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setStyleSheet(QStringLiteral(
                             "QPushButton { background: %2; border: 1px solid %3; border-radius: 8px;"
                             " color: %4; font-size: %1px; padding: 0 12px; }")
                             .arg(tamanhoLetraPx)
                             .arg(cor::controloBase, cor::bordaBase, cor::textoSecundario));
    return botao;
}

QPushButton *criarBotaoConfirmarPainel(const QString &texto, int tamanhoLetraPx)
{
    auto *botao = new QPushButton(texto);
    botao->setObjectName(QStringLiteral("botaoConfirmar"));
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setStyleSheet(QStringLiteral(
                             "QPushButton { background: %2; border: none; border-radius: 8px;"
                             " color: %3; font-weight: bold; font-size: %1px; padding: 0 12px; }")
                             .arg(tamanhoLetraPx)
                             .arg(cor::confirmar, cor::textoSobreCor));
    return botao;
}

// Expects a dialog that has no layout yet, since the new one installs itself on it. Nothing owns
// the panel between this call and montarPainelTeclado, so each start needs its matching finish.
PainelTeclado iniciarPainelTeclado(QDialog *dialogo, const QString &titulo, const MedidasPainelTeclado &medidas,
                                   const QString &nomePainel, const QString &nomeTitulo)
{
    dialogo->setWindowTitle(titulo);
    dialogo->setModal(true);
    dialogo->setMinimumWidth(medidas.larguraMinima);

    PainelTeclado p;
    p.layoutDialogo = new QVBoxLayout(dialogo);
    // The view must get the whole dialog, which is later fixed to the panel's exact size. A margin
    // of 10 on each side of a 400 px panel would leave the view 380 px, and it would shrink the
    // keys to 95%.
    p.layoutDialogo->setContentsMargins(0, 0, 0, 0);

    p.painel = new QWidget;
    p.painel->setObjectName(nomePainel);
    // Lets the scene's background brush show through. Without a selector the rule also reaches the
    // child widgets, so the keys and the display set backgrounds of their own.
    p.painel->setStyleSheet(QStringLiteral("background: transparent;"));
    p.linhas = new QVBoxLayout(p.painel);
    p.linhas->setContentsMargins(medidas.margem, medidas.margem, medidas.margem, medidas.margem);
    p.linhas->setSpacing(medidas.espacamento);

    auto *rotulo = new QLabel(titulo, p.painel);
    rotulo->setObjectName(nomeTitulo);
    rotulo->setStyleSheet(
        QStringLiteral("font-size: %1px; font-weight: bold; color: %2;").arg(medidas.letraTitulo).arg(cor::textoBase));
    p.linhas->addWidget(rotulo);
    return p;
}

// Appends below the rows already present, so the moment of the call decides the position. The
// panel owns the label; the caller keeps the pointer only to change its text.
QLabel *adicionarDisplayTeclado(const PainelTeclado &painel, const QString &nome, int tamanhoLetraPx,
                                Qt::Alignment alinhamento)
{
    auto *display = new QLabel(painel.painel);
    display->setObjectName(nome);
    display->setAlignment(alinhamento);
    display->setStyleSheet(QStringLiteral(
                               "font-size: %1px; font-weight: bold; color: %2; background: %3;"
                               " border: 1px solid %4; border-radius: 8px; padding: 12px 16px;")
                               .arg(tamanhoLetraPx)
                               .arg(cor::textoSobreCor, cor::pagina, cor::borda));
    painel.linhas->addWidget(display);
    return display;
}

QPushButton *criarTeclaDigitos(const QString &texto)
{
    QPushButton *tecla = criarTeclaPainel(texto, 20, 52);
    tecla->setObjectName(QStringLiteral("tecla") + texto);
    return tecla;
}

// The grid and its keys have no parent until the caller adds the grid to the panel's layout.
// `digito` must be set, as it is called without a check.
QGridLayout *criarGrelhaDigitos(QObject *contexto, const std::function<void(int)> &digito)
{
    auto *grelha = new QGridLayout;
    grelha->setSpacing(6);
    for (int d = 1; d <= 9; ++d) {
        QPushButton *tecla = criarTeclaDigitos(QString::number(d));
        // The function is captured by copy because the reference may end with this call. With
        // `contexto` as receiver, the connection goes when that object is destroyed, so a callback
        // into it cannot run afterwards.
        QObject::connect(tecla, &QPushButton::clicked, contexto, [digito, d] { digito(d); });
        // Counting from d - 1 puts 1 at the top left: 5 gives 4 / 3 = row 1 and 4 % 3 = column 1,
        // and 7 gives row 2, column 0.
        grelha->addWidget(tecla, (d - 1) / 3, (d - 1) % 3);
    }
    QPushButton *zero = criarTeclaDigitos(QStringLiteral("0"));
    QObject::connect(zero, &QPushButton::clicked, contexto, [digito] { digito(0); });
    grelha->addWidget(zero, 3, 1);
    return grelha;
}

// Needs all five functions of `acoes` set, since none is tested before it is called. The struct
// itself may be a temporary: each handler copies the one function it uses.
QGridLayout *criarGrelhaValor(QObject *contexto, const QString &nomeTeclaPonto, const AcoesTeclado &acoes)
{
    QGridLayout *grelha = criarGrelhaDigitos(contexto, acoes.digito);

    QPushButton *ponto = criarTeclaDigitos(QStringLiteral("."));
    ponto->setObjectName(nomeTeclaPonto);
    // The key owns its hold timer; the three handlers share one flag that says whether
    // the current press has already been taken as a hold.
    auto *temporizador = new QTimer(ponto);
    // Without single shot, a key kept down would clear again every 450 ms.
    temporizador->setSingleShot(true);
    temporizador->setInterval(450);
    // The flag has to outlive this function and be one object for the three handlers; a plain bool
    // captured by copy would give each its own.
    auto segurou = std::make_shared<bool>(false);
    QObject::connect(ponto, &QPushButton::pressed, contexto, [temporizador, segurou] {
        *segurou = false;
        temporizador->start();
    });
    QObject::connect(temporizador, &QTimer::timeout, contexto, [limpar = acoes.limpar, segurou] {
        *segurou = true;
        limpar();
    });
    // The timer is stopped before the flag is read. A tap released after 200 ms leaves 250 ms to
    // run, and the timeout would then wipe the entry just after the separator was typed.
    QObject::connect(ponto, &QPushButton::released, contexto, [virgula = acoes.virgula, temporizador, segurou] {
        temporizador->stop();
        if (!*segurou)
            virgula();
    });
    grelha->addWidget(ponto, 3, 0);

    QPushButton *duploZero = criarTeclaDigitos(QStringLiteral("00"));
    duploZero->setObjectName(QStringLiteral("teclaDuploZero"));
    QObject::connect(duploZero, &QPushButton::clicked, contexto, [acao = acoes.duploZero] { acao(); });
    grelha->addWidget(duploZero, 3, 2);

    QPushButton *apagar = criarTeclaDigitos(t("caixa.apagar"));
    // Replaces the name built from the translated text, so the key is found under the same name in
    // every language.
    apagar->setObjectName(QStringLiteral("teclaApagar"));
    repetirAoSegurar(apagar);
    QObject::connect(apagar, &QPushButton::clicked, contexto, [acao = acoes.apagar] { acao(); });
    grelha->addWidget(apagar, 4, 0, 1, 3);
    return grelha;
}

void adicionarAcoesTeclado(QDialog *dialogo, QVBoxLayout *linhas)
{
    auto *acoes = new QHBoxLayout;
    QPushButton *cancelar = criarBotaoCancelarPainel(t("caixa.cancelar"), 14);
    cancelar->setMinimumHeight(46);
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    QPushButton *confirmar = criarBotaoConfirmarPainel(t("caixa.confirmar"), 15);
    confirmar->setMinimumHeight(46);
    // accept is virtual: a keypad that checks its value before closing gets its check.
    QObject::connect(confirmar, &QPushButton::clicked, dialogo, &QDialog::accept);
    // Cancel keeps to its preferred width and confirm takes whatever is left of the row.
    acoes->addWidget(cancelar, 0);
    acoes->addWidget(confirmar, 1);
    linhas->addLayout(acoes);
}

// `digito`, `limpar` and `apagar` must be set; only `virgula` may be empty, and then "," and "."
// fall through to the final false. The caller passes a refused event on to its base class.
bool tratarTeclaDigitos(QDialog *dialogo, QKeyEvent *evento, const AcoesTeclado &acoes)
{
    const int tecla = evento->key();
    // Qt numbers the digit keys consecutively, so the difference is the digit itself: Key_7 -
    // Key_0 is 7. The numeric pad's digits carry the same codes.
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
        acoes.digito(tecla - Qt::Key_0);
    else if (acoes.virgula && (tecla == Qt::Key_Comma || tecla == Qt::Key_Period))
        acoes.virgula();
    else if (tecla == Qt::Key_Delete || (acoes.limparComC && tecla == Qt::Key_C))
        acoes.limpar();
    else if (tecla == Qt::Key_Backspace)
        acoes.apagar();
    else if (tecla == Qt::Key_Escape)
        dialogo->reject();
    else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        dialogo->accept();
    else
        return false;
    evento->accept();
    return true;
}

// Call it once every row is in place and the display holds its widest text: the size is taken
// here, and later additions do not enlarge the dialog.
void montarPainelTeclado(QDialog *dialogo, QVBoxLayout *layoutDialogo, QWidget *painel)
{
    // resize to the size hint rather than adjustSize: a parentless widget's adjustSize is
    // capped at two thirds of the screen, which would cut the wide keyboard.
    painel->ensurePolished();
    painel->resize(painel->sizeHint());
    dialogo->setFixedSize(painel->size());

    auto *cena = new QGraphicsScene(dialogo);
    cena->setBackgroundBrush(QColor(cor::controloBase));
    // The scene takes ownership of the panel, which must have no parent at this point. As the
    // scene belongs to the dialog, closing down the dialog frees both.
    cena->addWidget(painel);
    // The view scales to this rectangle, so it is pinned to the panel rather than left to grow
    // with the scene's items.
    cena->setSceneRect(0, 0, painel->width(), painel->height());

    auto *vista = new PainelEscalavelView(cena, nullptr, 1);
    vista->setObjectName(QStringLiteral("vistaTeclado"));
    vista->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(cor::controloBase));
    layoutDialogo->addWidget(vista);
}
