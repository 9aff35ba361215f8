// On-screen keypads (amounts, digit strings, free text), the scaling panel view they are
// shown in, and the field filters that open them.

#include "app/appfiscal.h"
#include "app/modal.h"
#include "support/bdteste.h"
#include "support/paineis.h"
#include "ui/front/alfanumericokeypaddialog.h"
#include "ui/front/numerickeypaddialog.h"
#include "ui/front/painelescalavelview.h"
#include "ui/front/tecladoscampo.h"
#include "ui/front/textonumericodialog.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Returns the display exactly as painted, so it can differ from the value behind it: a currency
// prefix on amounts, a trailing "|" on the free-text keyboard, mask characters for hidden fields.
// Tests that care about the content itself use valor() or textoAtual() instead.
QString displayDe(QDialog *d)
{
    return procurarWidget<QLabel *>(d, QStringLiteral("displayTeclado"))->text();
}

// Callers click the returned key straight away, so the warning puts the missing object name in the
// log first.
QPushButton *tecla(QDialog *d, const QString &nome)
{
    QPushButton *b = procurarWidget<QPushButton *>(d, nome);
    if (!b)
        qWarning("tecla %s em falta", qPrintable(nome));
    return b;
}

// Plays a key script on the numeric keypad: digits and "," "c" "<" are hardware keys
// (comma, C, Backspace); "Z" is the on-screen "00", "." a tap of the on-screen ".", "A"
// the on-screen erase key.
void tocar(NumericKeypadDialog *d, const QString &guiao)
{
    // Characters outside the key script do nothing, and an empty script leaves the dialog as it
    // opened. Hardware keys are sent to the dialog itself, not to a child, so the dialog's own key
    // handling is what gets exercised.
    for (const QChar c : guiao) {
        // Qt's codes for the keys 0 to 9 are consecutive, so Key_0 plus the digit's value gives
        // the right key: "7" becomes Key_0 + 7, which is Key_7.
        if (c.isDigit())
            QTest::keyClick(d, Qt::Key(Qt::Key_0 + c.digitValue()));
        else if (c == QLatin1Char(','))
            QTest::keyClick(d, Qt::Key_Comma);
        else if (c == QLatin1Char('c'))
            QTest::keyClick(d, Qt::Key_C);
        else if (c == QLatin1Char('<'))
            QTest::keyClick(d, Qt::Key_Backspace);
        else if (c == QLatin1Char('Z'))
            tecla(d, QStringLiteral("teclaDuploZero"))->click();
        else if (c == QLatin1Char('.'))
            tecla(d, QStringLiteral("teclaVirgula"))->click();
        else if (c == QLatin1Char('A'))
            tecla(d, QStringLiteral("teclaApagar"))->click();
    }
}

// Installs a modal responder for the lifetime of the object.
class Responder
{
public:
    // The function receives each dialog that would have waited for a person and returns its result
    // code. Lambdas passed here capture locals by reference, so declare the Responder after those
    // locals: it is then destroyed before them.
    explicit Responder(RespostaModal r) { anterior = definirRespostaModal(std::move(r)); }
    ~Responder() { definirRespostaModal(anterior); }

private:
    // Whatever responder was in force before this one, put back on destruction so that nested
    // scopes unwind correctly.
    RespostaModal anterior;
};

// A field that counts the mouse presses that reach it.
class CampoContador : public QLineEdit
{
public:
    // Stays at zero when an event filter consumes the press before the field's own handler runs.
    int pressoes = 0;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        ++pressoes;
        QLineEdit::mousePressEvent(e);
    }
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, fetching its columns by name with QFETCH.
class TstTeclados : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void vistaEscalaSemAmpliar_data();
    void vistaEscalaSemAmpliar();
    void vistaIgnoraCenaVaziaEVoltaAEscalaUm();
    void vistaSemProporcaoEsticaCadaDirecao();

    void numericoModeloDeEntrada_data();
    void numericoModeloDeEntrada();
    void numericoMoedaEAmostraDoDisplay();
    void numericoPressaoLongaLimpa();
    void numericoRecusaZeroEEscapeCancela();
    void numericoEditarCampo_data();
    void numericoEditarCampo();

    void digitosTextoInicialELimite_data();
    void digitosTextoInicialELimite();
    void digitosTeclasEConfirmacao();
    void digitosMascaraEmCampoOculto();

    void apagarRepeteAoSegurar_data();
    void apagarRepeteAoSegurar();
    void alfaLimiteDeCaracteres();
    void alfaMaiusculas();
    void alfaTecladoFisico();
    void alfaEditarCampoSemMarcaDoCursor();
    void alfaEnderecosPeloEcra_data();
    void alfaEnderecosPeloEcra();

    void filtroAbreTecladoEEscreve();
    void filtroDuploSoAbreUmTeclado();
    void filtroNaoDesviaTecladoFisicoEMorreComOCampo();

    void capturasDosTeclados();
};

// Qt Test calls this after every test function and after every data row, also when a check failed
// and the function returned early.
void TstTeclados::cleanup()
{
    definirRespostaModal({});
    const auto janelas = QApplication::topLevelWidgets();
    // Stack widgets are already gone by now. This reaches heap ones left behind by an early
    // return, such as the shown field in filtroNaoDesviaTecladoFisicoEMorreComOCampo, whose delete
    // comes after several checks.
    for (QWidget *w : janelas)
        w->close();
}

// ---- Scaling panel view ------------------------------------------------------------

