// Login page: PIN entry on the pad and the keyboard, confirmation against the users,
// the fingerprint panel and its reader, and the scaled PIN panel.

#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/paineis.h"
#include "support/registolog.h"
#include "ui/front/biometricmanager.h"
#include "ui/front/fingerprintwidget.h"
#include "ui/front/loginwidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// What the PIN field shows while no digit is typed: four middle dots with two spaces between them.
// The tests compare the label's whole text with it, so spacing counts as much as the dots.
const QString placeholder = QStringLiteral("\u00B7  \u00B7  \u00B7  \u00B7");

// Builds the expected field text for n typed digits, so pontos(2) is two filled circles with two
// spaces between. pontos(0) gives an empty string, not the placeholder, so an emptied field has to
// be compared with `placeholder`.
QString pontos(int n)
{
    QStringList p;
    for (int i = 0; i < n; ++i)
        p << QStringLiteral("\u25CF");
    return p.join(QStringLiteral("  "));
}

// A top-level window that refuses to close, standing in for the main window whose exit
// question was answered "no".
class JanelaQueRecusa : public QWidget
{
public:
    int pedidosFecho = 0;

protected:
    // Ignoring the event makes QWidget::close() fail and leaves the window visible; the counter
    // lets a test tell a refused request from one that was never made.
    void closeEvent(QCloseEvent *e) override
    {
        ++pedidosFecho;
        e->ignore();
    }
};

// The login page on a fresh database, shown at a usual touch-screen size.
struct Pagina
{
    // Must stay declared before the page: the page is constructed from bd.db(), and reverse
    // destruction order then takes the page down while the database still exists.
    BdTeste bd;
    LoginWidget pagina{bd.db()};

    // Shows the page without waiting for it to be exposed; a test that depends on real exposure
    // has to wait for it itself.
    Pagina()
    {
        pagina.resize(1280, 800);
        pagina.show();
    }

    QLabel *label(const char *nome) { return procurarWidget<QLabel *>(&pagina, QString::fromLatin1(nome)); }
    QPushButton *botao(const QString &nome) { return procurarWidget<QPushButton *>(&pagina, nome); }
    QString dots() { return label("labelPin")->text(); }
    QString mensagem() { return label("labelMensagem")->text(); }
    // The page's own reader, found by type among its children. Tests emit this object's signals
    // themselves to play readings and state changes with no device attached.
    BiometricManager *leitor() { return pagina.findChild<BiometricManager *>(); }
    FingerprintWidget *indicador()
    {
        // The lookup is by object name and the cast is unchecked, so whatever carries the name
        // indicadorBio has to be a FingerprintWidget.
        return static_cast<FingerprintWidget *>(pagina.findChild<QWidget *>(QStringLiteral("indicadorBio")));
    }
    // Sends the keys to the page itself, whichever widget has the focus. Key_0 plus the digit
    // value gives the key, so '7' becomes Key_7; only digits may be passed, since digitValue() is
    // -1 for other characters.
    void teclar(const QString &digitos)
    {
        for (const QChar c : digitos)
            QTest::keyClick(&pagina, Qt::Key(Qt::Key_0 + c.digitValue()));
    }
    // Clicks the pad key whose object name ends in the digit, so '7' presses teclaPin7. Renaming
    // the pad buttons breaks this helper.
    void premirPad(const QString &digitos)
    {
        for (const QChar c : digitos)
            QTest::mouseClick(botao(QStringLiteral("teclaPin") + c), Qt::LeftButton);
    }
    int novoUtilizador(const QString &nome, const QString &pin, int ativo = 1, int usaPos = 1)
    {
        // The two-string arg() fills %1 and %2 in one pass; each later arg() takes the lowest
        // marker left, so ativo goes to %3 and usaPos to %4. Changing the order of the calls would
        // swap the flags.
        bd.sql(QStringLiteral("INSERT INTO utilizadores (nome, pin_code, ativo, usa_pos) VALUES ('%1', '%2', %3, %4)")
                   .arg(nome, pin)
                   .arg(ativo)
                   .arg(usaPos));
        // Reads the new id back as the highest one, which holds as long as ids grow and nothing
        // else inserts between the two statements.
        return bd.valor(QStringLiteral("SELECT max(id) FROM utilizadores")).toInt();
    }
};

} // namespace

