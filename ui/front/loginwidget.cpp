/*
 * Lets an operator in by PIN or by fingerprint and reports both through loginSucesso. On-screen
 * keys and the keyboard feed the same slots, which edit one PIN string; confirming it asks the
 * database manager. The reader's changes of state drive the indicator and the line under it, and a
 * detected finger counts only after a database check. The PIN panel sits in a graphics scene of
 * its own, so it is measured and translated apart from the rest of the page. Showing the page
 * clears the PIN and starts the reader; hiding it stops the reader.
 */
#include "ui/front/loginwidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "ui/front/fingerprintwidget.h"
#include "ui/front/molduratecladopainel.h"
#include "ui/front/painelescalavelview.h"
#include "ui/front/textoporchave.h"
#include "ui/tema.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace cor = tema::cor;

namespace {

// Reads the key as Latin-1, so keys passed here must keep to that character set.
QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

// Sizes are in pixels, so the panel's natural size does not follow the screen's point scaling. A
// spacing of 0 or less leaves the font's own.
QFont fonteTexto(int px, bool negrito, qreal espacamento = 0)
{
    QFont f;
    f.setPixelSize(px);
    f.setBold(negrito);
    if (espacamento > 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, espacamento);
    return f;
}

// A user that a fingerprint reader names is let in only when the database knows them
// as active and allowed at the till, as the PIN path requires; the name shown is the
// stored one, not the reader's.
bool utilizadorPodeEntrar(DatabaseManager *db, int id, QString *nome)
{
    // Without a database or with an id below 1 nobody gets in, and no query is run.
    if (!db || id < 1)
        return false;
    QSqlQuery q(db->baseDados());
    q.prepare(QStringLiteral("SELECT nome FROM utilizadores WHERE id = ? AND ativo = 1 AND usa_pos = 1 LIMIT 1"));
    q.addBindValue(id);
    // A query that fails refuses entry just as a missing row does; `nome` is then left as the
    // caller had it.
    if (!q.exec() || !q.next())
        return false;
    *nome = q.value(0).toString();
    return true;
}

} // namespace

LoginWidget::LoginWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    biometria = new BiometricManager(this);
    construirUi();
    // The page itself takes the keyboard focus, since typed digits are handled in its
    // keyPressEvent and not in an input field.
    setFocusPolicy(Qt::StrongFocus);
    // Connected after construirUi, because both slots write to the indicator and the state line it
    // creates.
    connect(biometria, &BiometricManager::estadoMudou, this, &LoginWidget::onBioEstado);
    connect(biometria, &BiometricManager::impressaoDetectada, this, &LoginWidget::onImpressaoDetectada);
}

LoginWidget::~LoginWidget()
{
    // The reader reports Inativo while it is destroyed with the page's children; by then
    // this page is half torn down, so that last notice must not reach it.
    if (biometria)
        biometria->disconnect(this);
}

void LoginWidget::construirUi()
{
    setObjectName(QStringLiteral("paginaLogin"));
    // A QWidget subclass paints no style sheet background of its own without this attribute. The
    // #name selector keeps the colour from spreading to the children.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#paginaLogin { background: %1; }").arg(cor::fundoLogin));

    auto *raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Stretch 6 against 4 for the PIN side: of 1001 px the divider takes 1, and the rest is shared
    // 600 to 400 while both minimum widths allow it.
    raiz->addWidget(construirPainelBio(), 6);

    // Divider.
    auto *divisor = new QFrame(this);
    divisor->setObjectName(QStringLiteral("divisorLogin"));
    divisor->setFixedWidth(1);
    divisor->setStyleSheet(tema::estiloLinha(cor::divisoriaLogin));
    raiz->addWidget(divisor, 0);

    // PIN side: holds only the scaling view of the PIN panel.
    auto *ladoPin = new QWidget(this);
    ladoPin->setObjectName(QStringLiteral("ladoPin"));
    ladoPin->setAttribute(Qt::WA_StyledBackground, true);
    ladoPin->setStyleSheet(QStringLiteral("#ladoPin { background: %1; }").arg(cor::fundoPin));
    auto *layLado = new QVBoxLayout(ladoPin);
    layLado->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(ladoPin, 4);

    // PIN panel, laid out at its natural size and shown through the scaling view.
    auto *painel = construirPainelPin();

    // Possible only now that construirPainelPin has made labelPin, and done before the panel is
    // measured, so that the label already holds its text and font.
    atualizarDisplayPin();

    // The panel has not been shown yet, so its style sheets may still be pending: they must be
    // applied first, or the size hint would be taken with other fonts and paddings.
    painel->ensurePolished();
    painel->resize(painel->sizeHint());

    auto *cena = new QGraphicsScene(this);
    cena->setBackgroundBrush(QColor(cor::fundoPin));
    // The scene takes the panel over through a proxy item, and the scene belongs to the page, so
    // the panel is destroyed along with it.
    cena->addWidget(painel);
    cena->setSceneRect(0, 0, painel->width(), painel->height());

    auto *vista = new PainelEscalavelView(cena, nullptr, 1);
    vistaPin = vista;
    vista->setObjectName(QStringLiteral("vistaPainelPin"));
    vista->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cor::fundoPin));
    // Touching the pad must not pull the keyboard focus away from the page, or typed
    // digits would stop reaching keyPressEvent.
    vista->setFocusPolicy(Qt::NoFocus);
    // The view was made without a parent; the layout hands it to ladoPin here.
    layLado->addWidget(vista);
}