void TstTeclados::vistaEscalaSemAmpliar_data()
{
    // The scene is 400 x 300, and the expected scale is the smallest of width/400, height/300 and
    // 1. For 1000 x 150 that is min(2.5, 0.5, 1) = 0.5; for 800 x 600 it is min(2, 2, 1) = 1.
    QTest::addColumn<QSize>("viewport");
    QTest::addColumn<double>("escala");
    QTest::newRow("folga") << QSize(800, 600) << 1.0;
    QTest::newRow("estreito") << QSize(200, 600) << 0.5;
    QTest::newRow("baixo") << QSize(1000, 150) << 0.5;
    QTest::newRow("exato") << QSize(400, 300) << 1.0;
}

void TstTeclados::vistaEscalaSemAmpliar()
{
    QFETCH(QSize, viewport);
    QFETCH(double, escala);
    QGraphicsScene cena;
    cena.setSceneRect(0, 0, 400, 300);
    PainelEscalavelView vista(&cena, nullptr, 1);
    vista.resize(viewport);
    vista.show();
    // Waits for the window to take its size. It also requires the viewport to fill the whole view:
    // a frame or a scroll bar would take pixels away and change the scale.
    QTRY_COMPARE(vista.viewport()->size(), viewport);
    QCOMPARE(vista.transform().m11(), escala);
    QCOMPARE(vista.transform().m22(), escala);
    // Centred: the same room on both sides.
    const QPoint canto = vista.mapFromScene(QPointF(0, 0));
    // In the 800 x 600 case the corner lands at (800 - 400) / 2 = 200 and (600 - 300) / 2 = 150.
    // One pixel of slack covers mapFromScene() rounding to whole pixels.
    QVERIFY(qAbs(canto.x() - (viewport.width() - 400 * escala) / 2) <= 1);
    QVERIFY(qAbs(canto.y() - (viewport.height() - 300 * escala) / 2) <= 1);
}

void TstTeclados::vistaIgnoraCenaVaziaEVoltaAEscalaUm()
{
    QGraphicsScene cena;
    cena.setSceneRect(0, 0, 400, 300);
    PainelEscalavelView vista(&cena, nullptr, 1);
    vista.resize(200, 150);
    vista.show();
    QTRY_COMPARE(vista.transform().m11(), 0.5);
    // Twice the scene size would give 2.0 without the cap. Getting exactly 1.0 after 0.5 also
    // shows that the scale is computed afresh and not multiplied onto the previous one.
    vista.resize(800, 600);
    QTRY_COMPARE(vista.transform().m11(), 1.0);

    // A rectangle of zero width leaves the transform as it was.
    vista.resize(200, 150);
    // Going back to 0.5 first matters: from 1.0, an untouched transform could not be told from one
    // reset to identity.
    QTRY_COMPARE(vista.transform().m11(), 0.5);
    cena.setSceneRect(0, 0, 0, 300);
    vista.resize(100, 100);
    // The resize must have arrived before the scale is checked, or the check would pass merely
    // because nothing had happened yet. With the old 400 x 300 rectangle, 100 x 100 would have
    // given 0.25.
    QTRY_COMPARE(vista.viewport()->size(), QSize(100, 100));
    QCOMPARE(vista.transform().m11(), 0.5);

    // No scene at all: nothing to do.
    PainelEscalavelView semCena(nullptr, nullptr, 1);
    semCena.resize(50, 50);
    semCena.show();
    QCOMPARE(semCena.transform().m11(), 1.0);
}

void TstTeclados::vistaSemProporcaoEsticaCadaDirecao()
{
    QGraphicsScene cena;
    cena.setSceneRect(0, 0, 400, 300);
    // With 0 as the last argument, proportions are not kept and there is no cap at 1: 800 / 400 =
    // 2 across and 300 / 300 = 1 down.
    PainelEscalavelView vista(&cena, nullptr, 0);
    vista.resize(800, 300);
    vista.show();
    // A tolerance of 0.02 on a 400-unit scene is 8 pixels of width, which leaves room for a fit
    // slightly inside the viewport.
    QTRY_VERIFY(qAbs(vista.transform().m11() - 2.0) < 0.02);
    QVERIFY(qAbs(vista.transform().m22() - 1.0) < 0.02);
}

// ---- Numeric keypad ----------------------------------------------------------------

