// The amount keypad of the cash steps: its entry model driven by on-screen and hardware
// keys, the hold on ".", and the checks before it closes.

#include "cash/caixavalordialog.h"
#include "support/bdteste.h"
#include "support/paineis.h"
#include "support/roteiromodal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Reads the amount as the operator sees it. The label must exist under the name displayValor,
// because the pointer is used straight away.
QString displayDe(QDialog *d)
{
    return procurarWidget<QLabel *>(d, QStringLiteral("displayValor"))->text();
}

// Finds an on-screen button by object name. When there is none, the name goes to the log and null
// is returned.
QPushButton *tecla(QDialog *d, const QString &nome)
{
    QPushButton *b = procurarWidget<QPushButton *>(d, nome);
    if (!b)
        qWarning("tecla %s em falta", qPrintable(nome));
    return b;
}

// Plays a key script. Digits, "," "c" "D" "<" "E" are hardware keys (digit, comma, C,
// Delete, Backspace, Return); "." is a tap of the on-screen ".", "Z" the on-screen "00",
// "A" the on-screen erase key, "1".."9" prefixed by "#" an on-screen digit key.
void tocar(CaixaValorDialog *d, const QString &guiao)
{
    // Each character is one key event, sent synchronously and in order, so the display can be
    // compared as soon as the script ends. A character outside the key list is skipped without a
    // message.
    for (int i = 0; i < guiao.size(); ++i) {
        const QChar c = guiao.at(i);
        if (c == QLatin1Char('#')) {
            // The ++i consumes the digit after "#", so "#3" clicks tecla3 once and does not also
            // play 3 as a hardware key. A "#" must therefore be followed by another character.
            tecla(d, QStringLiteral("tecla") + guiao.at(++i))->click();
        } else if (c.isDigit()) {
            // Qt numbers Key_0 to Key_9 consecutively, so adding the digit's value gives its key
            // code.
            QTest::keyClick(d, Qt::Key(Qt::Key_0 + c.digitValue()));
        } else if (c == QLatin1Char(',')) {
            QTest::keyClick(d, Qt::Key_Comma);
        } else if (c == QLatin1Char('c')) {
            QTest::keyClick(d, Qt::Key_C);
        } else if (c == QLatin1Char('D')) {
            QTest::keyClick(d, Qt::Key_Delete);
        } else if (c == QLatin1Char('<')) {
            QTest::keyClick(d, Qt::Key_Backspace);
        } else if (c == QLatin1Char('E')) {
            QTest::keyClick(d, Qt::Key_Return);
        } else if (c == QLatin1Char('.')) {
            // click() emits pressed and released back to back, far inside the 450 ms hold, so this
            // counts as a short tap and enters decimals.
            tecla(d, QStringLiteral("teclaPonto"))->click();
        } else if (c == QLatin1Char('Z')) {
            tecla(d, QStringLiteral("teclaDuploZero"))->click();
        } else if (c == QLatin1Char('A')) {
            tecla(d, QStringLiteral("teclaApagar"))->click();
        }
    }
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TstCaixaValor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void entrada_data();
    void entrada();
    void seguraPontoLimpaToqueEntraDecimais();
    void confirmarZero_data();
    void confirmarZero();
    void motivoObrigatorio();
    void escapeCancelaSemVerificar();
    void tecladoChegaPeloFoco();
    void tamanhoFixoParaOMaiorValor();
    void formatoDoValor_data();
    void formatoDoValor();
};

// Qt Test calls this after every test function and every data row, including failed ones, so a
// window left open cannot take the focus from the next case.
void TstCaixaValor::cleanup()
{
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->close();
}