// The fingerprint side: the reader's indicator, its title and its state.
QWidget *LoginWidget::construirPainelBio()
{
    auto *painelBio = new QWidget(this);
    painelBio->setObjectName(QStringLiteral("painelBio"));
    painelBio->setAttribute(Qt::WA_StyledBackground, true);
    painelBio->setStyleSheet(QStringLiteral("#painelBio { background: %1; }").arg(cor::fundoBio));
    auto *layBio = new QVBoxLayout(painelBio);
    layBio->setAlignment(Qt::AlignCenter);
    layBio->setSpacing(18);

    indicadorBio = new FingerprintWidget(painelBio);
    indicadorBio->setObjectName(QStringLiteral("indicadorBio"));
    // The indicator paints only its rings, disc and glyph; under the main window's base
    // style a plain widget would otherwise fill its square with the window background.
    indicadorBio->setStyleSheet(QStringLiteral("background: transparent;"));
    layBio->addWidget(indicadorBio, 0, Qt::AlignHCenter);

    auto *tituloBio = comChave(new QLabel(painelBio), "login.bio_titulo");
    tituloBio->setObjectName(QStringLiteral("tituloBio"));
    tituloBio->setAlignment(Qt::AlignCenter);
    tituloBio->setStyleSheet(
        QStringLiteral("color: %1; font-size: 20px; font-weight: bold; background: transparent;").arg(cor::tituloBio));
    layBio->addWidget(tituloBio, 0, Qt::AlignHCenter);

    // Reads as unavailable until the reader's first change of state reaches onBioEstado, which
    // rewrites both the text and the colour.
    labelBioEstado = new QLabel(t("login.leitor_indisponivel"), painelBio);
    labelBioEstado->setObjectName(QStringLiteral("labelBioEstado"));
    labelBioEstado->setAlignment(Qt::AlignCenter);
    labelBioEstado->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px; background: transparent;").arg(cor::textoTenue));
    layBio->addWidget(labelBioEstado, 0, Qt::AlignHCenter);

    // Shown only while the clock is behind the store's last stamped moment.
    avisoRelogio = new QLabel(painelBio);
    avisoRelogio->setObjectName(QStringLiteral("avisoRelogio"));
    avisoRelogio->setAlignment(Qt::AlignCenter);
    avisoRelogio->setWordWrap(true);
    // With word wrap on, the height depends on the width: fixing the width lets a long warning
    // grow downwards instead of sideways.
    avisoRelogio->setFixedWidth(400);
    avisoRelogio->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; font-weight: bold; background: transparent;").arg(cor::aviso));
    avisoRelogio->hide();
    layBio->addWidget(avisoRelogio, 0, Qt::AlignHCenter);
    return painelBio;
}