void TstTeclados::numericoModeloDeEntrada_data()
{
    // Each row gives the opening value, the number of decimal places and a script for tocar(),
    // then the display and the value expected after it.
    QTest::addColumn<double>("inicial");
    QTest::addColumn<int>("casas");
    QTest::addColumn<QString>("guiao");
    QTest::addColumn<QString>("display");
    QTest::addColumn<double>("valor");

    // The rounding applies to the value as well as the display: valor() returns 3.0 and not 2.999.
    QTest::newRow("inicial arredonda para 3,00") << 2.999 << 2 << "" << "3,00" << 3.0;
    // The opening value is replaced as a whole by the first digit, so 3,00 followed by "5" is 5
    // and not 35.
    QTest::newRow("inteiro inicial substituido") << 2.999 << 2 << "5" << "5,00" << 5.0;
    // The double nearest to 2.675 lies slightly below it, so rounding the exact stored value to
    // two places would give 2,67. The keypad must give 2,68.
    QTest::newRow("meio arredonda para cima") << 2.675 << 2 << "" << "2,68" << 2.68;
    QTest::newRow("inicial com fracao") << 12.5 << 2 << "" << "12,50" << 12.5;
    // "." keeps the opening value and moves into its decimals. Both places of 12,50 are already
    // taken, so the 7 has nowhere to go.
    QTest::newRow("casas ocupadas ignoram") << 12.5 << 2 << ".7" << "12,50" << 12.5;
    // The first 7 is ignored, the erase key removes the trailing 0, and the second 7 takes its
    // place: 12,50 to 12,5 to 12,57.
    QTest::newRow("apagar e corrigir") << 12.5 << 2 << ".7A7" << "12,57" << 12.57;
    // After the comma, two Backspaces remove the 0 and the 5. The third only leaves the decimals
    // without touching the 12, so the 3 is appended to the integer part: 123.
    QTest::newRow("virgula do teclado fisico") << 12.5 << 2 << ",<<<3" << "123,00" << 123.0;
    QTest::newRow("zero inicial acrescenta") << 0.0 << 2 << "42" << "42,00" << 42.0;
    QTest::newRow("negativo comeca em zero") << -3.0 << 2 << "7" << "7,00" << 7.0;
    QTest::newRow("00 substitui por zero") << 8.0 << 2 << "Z" << "0,00" << 0.0;
    // The limit depends on the number already entered and not only on its length: 9999999 refuses
    // another 9, while in the next row 1234567 still takes an eighth digit and 12345678 refuses a
    // ninth.
    QTest::newRow("oito noves") << 0.0 << 2 << "99999999" << "9999999,00" << 9999999.0;
    QTest::newRow("oito digitos e nono ignorado") << 0.0 << 2 << "123456789" << "12345678,00" << 12345678.0;
    // "00" has its own threshold: 99998 accepts it and becomes 9999800, while 99999 in the next
    // row is left as it is. A refused "00" adds nothing, not even one zero.
    QTest::newRow("00 ate ao limite") << 0.0 << 2 << "99998Z" << "9999800,00" << 9999800.0;
    QTest::newRow("00 alem do limite") << 0.0 << 2 << "99999Z" << "99999,00" << 99999.0;
    QTest::newRow("00 completa decimais") << 0.0 << 2 << "3.5Z" << "3,50" << 3.5;
    // With no decimal places "." still switches to the decimals, where the 5 is dropped. The next
    // row shows the consequence: the first Backspace only leaves the decimals, so the 4 then makes
    // 124.
    QTest::newRow("sem casas decimais") << 0.0 << 0 << "12.5" << "12" << 12.0;
    QTest::newRow("sem casas apagar sai do decimal") << 0.0 << 0 << "12.5<4" << "124" << 124.0;
    QTest::newRow("tres casas") << 1.2345 << 3 << "" << "1,235" << 1.235;
    // Places not typed yet are shown as zeros, so two of three decimals give 2,050.
    QTest::newRow("tres casas decimais parciais") << 0.0 << 3 << "2.05" << "2,050" << 2.05;
    QTest::newRow("C limpa") << 0.0 << 2 << "12.5c" << "0,00" << 0.0;
    QTest::newRow("apagar inteiro trunca") << 0.0 << 2 << "123A" << "12,00" << 12.0;
    // Unlike a digit, an erase does not replace an untouched opening value. It edits it: 12 loses
    // its last digit and becomes 1.
    QTest::newRow("apagar na substituicao mantem valor") << 12.0 << 2 << "<" << "1,00" << 1.0;
    // A number far too large for the keypad is treated like a negative one and opens as zero.
    QTest::newRow("valor impossivel comeca em zero") << 1e300 << 2 << "" << "0,00" << 0.0;
}

void TstTeclados::numericoModeloDeEntrada()
{
    QFETCH(double, inicial);
    QFETCH(int, casas);
    QFETCH(QString, guiao);
    QFETCH(QString, display);
    QFETCH(double, valor);

    NumericKeypadDialog d(QStringLiteral("Quantidade"), inicial, nullptr, false, casas);
    tocar(&d, guiao);
    QCOMPARE(displayDe(&d), display);
    // QCOMPARE compares doubles approximately, so values such as 12.57 need not match to the last
    // bit.
    QCOMPARE(d.valor(), valor);
}

void TstTeclados::numericoMoedaEAmostraDoDisplay()
{
    NumericKeypadDialog d(QStringLiteral("Valor"), 0, nullptr, true, 2);
    QCOMPARE(displayDe(&d), AppFiscal::moeda() + QStringLiteral("0,00"));
    tocar(&d, QStringLiteral("12.5"));
    QCOMPARE(displayDe(&d), AppFiscal::moeda() + QStringLiteral("12,50"));
    QCOMPARE(d.valor(), 12.5);

    // The panel is sized for the widest amount and the dialog fixed to it.
    QWidget *painel = paineisDe(&d).first();
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QCOMPARE(d.size(), painel->size());
    const auto teclas = painel->findChildren<QPushButton *>();
    // Keys that never take focus leave it with the dialog, so after a tap the hardware Enter or
    // Space cannot trigger the button last touched.
    for (QPushButton *b : teclas)
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
}