// QtTest runs the private slots in the order declared here. The class has no data members, so each
// test builds its own database and widgets and can be run alone.
class TstLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A name reserved by QtTest: it is called after each test function, and after each row of a
    // data-driven one, also when the test failed.
    void cleanup();

    void paginaMostradaComecaLimpa();
    void digitosMostramPontosSemOsRevelar();
    void pinLimitadoAoDoEditorDeUtilizadores();
    void confirmarSemDigitosPedePin();
    void apagarSemDigitosNaoFazNada();
    void pinErradoLimpaEAvisa();
    void utilizadorSemeadoEntraPeloPad();
    void pinRecusadoParaUtilizadorInativoOuForaDoPosto_data();
    void pinRecusadoParaUtilizadorInativoOuForaDoPosto();
    void mostrarDeNovoApagaTentativaFalhada();
    void impressaoDigitalValidadaNaBaseDeDados();
    void estadoDoLeitorNoPainel_data();
    void estadoDoLeitorNoPainel();
    void fecharAplicacaoRespeitaRecusaDaJanela();
    void painelPinEscalaEFicaCentrado();
    void indicadorSobreOFundoDoPainelNaJanela();
    void capturaDoEcra();

    void leitorSemDispositivo();
    void indicadorAnimacaoEErro();
};

void TstLogin::cleanup()
{
    // The test's local windows are already destroyed at this point, so this closes what outlived
    // it, such as a heap window left by a check that returned early. The list is a snapshot, so
    // closing windows does not disturb the loop.
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->close();
}

void TstLogin::paginaMostradaComecaLimpa()
{
    Pagina p;
    QCOMPARE(p.dots(), placeholder);
    QVERIFY(p.mensagem().isEmpty());
    // No reader here: every showing ends unavailable, with the static ring.
    QCOMPARE(p.label("labelBioEstado")->text(), QStringLiteral("Leitor não disponível"));
    // Looks for the colour anywhere in the style sheet, so the rest of the label's style can
    // change without touching the test.
    QVERIFY(p.label("labelBioEstado")->styleSheet().contains(QStringLiteral("#374151")));
    QCOMPARE(p.leitor()->estadoAtual(), BiometricManager::NaoDisponivel);
    QVERIFY(!p.indicador()->estaAnimando());
    QVERIFY(!p.indicador()->estaEmErro());
    // The page itself holds the focus, not one of its buttons, so typing works without a click
    // first.
    QCOMPARE(p.pagina.focusWidget(), &p.pagina);
    // Only the ending is fixed; the text ahead of it is left open.
    QCOMPARE(p.label("marcaLogin")->text().right(4), QStringLiteral(" POS"));
}

void TstLogin::digitosMostramPontosSemOsRevelar()
{
    Pagina p;
    // Main-row digit, numeric-keypad digit and a pad key type alike.
    QTest::keyClick(&p.pagina, Qt::Key_4);
    QTest::keyClick(&p.pagina, Qt::Key_2, Qt::KeypadModifier);
    p.premirPad(QStringLiteral("7"));
    QCOMPARE(p.dots(), QStringLiteral("\u25CF  \u25CF  \u25CF"));
    QVERIFY(!p.dots().contains(QLatin1Char('4')));

    // The three ways of erasing are used in turn: keyboard Backspace takes 3 dots to 2, the pad's
    // erase key 2 to 1, and Delete removes the last one, which must bring back the placeholder
    // rather than an empty text.
    QTest::keyClick(&p.pagina, Qt::Key_Backspace);
    QCOMPARE(p.dots(), pontos(2));
    QTest::mouseClick(p.botao(QStringLiteral("teclaApagar")), Qt::LeftButton);
    QCOMPARE(p.dots(), pontos(1));
    QTest::keyClick(&p.pagina, Qt::Key_Delete);
    QCOMPARE(p.dots(), placeholder);
}