// The PIN panel: brand, PIN display, message line, keypad, enter and quit.
QWidget *LoginWidget::construirPainelPin()
{
    // Left without a parent on purpose: a graphics scene embeds only a top-level widget, and
    // construirUi puts this one into a scene.
    auto *painel = new QWidget;
    painelPin = painel;
    painel->setObjectName(QStringLiteral("painelPin"));
    painel->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *lay = new QVBoxLayout(painel);
    lay->setAlignment(Qt::AlignCenter);
    lay->setContentsMargins(32, 14, 32, 10);
    lay->setSpacing(0);

    auto *logo = new QLabel(painel);
    logo->setObjectName(QStringLiteral("logoLogin"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(QPixmap(QStringLiteral(":/icons/logo.png"))
                        .scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lay->addWidget(logo, 0, Qt::AlignHCenter);

    lay->addSpacing(4);
    auto *marca = new QLabel(AppFiscal::marca() + QStringLiteral(" POS"), painel);
    marca->setObjectName(QStringLiteral("marcaLogin"));
    marca->setAlignment(Qt::AlignCenter);
    marca->setFont(fonteTexto(17, true, 2));
    marca->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cor::destaque));
    lay->addWidget(marca, 0, Qt::AlignHCenter);

    lay->addSpacing(2);
    auto *subtitulo = comChave(new QLabel(painel), "login.subtitulo");
    subtitulo->setObjectName(QStringLiteral("subtituloLogin"));
    subtitulo->setAlignment(Qt::AlignCenter);
    subtitulo->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; background: transparent;").arg(cor::textoTenue));
    lay->addWidget(subtitulo, 0, Qt::AlignHCenter);

    lay->addSpacing(8);
    labelPin = new QLabel(painel);
    labelPin->setObjectName(QStringLiteral("labelPin"));
    labelPin->setAlignment(Qt::AlignCenter);
    labelPin->setFixedHeight(44);
    labelPin->setMinimumWidth(360);
    // The 14 px spacing here and the 18 px side padding below are repeated as numbers in
    // atualizarDisplayPin; a change must be made in both places.
    labelPin->setFont(fonteTexto(26, false, 14));
    labelPin->setStyleSheet(QStringLiteral(
        "color: %1; background: %2; border-radius: 10px; padding: 0px 18px;")
                                .arg(cor::destaque, cor::teclaPin));
    lay->addWidget(labelPin, 0, Qt::AlignHCenter);

    lay->addSpacing(4);
    labelMensagem = new QLabel(painel);
    labelMensagem->setObjectName(QStringLiteral("labelMensagem"));
    labelMensagem->setAlignment(Qt::AlignCenter);
    // The height is held even with no text, so a message that appears or clears does not move the
    // keypad under the operator's finger.
    labelMensagem->setFixedHeight(16);
    labelMensagem->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent;").arg(cor::erro));
    lay->addWidget(labelMensagem);

    lay->addSpacing(8);
    auto *teclado = construirTecladoPin(painel);
    // Without an alignment flag the box gives the pad the full width up to its 360 px
    // maximum and centres it; with one it would shrink to the keys' size hint.
    lay->addWidget(teclado, 1);

    lay->addSpacing(8);
    auto *entrar = comChave(new QPushButton(painel), "login.entrar");
    entrar->setObjectName(QStringLiteral("botaoEntrar"));
    // A tap must leave the keyboard focus on the page; with the focus on a button, typed keys
    // would go to that button first.
    entrar->setFocusPolicy(Qt::NoFocus);
    entrar->setFixedHeight(44);
    entrar->setMaximumWidth(360);
    entrar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entrar->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; font-weight: bold; font-size: 16px; background: %2;"
        " border: 1px solid %3; border-radius: 10px; padding: 0px 22px; }"
        "QPushButton:hover { background: %3; color: %4; }"
        "QPushButton:pressed { background: %5; color: %4; }")
                              .arg(cor::estadoOkClaro, cor::teclaEntrar, cor::estadoOk, cor::textoSobreCor,
                                  cor::estadoOkPremido));
    connect(entrar, &QPushButton::clicked, this, &LoginWidget::onConfirmar);
    lay->addWidget(entrar, 0);

    lay->addSpacing(8);
    auto *fechar = comChave(new QPushButton(painel), "login.fechar_app");
    fechar->setObjectName(QStringLiteral("botaoFecharApp"));
    fechar->setFocusPolicy(Qt::NoFocus);
    fechar->setFlat(true);
    fechar->setFixedHeight(24);
    fechar->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: none; color: %1; font-size: 12px; }"
        "QPushButton:hover { color: %2; }")
                              .arg(cor::fecharAplicacao, cor::erro));
    // quit() first asks every window to close, so the main window's exit question decides.
    connect(fechar, &QPushButton::clicked, this, [] { QCoreApplication::quit(); });
    lay->addWidget(fechar, 0, Qt::AlignHCenter);
    return painel;
}