void TstTeclados::numericoPressaoLongaLimpa()
{
    NumericKeypadDialog d(QStringLiteral("Valor"), 0, nullptr, false, 2);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QPushButton *ponto = tecla(&d, QStringLiteral("teclaVirgula"));
    tocar(&d, QStringLiteral("34"));

    // Held past 450 ms: the number is cleared and the release adds nothing.
    QTest::mousePress(ponto, Qt::LeftButton);
    // The retrying comparison runs the event loop, which the hold timer needs in order to fire
    // while the button is still down. A plain QCOMPARE would still see 34,00.
    QTRY_COMPARE(displayDe(&d), QStringLiteral("0,00"));
    QTest::mouseRelease(ponto, Qt::LeftButton);
    tocar(&d, QStringLiteral("5"));
    // Had the release counted as a tap, the 5 would have gone into the decimals and shown 0,50.
    QCOMPARE(displayDe(&d), QStringLiteral("5,00"));

    // Released sooner: a tap, into the decimals.
    QTest::mousePress(ponto, Qt::LeftButton);
    // The last argument waits 50 ms before releasing, well short of the 450 ms hold. The 2 then
    // lands in the decimals, giving 5,20 where an integer digit would give 52,00.
    QTest::mouseRelease(ponto, Qt::LeftButton, {}, QPoint(), 50);
    tocar(&d, QStringLiteral("2"));
    QCOMPARE(displayDe(&d), QStringLiteral("5,20"));
}

void TstTeclados::numericoRecusaZeroEEscapeCancela()
{
    QStringList avisos;
    // The keypad's warning box passes through the same responder as any modal dialog, so its title
    // and text are recorded here and it is answered with Ok.
    Responder r([&avisos](QDialog *dlg) {
        if (auto *box = qobject_cast<QMessageBox *>(dlg)) {
            avisos << box->windowTitle() + QLatin1Char('|') + box->text();
            return int(QMessageBox::Ok);
        }
        return int(QDialog::Rejected);
    });

    NumericKeypadDialog d(QStringLiteral("Valor"), 0, nullptr, true, 2);
    d.show();
    QTest::keyClick(&d, Qt::Key_Return);
    tocar(&d, QStringLiteral(".00"));
    tecla(&d, QStringLiteral("botaoConfirmar"))->click();
    QCOMPARE(avisos.size(), 2);
    QCOMPARE(avisos.first(), QStringLiteral("Valor|Indica um valor maior que zero."));
    // Visibility is the telling check: QDialog::Rejected is also 0, so result() alone cannot
    // separate a dialog still open from a cancelled one.
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), 0);

    // The two Backspaces remove the typed decimal zeros but stay in the decimals, so the 3 makes
    // 0,30. An amount below one is therefore accepted.
    tocar(&d, QStringLiteral("<<3"));
    QTest::keyClick(&d, Qt::Key_Enter);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(avisos.size(), 2);

    NumericKeypadDialog e(QStringLiteral("Valor"), 5, nullptr, true, 2);
    e.show();
    QTest::keyClick(&e, Qt::Key_Escape);
    QCOMPARE(e.result(), int(QDialog::Rejected));
    QVERIFY(!e.isVisible());
}

void TstTeclados::numericoEditarCampo_data()
{
    QTest::addColumn<QString>("textoCampo");
    QTest::addColumn<bool>("vazio");
    QTest::addColumn<QString>("guiao");
    QTest::addColumn<bool>("confirmar");
    QTest::addColumn<QString>("displayInicial");
    QTest::addColumn<QString>("resultado");

    const QString m = AppFiscal::moeda();
    // Display strings start with the currency symbol because editarCampo() opens the keypad in its
    // amount form. The text written back to the field carries no symbol.
    QTest::newRow("virgula lida como ponto") << "12,5" << false << "7" << true << m + "12,50" << "7,00";
    QTest::newRow("decimais escritos com virgula") << "3" << false << ".25" << true << m + "3,00" << "3,25";
    // Unreadable text opens as zero. Confirming zero is refused, so the field keeps "abc".
    QTest::newRow("texto que nao e numero") << "abc" << false << "" << true << m + "0,00" << "abc";
    // With the comma read as a point, a thousands separator leaves two points in the text, which
    // is not a number, so the keypad opens at zero.
    QTest::newRow("separador de milhares") << "1.234,56" << false << "9" << true << m + "0,00" << "9,00";
    QTest::newRow("comecar vazio") << "40,00" << true << "8" << true << m + "0,00" << "8,00";
    QTest::newRow("cancelar nao toca") << "40,00" << false << "8" << false << m + "40,00" << "40,00";
}

void TstTeclados::numericoEditarCampo()
{
    QFETCH(QString, textoCampo);
    QFETCH(bool, vazio);
    QFETCH(QString, guiao);
    QFETCH(bool, confirmar);
    QFETCH(QString, displayInicial);
    QFETCH(QString, resultado);

    QString visto;
    Responder r([&](QDialog *dlg) {
        // Confirming zero makes accept() open its warning while this function is still running, so
        // it is entered a second time, now with the message box.
        if (qobject_cast<QMessageBox *>(dlg))
            return int(QMessageBox::Ok);
        auto *k = qobject_cast<NumericKeypadDialog *>(dlg);
        if (!k)
            return int(QDialog::Rejected);
        visto = displayDe(k);
        tocar(k, guiao);
        if (!confirmar)
            return int(QDialog::Rejected);
        k->accept();
        return k->result();
    });

    QLineEdit campo(textoCampo);
    const bool ok = NumericKeypadDialog::editarCampo(&campo, QStringLiteral("Preço"), nullptr, vazio);
    QCOMPARE(visto, displayInicial);
    // A value of zero (the "abc" row with no digits) cannot be confirmed.
    QCOMPARE(ok, confirmar && campo.text() != textoCampo);
    QCOMPARE(campo.text(), resultado);
    QVERIFY(!NumericKeypadDialog::editarCampo(nullptr, QStringLiteral("Preço"), nullptr, false));
}