// Each row gives a script, the exact display text and the value in cents. Text and value are
// separate because the display shows decimals only as far as they were typed, while the value is
// always complete.
void TstCaixaValor::entrada_data()
{
    QTest::addColumn<QString>("guiao");
    QTest::addColumn<QString>("display");
    QTest::addColumn<qint64>("centimos");

    QTest::newRow("inicio") << QString() << QStringLiteral("€0,00") << qint64(0);
    // In decimal mode the display is not padded: one 5 shows as "12,5" but is worth fifty cents,
    // hence 1250. Outside decimal mode ",00" is shown.
    QTest::newRow("decimal por toque") << QStringLiteral("12.5") << QStringLiteral("€12,5") << qint64(1250);
    QTest::newRow("so virgula") << QStringLiteral("12.") << QStringLiteral("€12,") << qint64(1200);
    // With one decimal place left, "00" adds a single zero: 5 becomes 50.
    QTest::newRow("00 completa decimais") << QStringLiteral("12.5Z") << QStringLiteral("€12,50") << qint64(1250);
    QTest::newRow("terceira casa ignorada") << QStringLiteral("12.5Z7") << QStringLiteral("€12,50") << qint64(1250);
    QTest::newRow("cinco centimos") << QStringLiteral("12,05") << QStringLiteral("€12,05") << qint64(1205);
    QTest::newRow("teclas no ecra") << QStringLiteral("#3#4.#7") << QStringLiteral("€34,7") << qint64(3470);
    // Digits are taken until the integer part is 9999999; the eighth and ninth nines are then
    // ignored.
    QTest::newRow("nove noves") << QStringLiteral("999999999") << QStringLiteral("€9999999,00")
                                << qint64(999999900);
    // The limit looks at the number before the new digit, not at the result. 9999998 is still
    // below 9999999, so one more 9 is accepted and gives eight digits, 99999989.
    QTest::newRow("oito digitos a partir de 9999998")
        << QStringLiteral("99999989") << QStringLiteral("€99999989,00") << qint64(9999998900);
    // "00" is all or nothing on the integer part. At 99999 it is refused whole, without adding
    // even one zero, while 99998 in the next row grows to 9999800.
    QTest::newRow("00 parado em 99999") << QStringLiteral("99999Z") << QStringLiteral("€99999,00")
                                        << qint64(9999900);
    QTest::newRow("00 em 99998") << QStringLiteral("99998Z") << QStringLiteral("€9999800,00")
                                 << qint64(999980000);
    QTest::newRow("ponto e 00") << QStringLiteral(".Z") << QStringLiteral("€0,00") << qint64(0);
    // Erasing removes one decimal at a time and stays in decimal mode: ",00" becomes ",0" and then
    // a bare comma. It takes a third erase, in the next row, to leave the mode and bring back
    // "€0,00".
    QTest::newRow("apagar decimais") << QStringLiteral(".Z<<") << QStringLiteral("€0,") << qint64(0);
    QTest::newRow("apagar sai do modo decimal") << QStringLiteral(".Z<<<") << QStringLiteral("€0,00")
                                                << qint64(0);
    // Once the comma has been erased, 5 means five euros and not fifty cents.
    QTest::newRow("fora do decimal digitos vao ao inteiro")
        << QStringLiteral(".<5") << QStringLiteral("€5,00") << qint64(500);
    QTest::newRow("apagar inteiro 7") << QStringLiteral("7<") << QStringLiteral("€0,00") << qint64(0);
    QTest::newRow("apagar em zero") << QStringLiteral("<") << QStringLiteral("€0,00") << qint64(0);
    QTest::newRow("apagar no ecra") << QStringLiteral("123A") << QStringLiteral("€12,00") << qint64(1200);
    QTest::newRow("apagar ultima decimal") << QStringLiteral("12,34<") << QStringLiteral("€12,3")
                                           << qint64(1230);
    // The second comma neither restarts nor ends the decimals, so 6 lands in the second place:
    // 0,56.
    QTest::newRow("segunda virgula nada muda") << QStringLiteral(",5,6") << QStringLiteral("€0,56") << qint64(56);
    // Clearing must also leave decimal mode. Otherwise the 3 would show as "€0,3" instead of
    // "€3,00".
    QTest::newRow("c limpa tudo") << QStringLiteral("12,5c3") << QStringLiteral("€3,00") << qint64(300);
    QTest::newRow("delete limpa tudo") << QStringLiteral("12,5D") << QStringLiteral("€0,00") << qint64(0);
}

void TstCaixaValor::entrada()
{
    QFETCH(QString, guiao);
    QFETCH(QString, display);
    QFETCH(qint64, centimos);

    // The third argument asks for the reason field and the last one allows zero. The dialog is
    // never shown here: hardware keys are delivered straight to the object.
    CaixaValorDialog d(QStringLiteral("Abrir Caixa"), QString(), false, nullptr, true);
    tocar(&d, guiao);
    QCOMPARE(displayDe(&d), display);
    // valor() is a double and an amount such as 12.05 has no exact binary form, so it is rounded
    // to whole cents before the exact comparison.
    QCOMPARE(qRound64(d.valor() * 100), centimos);
}