// Digits 1-9 in three rows, then erase and a double-width zero.
QWidget *LoginWidget::construirTecladoPin(QWidget *pai)
{
    auto *teclado = new QWidget(pai);
    teclado->setObjectName(QStringLiteral("tecladoPin"));
    teclado->setStyleSheet(QStringLiteral("background: transparent;"));
    teclado->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    teclado->setMaximumWidth(360);
    auto *grelha = new QGridLayout(teclado);
    grelha->setSpacing(7);
    grelha->setContentsMargins(0, 0, 0, 0);
    // Row and column come from the index: digit 6 has i = 5, so it lands in row 1, column 2.
    for (int i = 0; i < 9; ++i) {
        const QString digito = QString::number(i + 1);
        QPushButton *tecla = criarTecla(digito);
        // The digit is captured by copy, because the loop's variable is gone by the time the key
        // is pressed.
        connect(tecla, &QPushButton::clicked, this, [this, digito] { onTeclaPin(digito); });
        grelha->addWidget(tecla, i / 3, i % 3);
    }
    auto *apagar = new QPushButton(QStringLiteral("\u232B"));
    apagar->setObjectName(QStringLiteral("teclaApagar"));
    repetirAoSegurar(apagar);
    apagar->setFocusPolicy(Qt::NoFocus);
    apagar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    apagar->setMinimumHeight(40);
    apagar->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; font-size: 18px; background: %2; border: 1px solid %3; border-radius: 10px; }"
        "QPushButton:hover { background: %3; }"
        "QPushButton:pressed { background: %1; color: %4; }")
                              .arg(cor::erro, cor::teclaApagar, cor::teclaApagarBorda, cor::textoSobreCor));
    connect(apagar, &QPushButton::clicked, this, &LoginWidget::onApagar);
    grelha->addWidget(apagar, 3, 0);
    QPushButton *zero = criarTecla(QStringLiteral("0"));
    connect(zero, &QPushButton::clicked, this, [this] { onTeclaPin(QStringLiteral("0")); });
    // Row 3, columns 1 and 2: one row high and two columns wide, beside the erase key in column 0.
    grelha->addWidget(zero, 3, 1, 1, 2);
    // Equal stretches share the pad evenly among the columns, and below among the rows, whatever
    // each key's own label would ask for.
    for (int c = 0; c < 3; ++c)
        grelha->setColumnStretch(c, 1);
    for (int r = 0; r < 4; ++r)
        grelha->setRowStretch(r, 1);
    return teclado;
}

void LoginWidget::aplicarIdioma()
{
    // The PIN panel lives in the scaling view's scene, outside this page's children.
    retraduzir(findChildren<QWidget *>() + painelPin->findChildren<QWidget *>());
    // The reader's line: an unavailable reader is worded by the page; the other states
    // carry the reader's own message, worded again at its next change of state.
    if (biometria->estadoAtual() == BiometricManager::NaoDisponivel)
        labelBioEstado->setText(t("login.leitor_indisponivel"));
    // Another language may need another width: the panel is laid out and fitted again.
    painelPin->resize(painelPin->sizeHint());
    // The scene's rectangle was set by hand and does not follow the panel, so it takes the new
    // size before the view is fitted to it again.
    vistaPin->scene()->setSceneRect(0, 0, painelPin->width(), painelPin->height());
    vistaPin->ajustarEscala();
}