// ---- Digit-text keypad -------------------------------------------------------------

void TstTeclados::digitosTextoInicialELimite_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("letras saem") << "12a3" << 10 << "123";
    QTest::newRow("espacos e tracos") << " 501-234 " << 20 << "501234";
    QTest::newRow("vinte dos vinte e cinco") << "1234567890123456789012345" << 20 << "12345678901234567890";
    // Zero and negative limits leave no room at all, the opposite of the free-text keyboard, where
    // 0 means unlimited (see alfaLimiteDeCaracteres).
    QTest::newRow("limite zero") << "123" << 0 << "";
    QTest::newRow("limite negativo") << "123" << -1 << "";
    // The filter keeps what Unicode calls a digit, not just 0 to 9, so the Arabic-Indic three
    // stays.
    QTest::newRow("digitos de outra escrita") << QStringLiteral("1\u0663") << 10 << QStringLiteral("1\u0663");
}

void TstTeclados::digitosTextoInicialELimite()
{
    QFETCH(QString, inicial);
    QFETCH(int, maximo);
    QFETCH(QString, esperado);
    TextoNumericoDialog d(QStringLiteral("NIF"), inicial, nullptr, maximo);
    QCOMPARE(d.textoAtual(), esperado);
    QCOMPARE(displayDe(&d), esperado);
    // Checked only where there is no room: a typed digit must be dropped as well as the initial
    // text. For the other rows the comparisons above are the whole test.
    QTest::keyClick(&d, Qt::Key_7);
    if (maximo <= 0)
        QCOMPARE(d.textoAtual(), QString());
}

void TstTeclados::digitosTeclasEConfirmacao()
{
    TextoNumericoDialog d(QStringLiteral("PIN"), QString(), nullptr, 4);
    // The content is text and not a number, so leading zeros count as characters and use up the
    // limit.
    for (const char *n : {"tecla0", "tecla0", "tecla7"})
        tecla(&d, QString::fromLatin1(n))->click();
    QCOMPARE(displayDe(&d), QStringLiteral("007"));
    QTest::keyClick(&d, Qt::Key_1);
    // 0071 already fills the limit of 4, so the 2 is dropped.
    QTest::keyClick(&d, Qt::Key_2);
    QCOMPARE(d.textoAtual(), QStringLiteral("0071"));
    tecla(&d, QStringLiteral("teclaApagar"))->click();
    QCOMPARE(d.textoAtual(), QStringLiteral("007"));
    tecla(&d, QStringLiteral("teclaC"))->click();
    QCOMPARE(d.textoAtual(), QString());
    QTest::keyClick(&d, Qt::Key_Backspace);
    QCOMPARE(d.textoAtual(), QString());
    QTest::keyClick(&d, Qt::Key_5);
    QTest::keyClick(&d, Qt::Key_Delete);
    QCOMPARE(d.textoAtual(), QString());

    // Leading zeros survive into the field, and an empty text can be confirmed too.
    for (const QString &digitos : {QStringLiteral("007"), QString()}) {
        Responder r([&digitos](QDialog *dlg) {
            auto *k = qobject_cast<TextoNumericoDialog *>(dlg);
            // Removes the field's initial "9", which the new digits would otherwise follow, as in
            // 9007.
            QTest::keyClick(k, Qt::Key_Delete);
            for (const QChar c : digitos)
                QTest::keyClick(k, Qt::Key(Qt::Key_0 + c.digitValue()));
            QTest::keyClick(k, Qt::Key_Return);
            return k->result();
        });
        QLineEdit campo(QStringLiteral("9"));
        QSignalSpy mudou(&campo, &QLineEdit::textChanged);
        QVERIFY(TextoNumericoDialog::editarCampo(&campo, QStringLiteral("PIN"), nullptr, 10));
        QCOMPARE(campo.text(), digitos);
        // The field must be written in one step. Clearing it before writing 007 would emit
        // textChanged twice and make listeners see a passing empty value.
        QCOMPARE(mudou.count(), 1);
    }
}

void TstTeclados::digitosMascaraEmCampoOculto()
{
    QStringList vistos;
    Responder r([&vistos](QDialog *dlg) {
        auto *k = qobject_cast<TextoNumericoDialog *>(dlg);
        QTest::keyClicks(k, QStringLiteral("1234"));
        vistos << displayDe(k);
        QTest::keyClick(k, Qt::Key_Escape);
        return k->result();
    });
    QLineEdit oculto(QStringLiteral("55"));
    // The field's echo mode is what makes editarCampo() mask the display; the dialog gets no
    // separate flag for it.
    oculto.setEchoMode(QLineEdit::Password);
    QVERIFY(!TextoNumericoDialog::editarCampo(&oculto, QStringLiteral("PIN"), nullptr, 10));
    QCOMPARE(oculto.text(), QStringLiteral("55"));
    QLineEdit normal;
    TextoNumericoDialog::editarCampo(&normal, QStringLiteral("NIF"), nullptr, 20);
    // Six marks stand for the two characters already in the field plus the four typed. The
    // ordinary field starts empty and shows its four digits.
    QCOMPARE(vistos, QStringList({QString(6, QChar(0x25CF)), QStringLiteral("1234")}));
}

// ---- Alphanumeric keyboard ---------------------------------------------------------