void TstLogin::pinLimitadoAoDoEditorDeUtilizadores()
{
    Pagina p;
    // The user editor accepts PINs up to 10 digits, so the page must take them all.
    const int id10 = p.novoUtilizador(QStringLiteral("Dez"), QStringLiteral("1234567890"));
    const int id7 = p.novoUtilizador(QStringLiteral("Sete"), QStringLiteral("7654321"));
    // loginSucesso carries the user's id as argument 0 and the name as argument 1; the checks on
    // the spy below rely on that order.
    QSignalSpy entrou(&p.pagina, &LoginWidget::loginSucesso);

    p.teclar(QStringLiteral("1234567890"));
    QCOMPARE(p.dots(), pontos(10));
    // All ten dots fit inside the field, within its 18 px padding.
    QLabel *campo = p.label("labelPin");
    // The 36 is the 18 px padding counted on both sides. The width is measured with the label's
    // own font, so a larger font or a narrower field makes this fail.
    QVERIFY(QFontMetrics(campo->font()).horizontalAdvance(campo->text()) <= campo->width() - 36);
    // The eleventh digit, from the keyboard or the pad, is dropped.
    p.teclar(QStringLiteral("5"));
    p.premirPad(QStringLiteral("5"));
    QCOMPARE(p.dots(), pontos(10));
    // Logging in as id10 also proves that the extra 5 was really dropped: had it replaced the last
    // digit, the PIN would no longer match.
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    QCOMPARE(entrou.count(), 1);
    QCOMPARE(entrou.at(0).at(0).toInt(), id10);
    QCOMPARE(entrou.at(0).at(1).toString(), QStringLiteral("Dez"));

    // Nothing is erased first, so this also shows that a successful login empties the field; with
    // ten digits still in it, these seven would be dropped. The keypad's Enter is a different key
    // code from Return and has to confirm as well.
    p.teclar(QStringLiteral("7654321"));
    QTest::keyClick(&p.pagina, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(entrou.count(), 2);
    QCOMPARE(entrou.at(1).at(0).toInt(), id7);
}

void TstLogin::confirmarSemDigitosPedePin()
{
    Pagina p;
    QSignalSpy entrou(&p.pagina, &LoginWidget::loginSucesso);
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    QCOMPARE(p.mensagem(), QStringLiteral("Introduz o teu PIN."));
    QTest::mouseClick(p.botao(QStringLiteral("botaoEntrar")), Qt::LeftButton);
    QCOMPARE(p.mensagem(), QStringLiteral("Introduz o teu PIN."));
    QCOMPARE(entrou.count(), 0);
    // A user whose stored PIN is empty must not get in through an empty confirmation.
    p.novoUtilizador(QStringLiteral("Vazio"), QString());
    // The stored PIN is now an empty string, so a plain comparison of typed and stored text would
    // match this user. The login must be stopped before the lookup.
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    QCOMPARE(entrou.count(), 0);
}

void TstLogin::apagarSemDigitosNaoFazNada()
{
    Pagina p;
    // Puts a message on the page first, so that the checks can show that erasing with nothing
    // typed leaves both the placeholder and the message alone.
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    QTest::keyClick(&p.pagina, Qt::Key_Backspace);
    QTest::keyClick(&p.pagina, Qt::Key_Delete);
    QCOMPARE(p.dots(), placeholder);
    QCOMPARE(p.mensagem(), QStringLiteral("Introduz o teu PIN."));
}

void TstLogin::pinErradoLimpaEAvisa()
{
    Pagina p;
    QSignalSpy entrou(&p.pagina, &LoginWidget::loginSucesso);
    // Relies on no user of the fresh database having this PIN.
    p.teclar(QStringLiteral("000111"));
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    QCOMPARE(entrou.count(), 0);
    QCOMPARE(p.dots(), placeholder);
    QCOMPARE(p.mensagem(), QStringLiteral("PIN incorreto. Tenta novamente."));

    // Back-space keeps the message; the next digit clears it.
    QTest::keyClick(&p.pagina, Qt::Key_Backspace);
    QCOMPARE(p.mensagem(), QStringLiteral("PIN incorreto. Tenta novamente."));
    p.teclar(QStringLiteral("1"));
    QCOMPARE(p.mensagem(), QString());
    QCOMPARE(p.dots(), pontos(1));
    // Repeats the check with the other message: the field is emptied, confirming asks for a PIN,
    // and the next digit must clear that request just as it cleared the wrong-PIN warning.
    QTest::keyClick(&p.pagina, Qt::Key_Backspace);
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    p.teclar(QStringLiteral("1"));
    QCOMPARE(p.mensagem(), QString());
}

void TstLogin::utilizadorSemeadoEntraPeloPad()
{
    Pagina p;
    // The PIN and id are read from the database instead of being written here, so the seed data
    // may change them as long as a user named Gerente exists.
    const QString pin = p.bd.valor(QStringLiteral("SELECT pin_code FROM utilizadores WHERE nome = 'Gerente'")).toString();
    const int id = p.bd.valor(QStringLiteral("SELECT id FROM utilizadores WHERE nome = 'Gerente'")).toInt();
    // With an empty PIN the loop over the pad would press nothing and the test would fail further
    // on for an unclear reason.
    QVERIFY(!pin.isEmpty());
    QSignalSpy entrou(&p.pagina, &LoginWidget::loginSucesso);

    p.premirPad(pin);
    QCOMPARE(p.dots(), pontos(pin.size()));
    QTest::mouseClick(p.botao(QStringLiteral("botaoEntrar")), Qt::LeftButton);

    QCOMPARE(entrou.count(), 1);
    QCOMPARE(entrou.at(0).at(0).toInt(), id);
    QCOMPARE(entrou.at(0).at(1).toString(), QStringLiteral("Gerente"));
    QCOMPARE(p.dots(), placeholder);
    QVERIFY(p.mensagem().isEmpty());
}

// Each row switches off one flag and leaves the other on, so either flag alone has to block the
// login. Users created with both flags on are accepted in the other tests.
void TstLogin::pinRecusadoParaUtilizadorInativoOuForaDoPosto_data()
{
    QTest::addColumn<int>("ativo");
    QTest::addColumn<int>("usaPos");
    QTest::newRow("inativo") << 0 << 1;
    QTest::newRow("fora do posto") << 1 << 0;
}

void TstLogin::pinRecusadoParaUtilizadorInativoOuForaDoPosto()
{
    QFETCH(int, ativo);
    QFETCH(int, usaPos);
    Pagina p;
    p.novoUtilizador(QStringLiteral("Bloqueado"), QStringLiteral("4455"), ativo, usaPos);
    QSignalSpy entrou(&p.pagina, &LoginWidget::loginSucesso);
    p.teclar(QStringLiteral("4455"));
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    QCOMPARE(entrou.count(), 0);
    // The same text as for an unknown PIN, so the page does not show that the PIN belongs to a
    // blocked user.
    QCOMPARE(p.mensagem(), QStringLiteral("PIN incorreto. Tenta novamente."));
}

void TstLogin::mostrarDeNovoApagaTentativaFalhada()
{
    Pagina p;
    p.teclar(QStringLiteral("99"));
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    p.teclar(QStringLiteral("12"));
    // Two dots, not four: the refused 99 was emptied before 12 was typed.
    QCOMPARE(p.dots(), pontos(2));
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    QVERIFY(!p.mensagem().isEmpty());
    p.teclar(QStringLiteral("3"));
    QTest::keyClick(&p.pagina, Qt::Key_Backspace);
    // Leaves 34 in the field when the page is hidden, so the placeholder seen afterwards can only
    // come from hiding and showing it again.
    p.teclar(QStringLiteral("34"));

    p.pagina.hide();
    p.pagina.show();
    QCOMPARE(p.dots(), placeholder);
    QVERIFY(p.mensagem().isEmpty());
    QCOMPARE(p.pagina.focusWidget(), &p.pagina);
}

void TstLogin::impressaoDigitalValidadaNaBaseDeDados()
{
    Pagina p;
    QSignalSpy entrou(&p.pagina, &LoginWidget::loginSucesso);
    // Rita is active and allowed at the till, Rui differs only in being inactive, so the two
    // readings below are told apart by the database row alone.
    const int ativo = p.novoUtilizador(QStringLiteral("Rita"), QStringLiteral("8080"));
    const int inativo = p.novoUtilizador(QStringLiteral("Rui"), QStringLiteral("8181"), 0, 1);

    // A finger that matched nobody.
    Q_EMIT p.leitor()->impressaoDetectada(0, QString());
    QCOMPARE(entrou.count(), 0);
    QCOMPARE(p.label("labelBioEstado")->text(), QStringLiteral("Impressão não reconhecida"));
    QVERIFY(p.label("labelBioEstado")->styleSheet().contains(QStringLiteral("#e74c3c")));
    QVERIFY(p.indicador()->estaEmErro());

    // An id the database does not allow at the till, or does not know, is not a login.
    Q_EMIT p.leitor()->impressaoDetectada(inativo, QStringLiteral("Rui"));
    Q_EMIT p.leitor()->impressaoDetectada(9999, QStringLiteral("Fantasma"));
    // The spy has counted since the start of the test, so zero here covers the unmatched finger as
    // well as the two refused ids.
    QCOMPARE(entrou.count(), 0);

    // A known active user logs in under the stored name; typed digits stay.
    p.teclar(QStringLiteral("12"));
    // The name sent with the reading differs on purpose from the stored one: the page has to use
    // the id and take the name from the database.
    Q_EMIT p.leitor()->impressaoDetectada(ativo, QStringLiteral("outro nome"));
    QCOMPARE(entrou.count(), 1);
    QCOMPARE(entrou.at(0).at(0).toInt(), ativo);
    QCOMPARE(entrou.at(0).at(1).toString(), QStringLiteral("Rita"));
    // Unlike a PIN login, which empties the field, a fingerprint login leaves the two typed digits
    // in place.
    QCOMPARE(p.dots(), pontos(2));
}

// Each row gives a reader state and message, then the expected text, colour, animation and error
// flag. An empty colour means that the label's style must stay as it was. The message is not
// always shown: an empty one while reading becomes "A processar...", and an unavailable reader has
// its own fixed text.
void TstLogin::estadoDoLeitorNoPainel_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("cor");
    QTest::addColumn<bool>("animando");
    QTest::addColumn<bool>("erro");

    QTest::newRow("aguardar") << int(BiometricManager::Aguardar) << "Coloque o dedo" << "Coloque o dedo"
                              << "#3b82f6" << true << false;
    QTest::newRow("lendo com texto") << int(BiometricManager::Lendo) << "A ler" << "A ler" << "#f59e0b" << true
                                     << false;
    QTest::newRow("lendo sem texto") << int(BiometricManager::Lendo) << "" << "A processar..." << "#f59e0b" << true
                                     << false;
    QTest::newRow("erro de leitura") << int(BiometricManager::ErroLeitura) << "Falhou" << "Falhou" << "#e74c3c"
                                     << true << true;
    QTest::newRow("indisponivel") << int(BiometricManager::NaoDisponivel) << "ignorado" << "Leitor não disponível"
                                  << "#374151" << false << false;
    QTest::newRow("inativo") << int(BiometricManager::Inativo) << "x" << "" << "" << false << false;
    QTest::newRow("sucesso") << int(BiometricManager::Sucesso) << "x" << "" << "" << false << false;
}