// Returns a key with no parent and no action: the caller connects it and adds it to a layout,
// which gives it its parent. The object name ends in the label, as in teclaPin7.
QPushButton *LoginWidget::criarTecla(const QString &texto)
{
    auto *tecla = new QPushButton(texto);
    tecla->setObjectName(QStringLiteral("teclaPin") + texto);
    tecla->setFocusPolicy(Qt::NoFocus);
    tecla->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tecla->setMinimumHeight(40);
    tecla->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; font-weight: bold; font-size: 22px; background: %2;"
        " border: 1px solid %3; border-radius: 10px; }"
        "QPushButton:hover { background: %3; border-color: %4; }"
        "QPushButton:pressed { background: %5; color: %6; }")
                             .arg(cor::textoTeclaPin, cor::teclaPin, cor::teclaPinBorda, cor::teclaPinSobre,
                                 cor::teclaPinPremida, cor::destaque));
    return tecla;
}

// Rebuilds the display from `pin` alone, so each change to the PIN must be followed by a call. The
// digits themselves are never put in the label.
void LoginWidget::atualizarDisplayPin()
{
    QString texto;
    if (pin.isEmpty()) {
        // Four faint points stand for an empty PIN; they are a fixed placeholder and say nothing
        // about how long a PIN must be.
        texto = QStringLiteral("\u00B7  \u00B7  \u00B7  \u00B7");
    } else {
        QStringList pontos;
        for (int i = 0; i < pin.size(); ++i)
            pontos << QStringLiteral("\u25CF");
        // Two spaces between dots make 3n - 2 characters for n digits: 10 for a PIN of 4 and 28
        // for one of 10. Letter spacing applies to each of them, spaces included.
        texto = pontos.join(QStringLiteral("  "));
    }

    // The dots are spaced 14 px apart; a long PIN narrows the spacing so that every dot
    // stays visible inside the field (less its 18 px padding on each side).
    QFont fonte = labelPin->font();
    // The label's font still carries the spacing of the previous call. It is zeroed so that the
    // text is measured bare and the result does not depend on the PIN shown before.
    fonte.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    // At the 360 px minimum width, 360 - 36 leaves 324 px for the dots.
    const int disponivel = std::max(labelPin->width(), labelPin->minimumWidth()) - 2 * 18;
    const int semEspacamento = QFontMetrics(fonte).horizontalAdvance(texto);
    qreal espacamento = 14;
    // Ten digits always narrow at the minimum width, as 28 * 14 = 392 is already over 324. Were
    // the bare text 400 px wide, -76 / 28 = -2.71 would be floored to -3, giving 316 px; rounding
    // towards zero would give 344 and overflow. The spacing stops at -6. The text is never empty,
    // so the division is always defined.
    if (semEspacamento + texto.size() * espacamento > disponivel)
        espacamento = std::max<qreal>(-6, std::floor(qreal(disponivel - semEspacamento) / texto.size()));
    fonte.setLetterSpacing(QFont::AbsoluteSpacing, espacamento);
    labelPin->setFont(fonte);
    labelPin->setText(texto);
}

// Expects a single digit: the length is checked before appending, not after. Once the PIN is full,
// further digits are ignored and the message line stays as it was.
void LoginWidget::onTeclaPin(const QString &tecla)
{
    if (pin.size() >= maxDigitosPin)
        return;
    pin += tecla;
    labelMensagem->clear();
    atualizarDisplayPin();
}

// Removes the last digit. On an empty PIN it does nothing.
void LoginWidget::onApagar()
{
    if (pin.isEmpty())
        return;
    pin.chop(1);
    atualizarDisplayPin();
}

void LoginWidget::onConfirmar()
{
    // An empty PIN gets its own message and is not sent to the database.
    if (pin.isEmpty()) {
        labelMensagem->setText(t("login.pin_vazio"));
        return;
    }

    int id = 0;
    QString nome;
    // A missing database manager ends in the same message as a wrong PIN.
    const bool ok = db && db->autenticar(pin, id, nome);
    // Cleared whatever the outcome, so a refused PIN is typed again from the start and an accepted
    // one does not stay in the page.
    pin.clear();
    atualizarDisplayPin();
    if (!ok) {
        labelMensagem->setText(t("login.pin_incorreto"));
        return;
    }
    labelMensagem->clear();
    // Kept as the last step: the main window's slot runs inside this call, switches to another
    // page, which brings on hideEvent here, and may open a dialog before it returns.
    Q_EMIT loginSucesso(id, nome);
}