void TstTeclados::apagarRepeteAoSegurar_data()
{
    QTest::addColumn<QString>("teclado");
    QTest::newRow("letters") << "alfa";
    QTest::newRow("digits") << "digitos";
    QTest::newRow("amount") << "valor";
}

void TstTeclados::apagarRepeteAoSegurar()
{
    QFETCH(QString, teclado);
    // Twelve digits are valid content for both text keypads. The amount keypad cannot hold that
    // many, so it types only the first eight.
    const QString inicial = QStringLiteral("123456789012");
    std::unique_ptr<QDialog> d;
    // Gives the three keypads one common measure of length. The lambdas hold plain pointers to the
    // dialog owned by d, so they must not be called after d is reset.
    std::function<int()> tamanho;
    if (teclado == QLatin1String("alfa")) {
        auto *a = new AlfanumericoKeypadDialog(QStringLiteral("Nome"), inicial, nullptr, 60);
        tamanho = [a] { return int(a->textoAtual().size()); };
        d.reset(a);
    } else if (teclado == QLatin1String("digitos")) {
        auto *n = new TextoNumericoDialog(QStringLiteral("NIF"), inicial, nullptr, 20);
        tamanho = [n] { return int(n->textoAtual().size()); };
        d.reset(n);
    } else {
        auto *v = new NumericKeypadDialog(QStringLiteral("Valor"), 0, nullptr, false, 0);
        d.reset(v);
        tocar(v, inicial.left(8));
        // The length of an amount is its count of digits. It never falls below 1, because an
        // erased amount is 0 and still prints as "0".
        tamanho = [v] { return int(QString::number(qint64(v->valor())).size()); };
    }
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    const int antes = tamanho();
    QVERIFY(antes >= 8);
    // Held down, the erase key goes on erasing, as a keyboard's Backspace does.
    QPushButton *apagar = tecla(d.get(), QStringLiteral("teclaApagar"));
    QTest::mousePress(apagar, Qt::LeftButton);
    // Three erasures are more than one press could cause, so this passes only if the key repeats
    // while held. The retry loop keeps timers running meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(tamanho() <= antes - 3, 10000);
    QTest::mouseRelease(apagar, Qt::LeftButton);
    // A tap still erases one.
    const int depois = tamanho();
    // At length 1 or less another tap may not shorten anything: an empty text stays empty, and a
    // one-digit amount becomes "0", which has the same length.
    if (depois > 1) {
        apagar->click();
        QCOMPARE(tamanho(), depois - 1);
    }
}

void TstTeclados::alfaLimiteDeCaracteres()
{
    const QString setenta(70, QLatin1Char('x'));
    AlfanumericoKeypadDialog d(QStringLiteral("Nome"), setenta, nullptr, 60);
    // Initial text is cut to the limit as soon as the dialog is built, so a longer field value
    // comes back shortened if it is confirmed.
    QCOMPARE(d.textoAtual(), setenta.left(60));
    tecla(&d, QStringLiteral("tecla_a"))->click();
    QCOMPARE(d.textoAtual().size(), 60);
    tecla(&d, QStringLiteral("teclaApagar"))->click();
    tecla(&d, QStringLiteral("tecla_a"))->click();
    QCOMPARE(d.textoAtual(), setenta.left(59) + QLatin1Char('a'));
    tecla(&d, QStringLiteral("teclaEspaco"))->click();
    QCOMPARE(d.textoAtual().size(), 60);

    // A limit of 0 means none here: all 70 characters stay and two more fit.
    AlfanumericoKeypadDialog livre(QStringLiteral("Nome"), setenta, nullptr, 0);
    tecla(&livre, QStringLiteral("teclaEspaco"))->click();
    tecla(&livre, QStringLiteral("tecla_@"))->click();
    QCOMPARE(livre.textoAtual(), setenta + QStringLiteral(" @"));
}

void TstTeclados::alfaMaiusculas()
{
    AlfanumericoKeypadDialog d(QStringLiteral("Nome"), QString(), nullptr, 60);
    QPushButton *cedilha = tecla(&d, QStringLiteral("tecla_\u00E7"));
    // The lower-case character is kept in a property and in the object name, so the key can still
    // be found by it after Shift changes the label.
    QCOMPARE(cedilha->property("baseChar").toString(), QStringLiteral("\u00E7"));

    tecla(&d, QStringLiteral("teclaShift"))->click();
    QCOMPARE(cedilha->text(), QStringLiteral("\u00C7"));
    QCOMPARE(tecla(&d, QStringLiteral("tecla_\u00E3"))->text(), QStringLiteral("\u00C3"));
    QVERIFY(tecla(&d, QStringLiteral("teclaShift"))->styleSheet().contains(QStringLiteral("#e94560")));
    // Shift is a lock and not a one-shot: the last key still gives "A" after five others. Digits
    // and punctuation have no upper case and come out unchanged.
    for (const char *n : {"tecla_\u00E7", "tecla_1", "tecla_,", "tecla_.", "tecla_@", "tecla_a"})
        tecla(&d, QString::fromUtf8(n))->click();
    QCOMPARE(d.textoAtual(), QStringLiteral("\u00C71,.@A"));

    tecla(&d, QStringLiteral("teclaShift"))->click();
    QCOMPARE(cedilha->text(), QStringLiteral("\u00E7"));
    tecla(&d, QStringLiteral("tecla_\u00E1"))->click();
    QCOMPARE(d.textoAtual(), QStringLiteral("\u00C71,.@A\u00E1"));
}