void TstLogin::estadoDoLeitorNoPainel()
{
    QFETCH(int, estado);
    QFETCH(QString, msg);
    QFETCH(QString, texto);
    QFETCH(QString, cor);
    QFETCH(bool, animando);
    QFETCH(bool, erro);

    Pagina p;
    // Start from a waiting reader so the rows that leave the animation alone show it.
    Q_EMIT p.leitor()->estadoMudou(BiometricManager::Aguardar, QStringLiteral("espera"));
    QVERIFY(p.indicador()->estaAnimando());
    // This is the style of the waiting state, which the rows without a colour must leave untouched
    // although the text is cleared.
    const QString estiloAntes = p.label("labelBioEstado")->styleSheet();

    Q_EMIT p.leitor()->estadoMudou(BiometricManager::Estado(estado), msg);
    QCOMPARE(p.label("labelBioEstado")->text(), texto);
    // The branches can go without braces because the QtTest macros expand to a single statement.
    if (cor.isEmpty())
        QCOMPARE(p.label("labelBioEstado")->styleSheet(), estiloAntes);
    else
        QVERIFY(p.label("labelBioEstado")->styleSheet().contains(cor));
    QCOMPARE(p.indicador()->estaAnimando(), animando);
    QCOMPARE(p.indicador()->estaEmErro(), erro);
}