// The signals are emitted by hand so that the time between press and release is under the test's
// control.
void TstCaixaValor::seguraPontoLimpaToqueEntraDecimais()
{
    CaixaValorDialog d(QStringLiteral("Sangria"), QString(), false, nullptr, false);
    QPushButton *ponto = tecla(&d, QStringLiteral("teclaPonto"));
    tocar(&d, QStringLiteral("12,3"));

    // Held: everything is cleared at the 450 ms mark, and the release enters nothing.
    Q_EMIT ponto->pressed();
    // 200 ms is well short of the 450 ms mark, so the amount must still be there.
    QTest::qWait(200);
    QCOMPARE(displayDe(&d), QStringLiteral("€12,3"));
    // Polls while the button is still down, which shows that the timer does the clearing and not
    // the release.
    QTRY_COMPARE_WITH_TIMEOUT(displayDe(&d), QStringLiteral("€0,00"), 1000);
    Q_EMIT ponto->released();
    // Had the release entered decimal mode, this 5 would show as "€0,5".
    tocar(&d, QStringLiteral("5"));
    QCOMPARE(displayDe(&d), QStringLiteral("€5,00"));

    // A short tap enters decimal mode when the finger lifts, not before.
    Q_EMIT ponto->pressed();
    QCOMPARE(displayDe(&d), QStringLiteral("€5,00"));
    Q_EMIT ponto->released();
    QCOMPARE(displayDe(&d), QStringLiteral("€5,"));
    // Waits past 450 ms to show that the release stopped the hold. A timer still running would
    // clear the 5 here.
    QTest::qWait(600);
    QCOMPARE(displayDe(&d), QStringLiteral("€5,"));
}

void TstCaixaValor::confirmarZero_data()
{
    QTest::addColumn<bool>("permitirZero");
    QTest::addColumn<QString>("guiao");
    QTest::addColumn<bool>("aceite");

    QTest::newRow("zero permitido") << true << QString() << true;
    QTest::newRow("zero recusado") << false << QString() << false;
    // Typed decimals do not make the amount positive: ".Z" shows "€0,00" and is refused like an
    // untouched keypad.
    QTest::newRow("zero com decimais recusado") << false << QStringLiteral(".Z") << false;
    QTest::newRow("um centimo") << false << QStringLiteral(",01") << true;
}

void TstCaixaValor::confirmarZero()
{
    QFETCH(bool, permitirZero);
    QFETCH(QString, guiao);
    QFETCH(bool, aceite);

    // Set up before the first Return, so that it is there to answer the message box. It records
    // each box as title, "|" and text.
    RoteiroModal roteiro({RoteiroModal::ok()});
    CaixaValorDialog d(QStringLiteral("Fecho"), QString(), false, nullptr, permitirZero);
    d.show();
    tocar(&d, guiao);
    // Return, and then the on-screen confirm key, take the same path.
    QTest::keyClick(&d, Qt::Key_Return);
    if (!aceite) {
        // A new QDialog already has the result Rejected, so this only shows that it was not
        // accepted. The visibility check is what proves that the dialog stayed open.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(d.isVisible());
        tecla(&d, QStringLiteral("botaoConfirmar"))->click();
        QCOMPARE(roteiro.mensagens, QStringList({QStringLiteral("Valor|Indica um valor maior que zero."),
                                                 QStringLiteral("Valor|Indica um valor maior que zero.")}));
        QVERIFY(d.isVisible());
    } else {
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(roteiro.mensagens.isEmpty());
    }
}

void TstCaixaValor::motivoObrigatorio()
{
    RoteiroModal roteiro({RoteiroModal::ok(), RoteiroModal::ok()});
    CaixaValorDialog d(QStringLiteral("Saída"), QStringLiteral("Valor a retirar da gaveta e respetivo motivo."),
                       true, nullptr, false);
    d.show();
    // Focus is checked further down, and a widget reports focus only while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto *campo = procurarWidget<QLineEdit *>(&d, QStringLiteral("campoMotivo"));
    QVERIFY(campo);
    QCOMPARE(campo->maxLength(), 255);
    QCOMPARE(campo->placeholderText(), QStringLiteral("Motivo (obrigatório)"));

    // The amount is checked first, then the reason.
    QTest::keyClick(&d, Qt::Key_Return);
    // The first Return found both amount and reason missing but raised only the amount message.
    // With 15 entered, the next one gets as far as the reason.
    tocar(&d, QStringLiteral("15"));
    // A reason made only of spaces counts as missing.
    campo->setText(QStringLiteral("   "));
    QTest::keyClick(&d, Qt::Key_Return);
    QCOMPARE(roteiro.mensagens, QStringList({QStringLiteral("Valor|Indica um valor maior que zero."),
                                             QStringLiteral("Motivo|Tens de indicar o motivo.")}));
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(d.isVisible());
    // After the refusal the cursor goes to the reason field. The check polls because the focus may
    // arrive on a later pass of the event loop.
    QTRY_VERIFY(campo->hasFocus());

    // The outer spaces are trimmed from the returned reason and the inner ones are kept. The 15
    // typed earlier has survived the refusal.
    campo->setText(QStringLiteral("  troco para o banco "));
    tecla(&d, QStringLiteral("botaoConfirmar"))->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.motivo(), QStringLiteral("troco para o banco"));
    QCOMPARE(d.valor(), 15.0);
    QCOMPARE(roteiro.inesperados, 0);
}