// Replaces the label's whole style sheet, so size and background are repeated along with the
// colour. In here `cor` is the parameter and hides the namespace of the same name.
void LoginWidget::mostrarEstadoBio(const QString &texto, const QString &cor)
{
    labelBioEstado->setText(texto);
    labelBioEstado->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; background: transparent;").arg(cor));
}

// Maps each reader state to the indicator and the line below it. Only waiting starts the rings;
// reading and a read error leave them as they are and change just the error colours.
void LoginWidget::onBioEstado(BiometricManager::Estado estado, const QString &msg)
{
    switch (estado) {
    case BiometricManager::Aguardar:
        indicadorBio->iniciarAnimacao();
        indicadorBio->definirErro(false);
        mostrarEstadoBio(msg, cor::bioAguardar);
        break;
    case BiometricManager::Lendo:
        indicadorBio->definirErro(false);
        // The reader may send no text with this state; the page then words it itself.
        mostrarEstadoBio(msg.isEmpty() ? t("login.a_processar") : msg, cor::destaque);
        break;
    case BiometricManager::ErroLeitura:
        indicadorBio->definirErro(true);
        mostrarEstadoBio(msg, cor::erro);
        break;
    case BiometricManager::NaoDisponivel:
        indicadorBio->pararAnimacao();
        indicadorBio->definirErro(false);
        mostrarEstadoBio(t("login.leitor_indisponivel"), cor::textoDesativado);
        break;
    // States without a case of their own put the indicator at rest and leave the line blank.
    default:
        indicadorBio->pararAnimacao();
        indicadorBio->definirErro(false);
        labelBioEstado->clear();
        break;
    }
}

// The reader's name is set aside; the one announced comes from the database row.
void LoginWidget::onImpressaoDetectada(int utilizador_id, const QString &nome)
{
    Q_UNUSED(nome)
    QString nomeBd;
    if (utilizador_id > 0 && utilizadorPodeEntrar(db, utilizador_id, &nomeBd)) {
        // Stopped before the signal, so that no further finger is read while the login is handled.
        // hideEvent asks for the same stop again when the page is switched.
        biometria->pararLeitura();
        Q_EMIT loginSucesso(utilizador_id, nomeBd);
        return;
    }
    // The reader is not stopped here, and the refusal stays on screen until its next change of
    // state. A failed query ends here too, worded like an unknown finger.
    indicadorBio->definirErro(true);
    mostrarEstadoBio(t("login.impressao_nao_reconhecida"), cor::erro);
}

void LoginWidget::keyPressEvent(QKeyEvent *evento)
{
    const int tecla = evento->key();
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) {
        // The digit key codes are consecutive, so Key_7 - Key_0 gives 7. The numeric keypad's
        // digits have the same codes.
        onTeclaPin(QString::number(tecla - Qt::Key_0));
        evento->accept();
        return;
    }
    switch (tecla) {
    case Qt::Key_Backspace:
    // With no cursor in the display, Delete also removes the last digit.
    case Qt::Key_Delete:
        onApagar();
        evento->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        onConfirmar();
        evento->accept();
        return;
    default:
        // The base class ignores the event, so keys the page has no use for go on to its parent.
        QWidget::keyPressEvent(evento);
    }
}

void LoginWidget::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    aplicarIdioma();
    // An empty text means there is nothing to warn about, and the label is hidden; the same holds
    // without a database.
    const QString aviso = db ? db->avisoRelogioAtrasado() : QString();
    avisoRelogio->setText(aviso);
    avisoRelogio->setVisible(!aviso.isEmpty());
    // Digits left half typed when the page was last hidden must not become part of the next
    // operator's PIN.
    pin.clear();
    labelMensagem->clear();
    atualizarDisplayPin();
    // Comes after aplicarIdioma, so that a state reported by the reader is written over the
    // renewed texts and not the other way round.
    biometria->iniciarLeitura();
    // Brings the keyboard back to the page, so that digits can be typed without touching it first.
    setFocus(Qt::OtherFocusReason);
}

void LoginWidget::hideEvent(QHideEvent *evento)
{
    QWidget::hideEvent(evento);
    // Without this a finger laid on the reader while another page is open could still log someone
    // in.
    biometria->pararLeitura();
}