void TstLogin::fecharAplicacaoRespeitaRecusaDaJanela()
{
    // Declared before the window so that it is destroyed after it, and so after the page the
    // window owns.
    BdTeste bd;
    JanelaQueRecusa janela;
    auto *pagina = new LoginWidget(bd.db(), &janela);
    (new QHBoxLayout(&janela))->addWidget(pagina);
    janela.resize(1024, 700);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    // Brings the page to a state worth preserving: an empty confirmation, then a refused 5, then 6
    // typed and erased, then 7. The field ends with one dot, and typing has cleared the earlier
    // messages.
    QTest::keyClick(pagina, Qt::Key_Return);
    QTest::keyClick(pagina, Qt::Key_5);
    QTest::keyClick(pagina, Qt::Key_Return);
    QTest::keyClick(pagina, Qt::Key_6);
    QTest::keyClick(pagina, Qt::Key_Backspace);
    QTest::keyClick(pagina, Qt::Key_7);
    const QString dotsAntes = procurarWidget<QLabel *>(pagina, QStringLiteral("labelPin"))->text();
    const QString msgAntes = procurarWidget<QLabel *>(pagina, QStringLiteral("labelMensagem"))->text();

    // quit() only acts inside the application's own event loop: run it, press the button
    // there, and end the loop from outside if the press did not.
    QTimer::singleShot(0, pagina, [pagina] {
        QTest::mouseClick(procurarWidget<QPushButton *>(pagina, QStringLiteral("botaoFecharApp")), Qt::LeftButton);
    });
    // The code 7 tells who ended the loop: a quit() that went through would return 0. The 300 ms
    // leave time for the click, queued at 0 ms, to be handled first.
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);

    // The window was asked to close (that is where the exit question lives) and, refused,
    // everything stays as it was.
    QCOMPARE(janela.pedidosFecho, 1);
    QVERIFY(janela.isVisible());
    QCOMPARE(procurarWidget<QLabel *>(pagina, QStringLiteral("labelPin"))->text(), dotsAntes);
    QCOMPARE(procurarWidget<QLabel *>(pagina, QStringLiteral("labelMensagem"))->text(), msgAntes);
    janela.pedidosFecho = 0;
    // Hidden rather than closed, because this window refuses every close event.
    janela.hide();
}