void TstCaixaValor::escapeCancelaSemVerificar()
{
    // An empty script, since no message box is expected; the last check confirms that none
    // appeared.
    RoteiroModal roteiro;
    CaixaValorDialog comMotivo(QStringLiteral("Saída"), QString(), true, nullptr, false);
    comMotivo.show();
    // Amount and reason are both empty, which Return would refuse, yet Escape closes the dialog at
    // once.
    QTest::keyClick(&comMotivo, Qt::Key_Escape);
    QCOMPARE(comMotivo.result(), int(QDialog::Rejected));
    QVERIFY(!comMotivo.isVisible());

    CaixaValorDialog semMotivo(QStringLiteral("Sangria"), QString(), false, nullptr, false);
    QVERIFY(!procurarWidget<QLineEdit *>(&semMotivo, QStringLiteral("campoMotivo")));
    // Without the field the reason is a null string, which is stricter than merely empty.
    QVERIFY(semMotivo.motivo().isNull());
    semMotivo.show();
    tocar(&semMotivo, QStringLiteral("5"));
    tecla(&semMotivo, QStringLiteral("botaoCancelar"))->click();
    QCOMPARE(semMotivo.result(), int(QDialog::Rejected));
    QVERIFY(roteiro.classes.isEmpty());
}

// A real keyboard types into whatever has the focus in the shown keypad (the scaling
// view, or the reason field inside its scene), not into the dialog object itself.
void TstCaixaValor::tecladoChegaPeloFoco()
{
    RoteiroModal roteiro;
    CaixaValorDialog d(QStringLiteral("Saída"), QString(), true, nullptr, false);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco);
    // These keys must reach the entry model through the focused widget, giving 12,5 just as if
    // sent to the dialog.
    for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_Comma, Qt::Key_5})
        QTest::keyClick(foco, k);
    QCOMPARE(displayDe(&d), QStringLiteral("€12,5"));

    auto *campo = procurarWidget<QLineEdit *>(&d, QStringLiteral("campoMotivo"));
    campo->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(campo->hasFocus());
    // Read again because the focus has just moved.
    foco = QApplication::focusWidget();
    // Both keys mean something to the keypad: c would clear the amount and 7 would add a digit.
    // With the reason field focused they must stay plain text and leave 12,5 alone.
    QTest::keyClicks(foco, QStringLiteral("c7"));
    QCOMPARE(campo->text(), QStringLiteral("c7"));
    QCOMPARE(displayDe(&d), QStringLiteral("€12,5"));
    // Return confirms from inside the reason field too.
    QTest::keyClick(foco, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.valor(), 12.5);
    QCOMPARE(d.motivo(), QStringLiteral("c7"));
}

void TstCaixaValor::tamanhoFixoParaOMaiorValor()
{
    CaixaValorDialog d(QStringLiteral("Abrir Caixa"), QStringLiteral("Fundo de maneio (numerário inicial)."), false,
                       nullptr, true);
    // Taken before any entry. Equal minimum and maximum sizes fix the window, so a long amount
    // cannot stretch it.
    const QSize tamanho = d.size();
    QCOMPARE(d.minimumSize(), tamanho);
    QCOMPARE(d.maximumSize(), tamanho);

    // The longest entry the limits allow: eight integer digits, reached through 9999998, and two
    // decimals.
    tocar(&d, QStringLiteral("99999989,99"));
    QCOMPARE(displayDe(&d), QStringLiteral("€99999989,99"));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.size(), tamanho);
    QVERIFY(d.grab().save(pastaArtefactos() + QStringLiteral("/caixa_valor.png")));
}

void TstCaixaValor::formatoDoValor_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");

    QTest::newRow("zero") << 0.0 << QStringLiteral("€0,00");
    QTest::newRow("inteiro") << 12.0 << QStringLiteral("€12,00");
    QTest::newRow("negativo") << -5.0 << QStringLiteral("€-5,00");
    QTest::newRow("sem agrupamento") << 1234567.5 << QStringLiteral("€1234567,50");
    // The double nearest 2.675 lies slightly below it, so printing it directly with two decimals
    // would give 2,67.
    QTest::newRow("meio centimo para cima") << 2.675 << QStringLiteral("€2,68");
    // Halves round away from zero. Multiplying by 100 and rounding is not enough here, as 1.005 *
    // 100 comes out just under 100.5 and would give 1,00.
    QTest::newRow("negativo meio centimo") << -1.005 << QStringLiteral("€-1,01");
    // An amount that rounds to zero loses its minus sign.
    QTest::newRow("quase zero negativo") << -0.001 << QStringLiteral("€0,00");
    QTest::newRow("maior valor do teclado") << 9999999.99 << QStringLiteral("€9999999,99");
}

// Unlike the keypad display during entry, this function always writes two decimals.
void TstCaixaValor::formatoDoValor()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(formatarValorCaixa(valor), texto);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include follows because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstCaixaValor)
#include "tst_caixavalor.moc"