void TstTeclados::alfaTecladoFisico()
{
    AlfanumericoKeypadDialog d(QStringLiteral("Nome"), QStringLiteral("Ana"), nullptr, 6);
    QCOMPARE(displayDe(&d), QStringLiteral("Ana|"));
    // Delete does nothing on this keyboard, while on the digit keypad it erases.
    QTest::keyClick(&d, Qt::Key_Delete);
    QCOMPARE(d.textoAtual(), QStringLiteral("Ana"));
    QTest::keyClick(&d, Qt::Key_Backspace);
    QCOMPARE(d.textoAtual(), QStringLiteral("An"));
    QTest::keyClick(&d, Qt::Key_Space);
    QTest::keyClicks(&d, QStringLiteral("B"));
    QCOMPARE(d.textoAtual(), QStringLiteral("An B"));

    // Room is judged once per key event: a composed text goes in whole.
    QKeyEvent composto(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00E9\u00E9\u00E9"));
    // "An B" has 4 characters against a limit of 6, so there is room when the event arrives and
    // all three accented letters enter, making 7. The Space that follows finds no room and is
    // dropped.
    QApplication::sendEvent(&d, &composto);
    QCOMPARE(d.textoAtual(), QStringLiteral("An B\u00E9\u00E9\u00E9"));
    QTest::keyClick(&d, Qt::Key_Space);
    QCOMPARE(d.textoAtual().size(), 7);
}

void TstTeclados::alfaEditarCampoSemMarcaDoCursor()
{
    // The first pass confirms the text untouched, which would expose the display's "|" leaking
    // into the field. The second empties it first, since an empty name can also be confirmed.
    for (const bool esvaziar : {false, true}) {
        Responder r([esvaziar](QDialog *dlg) {
            auto *k = qobject_cast<AlfanumericoKeypadDialog *>(dlg);
            if (esvaziar) {
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(k, Qt::Key_Backspace);
            }
            tecla(k, QStringLiteral("botaoConfirmar"))->click();
            return k->result();
        });
        QLineEdit campo(QStringLiteral("Ana"));
        QVERIFY(AlfanumericoKeypadDialog::editarCampo(&campo, QStringLiteral("Nome"), nullptr, 60));
        QCOMPARE(campo.text(), esvaziar ? QString() : QStringLiteral("Ana"));
    }
    QVERIFY(!AlfanumericoKeypadDialog::editarCampo(nullptr, QStringLiteral("Nome"), nullptr, 60));
}

void TstTeclados::alfaEnderecosPeloEcra_data()
{
    QTest::addColumn<QString>("texto");
    // Between them the rows need ":", ".", "-", "/", "_" and "@" as well as letters and digits,
    // all reachable without a hardware keyboard or Shift.
    QTest::newRow("printer with its port") << QStringLiteral("192.168.1.50:9100");
    QTest::newRow("postal code") << QStringLiteral("4000-123");
    QTest::newRow("web address") << QStringLiteral("http://pos.loja-1.pt/menu_dia");
    QTest::newRow("e-mail") << QStringLiteral("ana_silva@corvalinte.pt");
}

void TstTeclados::alfaEnderecosPeloEcra()
{
    // Typed by touch only: every character through the key that shows it, then Confirm.
    QFETCH(QString, texto);
    QStringList semTecla;
    Responder r([&](QDialog *dlg) {
        for (const QChar c : texto) {
            // Keys are named after their character. Comparing the label too makes sure that the
            // key a person sees is the one that types it.
            QPushButton *b = procurarWidget<QPushButton *>(dlg, QStringLiteral("tecla_") + c);
            if (b && b->text() == QString(c))
                b->click();
            else
                semTecla << QString(c);
        }
        // Confirms even if keys were missing. The characters gathered in semTecla are reported
        // together afterwards, so one run lists every gap.
        tecla(dlg, QStringLiteral("botaoConfirmar"))->click();
        return dlg->result();
    });
    QLineEdit campo;
    QVERIFY(AlfanumericoKeypadDialog::editarCampo(&campo, QStringLiteral("Destino"), nullptr, 60));
    QVERIFY2(semTecla.isEmpty(), qPrintable(semTecla.join(QLatin1Char(' '))));
    QCOMPARE(campo.text(), texto);
}

// ---- Field filters -----------------------------------------------------------------

void TstTeclados::filtroAbreTecladoEEscreve()
{
    QWidget forma;
    auto *preco = new CampoContador;
    auto *pin = new CampoContador;
    auto *nome = new CampoContador;
    preco->setParent(&forma);
    pin->setParent(&forma);
    nome->setParent(&forma);
    preco->setText(QStringLiteral("2,5"));
    pin->setText(QStringLiteral("12"));
    nome->setText(QStringLiteral("Rui"));
    instalarTecladoNumerico(preco, QStringLiteral("Preço"), &forma);
    instalarTecladoTexto(pin, QStringLiteral("PIN"), &forma, 10);
    instalarTecladoAlfa(nome, QStringLiteral("Nome"), &forma, 60);
    // Installing on a null field must simply do nothing.
    instalarTecladoNumerico(nullptr, QStringLiteral("x"), &forma);

    QStringList abertos;
    QList<QWidget *> pais;
    // Captured by reference, so the same responder cancels during the first round of clicks and
    // confirms during the second.
    bool confirmar = false;
    Responder r([&](QDialog *dlg) {
        abertos << QString::fromLatin1(dlg->metaObject()->className()) + QLatin1Char('|') + dlg->windowTitle()
                       + QLatin1Char('|') + displayDe(dlg);
        pais << dlg->parentWidget();
        // The 3 is typed in both rounds, so the unchanged fields after the first one prove that
        // cancelling discards what was typed.
        QTest::keyClick(dlg, Qt::Key_3);
        if (!confirmar)
            return int(QDialog::Rejected);
        QTest::keyClick(dlg, Qt::Key_Return);
        return dlg->result();
    });

    QTest::mouseClick(preco, Qt::LeftButton);
    QTest::mouseClick(pin, Qt::LeftButton);
    QTest::mouseClick(nome, Qt::LeftButton);
    QCOMPARE(abertos,
             QStringList({QStringLiteral("NumericKeypadDialog|Preço|") + AppFiscal::moeda() + QStringLiteral("2,50"),
                          QStringLiteral("TextoNumericoDialog|PIN|12"), QStringLiteral("AlfanumericoKeypadDialog|Nome|Rui|")}));
    // The dialogs must belong to the form given at installation, not to the clicked field.
    QCOMPARE(pais, QList<QWidget *>({&forma, &forma, &forma}));
    QCOMPARE(preco->text(), QStringLiteral("2,5"));
    QCOMPARE(pin->text(), QStringLiteral("12"));
    QCOMPARE(nome->text(), QStringLiteral("Rui"));

    confirmar = true;
    QSignalSpy mudou(nome, &QLineEdit::textChanged);
    QTest::mouseClick(preco, Qt::LeftButton);
    QTest::mouseClick(pin, Qt::LeftButton);
    QTest::mouseClick(nome, Qt::LeftButton);
    // The same key acts by keypad: on the amount it replaces 2,50 and gives 3,00, while on the two
    // text keypads it is appended.
    QCOMPARE(preco->text(), QStringLiteral("3,00"));
    QCOMPARE(pin->text(), QStringLiteral("123"));
    QCOMPARE(nome->text(), QStringLiteral("Rui3"));
    QCOMPARE(mudou.count(), 1);
    // The presses themselves never reached the fields.
    QCOMPARE(preco->pressoes + pin->pressoes + nome->pressoes, 0);
}

void TstTeclados::filtroDuploSoAbreUmTeclado()
{
    QLineEdit campo;
    instalarTecladoNumerico(&campo, QStringLiteral("Preço"), nullptr);
    instalarTecladoAlfa(&campo, QStringLiteral("Nome"), nullptr, 60);
    QStringList abertos;
    Responder r([&abertos](QDialog *dlg) {
        abertos << QString::fromLatin1(dlg->metaObject()->className());
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(&campo, Qt::LeftButton);
    // Qt runs the event filter installed last before the earlier ones. The keyboard installed
    // second opens, and the press must not go on to open the numeric keypad after it.
    QCOMPARE(abertos, QStringList({QStringLiteral("AlfanumericoKeypadDialog")}));
}

void TstTeclados::filtroNaoDesviaTecladoFisicoEMorreComOCampo()
{
    auto *campo = new QLineEdit;
    // QLineEdit has internal children of its own, so the filter is identified as the child that
    // appears after installation.
    const QObjectList antes = campo->children();
    instalarTecladoAlfa(campo, QStringLiteral("Nome"), nullptr, 60);
    // A QPointer becomes null when its object is destroyed, which lets the last check look at the
    // filter without touching freed memory.
    QPointer<QObject> filtro;
    for (QObject *o : campo->children())
        if (!antes.contains(o))
            filtro = o;
    QVERIFY(filtro);

    int abertos = 0;
    Responder r([&abertos](QDialog *) {
        ++abertos;
        return int(QDialog::Rejected);
    });
    campo->show();
    campo->setFocus();
    // Only pointer presses open the keyboard; hardware typing must reach the field as usual.
    QTest::keyClicks(campo, QStringLiteral("abc"));
    QCOMPARE(campo->text(), QStringLiteral("abc"));
    QCOMPARE(abertos, 0);

    // The filter is a child of the field, so Qt deletes it along with the field and nobody else
    // has to remove it.
    delete campo;
    QVERIFY(filtro.isNull());
}

// Pictures of the three keypads for a look against their layout.
void TstTeclados::capturasDosTeclados()
{
    NumericKeypadDialog numerico(QStringLiteral("Valor recebido"), 12.5, nullptr, true, 2);
    TextoNumericoDialog digitos(QStringLiteral("NIF do cliente"), QStringLiteral("501234"), nullptr, 20);
    AlfanumericoKeypadDialog alfa(QStringLiteral("Nome"), QStringLiteral("Ana"), nullptr, 60);
    // Holds plain pointers to the dialogs above, which live on the stack and must outlive this
    // list.
    const QList<QPair<QDialog *, QString>> teclados = {
        {&numerico, QStringLiteral("teclado_numerico.png")},
        {&digitos, QStringLiteral("teclado_digitos.png")},
        {&alfa, QStringLiteral("teclado_alfanumerico.png")},
    };
    for (const auto &[dialogo, ficheiro] : teclados) {
        dialogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialogo));
        // The images are not compared with anything; the test fails only if a dialog does not
        // appear or a file cannot be written. save() does not create directories, so the artefacts
        // folder has to exist.
        QVERIFY(dialogo->grab().save(pastaArtefactos() + QLatin1Char('/') + ficheiro));
    }
}

// Provides main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstTeclados)
#include "tst_teclados.moc"