void TstLogin::painelPinEscalaEFicaCentrado()
{
    Pagina p;
    auto *vista = p.pagina.findChild<QGraphicsView *>(QStringLiteral("vistaPainelPin"));
    QVERIFY(vista);
    const QRectF r = vista->sceneRect();
    QVERIFY(r.width() >= 360 + 64);

    // Wide: natural size, centred.
    QCOMPARE(vista->transform().m11(), 1.0);
    // With the scene starting at 0, its origin has to land at half the spare width: a 640 px
    // viewport and a 424 px scene would give 108. One pixel is allowed because mapFromScene()
    // rounds to whole pixels.
    const QPoint origem = vista->mapFromScene(QPointF(0, 0));
    QVERIFY(qAbs(origem.x() - (vista->viewport()->width() - r.width()) / 2) <= 1);

    // Narrow: shrunk as a whole, proportions kept, still centred.
    p.pagina.resize(700, 420);
    // Retried while events are processed, since the new size may reach the view only through the
    // event loop.
    QTRY_VERIFY(vista->transform().m11() < 1.0);
    // Equal horizontal and vertical factors are what keeps the proportions; the checks below then
    // need the scaled scene to fit both ways, with a pixel for rounding.
    QCOMPARE(vista->transform().m11(), vista->transform().m22());
    const double s = vista->transform().m11();
    QVERIFY(r.width() * s <= vista->viewport()->width() + 1);
    QVERIFY(r.height() * s <= vista->viewport()->height() + 1);
    const QPoint centro = vista->mapFromScene(r.center());
    QVERIFY(qAbs(centro.x() - vista->viewport()->width() / 2) <= 1);
    QVERIFY(qAbs(centro.y() - vista->viewport()->height() / 2) <= 1);
}

void TstLogin::indicadorSobreOFundoDoPainelNaJanela()
{
    // In the main window every plain widget inherits the base background #1a1a2e; the
    // indicator must still sit on the fingerprint panel's own #04070f, not in a square.
    BdTeste bd;
    QWidget janela;
    janela.setStyleSheet(QStringLiteral("QWidget { background: #1a1a2e; }"));
    auto *pagina = new LoginWidget(bd.db(), &janela);
    (new QHBoxLayout(&janela))->addWidget(pagina);
    janela.resize(1280, 800);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    auto *indicador = pagina->findChild<QWidget *>(QStringLiteral("indicadorBio"));
    QVERIFY(indicador);
    // Grabs the whole window, not the indicator alone, so that the picture includes whatever is
    // painted behind the indicator.
    const QImage imagem = janela.grab().toImage();
    // A corner of the indicator, about 137 px from its centre and so beyond the 94 px outer ring
    // of phase 0. What shows there is background, not drawing.
    const QPoint canto = indicador->mapTo(&janela, QPoint(3, 3));
    QCOMPARE(imagem.pixelColor(canto), QColor(0x04, 0x07, 0x0f));
    janela.hide();
}

// Saves three pictures for a person to look at: two digits, ten digits, and the narrow page after
// a confirmation. Only the saving is checked, not what the pictures show.
void TstLogin::capturaDoEcra()
{
    Pagina p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.pagina));
    p.teclar(QStringLiteral("12"));
    const QString caminho = pastaArtefactos() + QStringLiteral("/login.png");
    QVERIFY(p.pagina.grab().save(caminho));
    // Added to the 12 already typed, this makes the full ten digits.
    p.teclar(QStringLiteral("34567890"));
    QVERIFY(p.pagina.grab().save(pastaArtefactos() + QStringLiteral("/login_10digitos.png")));
    QTest::keyClick(&p.pagina, Qt::Key_Return);
    p.pagina.resize(760, 460);
    // Lets pending layout and resize events take effect before the narrow page is grabbed.
    QCoreApplication::processEvents();
    QVERIFY(p.pagina.grab().save(pastaArtefactos() + QStringLiteral("/login_estreito.png")));
}

void TstLogin::leitorSemDispositivo()
{
    // Has to exist before the reader, because the missing-device line is logged while the reader
    // is being constructed.
    RegistoLog log;
    auto *leitor = new BiometricManager;
    QCOMPARE(log.linhas.count(QStringLiteral("BiometricManager: leitor biométrico não detectado (modo stub)")), 1);
    // The full scoped name is what the meta-type system knows the enum by; the value<Estado>()
    // calls below unpack it from the recorded signals.
    QCOMPARE(QMetaType::fromType<BiometricManager::Estado>().name(), "BiometricManager::Estado");

    QSignalSpy estados(leitor, &BiometricManager::estadoMudou);
    leitor->pararLeitura();
    QCOMPARE(estados.count(), 0);
    leitor->iniciarLeitura();
    leitor->iniciarLeitura();
    // Stopping before any start was silent, while each start announces the unavailable state
    // again, even when repeated: two starts, two signals.
    QCOMPARE(estados.count(), 2);
    for (const auto &sinal : std::as_const(estados)) {
        QCOMPARE(sinal.at(0).value<BiometricManager::Estado>(), BiometricManager::NaoDisponivel);
        QCOMPARE(sinal.at(1).toString(), QStringLiteral("Leitor biométrico não disponível"));
    }
    // Stopping an unavailable reader, or destroying it, announces nothing.
    leitor->pararLeitura();
    delete leitor;
    QCOMPARE(estados.count(), 2);

    // A page destroyed while its reader is alive must not receive the reader's last notice.
    BdTeste bd;
    // The reader is a child of the page, so it is deleted by the base class destructor, after the
    // LoginWidget part is gone. There is nothing to compare here: the test passes by getting
    // through the delete without a crash.
    auto *pagina = new LoginWidget(bd.db());
    pagina->show();
    delete pagina;
}

void TstLogin::indicadorAnimacaoEErro()
{
    // Rings at phase 0: radii 42, 68, 94 and alphas 160, 106, 53.
    const int raios[] = {42, 68, 94};
    const int alfas[] = {160, 106, 53};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(FingerprintWidget::anelAnimado(0, k).raio, raios[k]);
        QCOMPARE(FingerprintWidget::anelAnimado(0, k).alfa, alfas[k]);
    }
    // At 89, the last phase before the wrap, the first ring has almost faded out.
    QCOMPARE(FingerprintWidget::anelAnimado(89, 0).alfa, 1);

    FingerprintWidget w;
    QCOMPARE(w.size(), QSize(200, 200));
    // Samples the pixel at (60, 100), 40 px left of the centre and just inside the 42 px inner
    // ring, so it reads the disc's colour. Each call paints the widget anew and so sees its
    // current state.
    auto corDisco = [&w] { return w.grab().toImage().pixelColor(100 - 40, 100); };
    QCOMPARE(corDisco(), QColor(18, 26, 48));

    w.iniciarAnimacao();
    QCOMPARE(corDisco(), QColor(6, 22, 66));
    auto *timer = w.findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 40);
    // Emits the timer's signal by hand instead of waiting 40 ms per step, which would take over
    // 3.5 s. No event loop runs here, so the real timer adds no steps and the count stays exact:
    // 89 ticks reach phase 89 and the next one wraps to 0.
    for (int i = 0; i < 89; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(w.faseAtual(), 89);
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(w.faseAtual(), 0);

    w.definirErro(true);
    QCOMPARE(corDisco(), QColor(60, 12, 12));
    QMetaObject::invokeMethod(timer, "timeout");
    // Stopping has to undo everything by itself: the error flag, the timer, the phase and the
    // disc's colour all return to the idle state without a call to definirErro(false).
    w.pararAnimacao();
    QVERIFY(!w.estaEmErro());
    QVERIFY(!timer->isActive());
    QCOMPARE(w.faseAtual(), 0);
    QCOMPARE(corDisco(), QColor(18, 26, 48));
}

// Supplies main() with the application object that the widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
