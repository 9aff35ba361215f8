// The cash dialog: each flow (opening, the two withdrawals, closing with and without a
// count) scripted against a temporary database, checking the rows written, the messages
// shown, the receipts and the panel left on screen.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "cash/caixadialog.h"
#include "cash/caixarecibodialog.h"
#include "cash/caixavalordialog.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/paineis.h"
#include "support/roteiromodal.h"
#include "support/textoimpresso.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The id and the name repeat the user that init inserts with literal values; the three have to
// change together. User 1, the seeded manager, plays the other person at the till.
constexpr int OPERADOR = 50;
const QString NOME = QStringLiteral("Ana");

// The widgets of a rebuilt body are deleted later; let that happen before looking.
void assentar()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns null when the panel has no such button, and the tests use that to tell the open panel
// from the closed one. Ask again after each action: a rebuilt body has new buttons, and a pointer
// kept from before may already be deleted.
QPushButton *botao(QDialog *d, const char *nome)
{
    assentar();
    return procurarWidget<QPushButton *>(d, QString::fromLatin1(nome));
}

// A missing label gives a marker text rather than null, so a comparison fails with a readable
// message instead of a crash. It also lets a test compare a label before and after an action when
// the panel does not have it.
QString rotulo(QDialog *d, const char *nome)
{
    assentar();
    auto *r = procurarWidget<QLabel *>(d, QString::fromLatin1(nome));
    return r ? r->text() : QStringLiteral("<sem rótulo>");
}

// Keys the amount on the keypad (digits and "," as hardware keys), optionally writes the
// reason, and confirms with Return: the keypad's own checks decide the result.
RoteiroModal::Passo teclado(const QString &teclas, const QString &motivo = QString(),
                            QStringList *subtitulo = nullptr, bool *temMotivo = nullptr)
{
    // The step runs later, when the dialog opens, so the texts are captured by copy. The optional
    // pointers are copied as pointers: what they point to has to live as long as the script.
    return [=](QDialog *d) {
        auto *k = qobject_cast<CaixaValorDialog *>(d);
        // An unexpected dialog is reported and rejected rather than cast blindly. The flow then
        // ends early and the test fails on its list of dialog classes, with the warning in the log
        // to say what came instead.
        if (!k) {
            qWarning("esperava o teclado de valor, veio %s", d->metaObject()->className());
            return int(QDialog::Rejected);
        }
        if (subtitulo) {
            auto *sub = procurarWidget<QLabel *>(k, QStringLiteral("subtituloValor"));
            *subtitulo << (sub ? sub->text() : QString());
        }
        auto *campo = procurarWidget<QLineEdit *>(k, QStringLiteral("campoMotivo"));
        if (temMotivo)
            *temMotivo = campo != nullptr;
        // The reason field is present for some movements and absent for others, so a reason passed
        // for a keypad without the field is simply not used. The presence is reported separately
        // through the flag.
        if (campo)
            campo->setText(motivo);
        // A comma becomes the comma key and a digit is added to the code of key 0, so "12,5" is
        // typed as 1, 2, comma, 5. Other characters have no digit value and must not be passed.
        for (const QChar c : teclas)
            QTest::keyClick(k, c == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key(Qt::Key_0 + c.digitValue()));
        QTest::keyClick(k, Qt::Key_Return);
        // The result is read from the keypad and not assumed. If Return is refused, the dialog
        // never ended, its result still equals Rejected, and the flow does not go on to the
        // receipt.
        return k->result();
    };
}

// Collects what the receipt would show, as HTML, and accepts it. The HTML pointer is required and
// the type optional: the opening receipt reports 0 and the closing one 1.
RoteiroModal::Passo recibo(QString *html, int *tipo = nullptr)
{
    return [=](QDialog *d) {
        auto *r = qobject_cast<CaixaReciboDialog *>(d);
        if (!r) {
            qWarning("esperava um talão de caixa, veio %s", d->metaObject()->className());
            return int(QDialog::Rejected);
        }
        *html = r->gerarHtml();
        if (tipo)
            *tipo = r->tipoRecibo();
        return int(QDialog::Accepted);
    };
}

} // namespace

// Each data row gets a new database from init and loses it in cleanup. The tests work on till 1,
// prepare the session or the sale directly in the database, and then press the dialog's buttons
// with a script that answers the modal dialogs in order.
class TstCaixaDialog : public QObject
{
    Q_OBJECT

private:
    // Owned by this class and valid only between init and cleanup; the helpers below use it
    // without checking.
    BdTeste *t = nullptr;
    DatabaseManager *db() { return t->db(); }
    int abrirSessao(double fundo, int operador = OPERADOR);
    void venderEmNumerario(double total);
    // Counts the whole table, with no filter by till or session. That is enough because the
    // database belongs to the running test. The table name goes into the text since SQL cannot
    // bind it as a value.
    int contar(const char *tabela) { return t->valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt(); }

private Q_SLOTS:
    void init();
    void cleanup();

    void abrir_data();
    void abrir();
    void aberturaRecusadaMostraOErroDoStore();
    void cancelarNadaMuda_data();
    void cancelarNadaMuda();
    void sangriaESaidaFicamAbertas();
    void movimentoAcimaDoSaldoRecusado();
    void fecharSemContagem_data();
    void fecharSemContagem();
    void fecharComContagem_data();
    void fecharComContagem();
    void fechoRecusadoQuandoJaFechada();
    void operadorSemNomeMostraTraco();
    void fecharJanelaNaoEscreve_data();
    void fecharJanelaNaoEscreve();
    void capturas();
};

void TstCaixaDialog::init()
{
    t = new BdTeste;
    QVERIFY(t->ok());
    QVERIFY(t->sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (50, 'Ana', '5050')")));
    // The expected texts are in Portuguese with euro amounts, and those settings are held for the
    // whole process. Loading them from the new database keeps one test from depending on what ran
    // before it.
    AppFiscal::carregar(db());
    I18n::carregarIdiomaGlobal(db());
}

void TstCaixaDialog::cleanup()
{
    const auto janelas = QApplication::topLevelWidgets();
    // Windows left open are closed and their pending deletes delivered before the database goes,
    // so that no widget outlives the data it was built on.
    for (QWidget *w : janelas)
        w->close();
    assentar();
    delete t;
    t = nullptr;
}

// Opens the session directly, without the dialog. A failure is only logged, because QVERIFY cannot
// be used in a function that returns a value. The result is the session open on till 1 afterwards,
// whoever opened it, so after a refusal it can be an older one.
int TstCaixaDialog::abrirSessao(double fundo, int operador)
{
    QString erro;
    if (!db()->caixaAbrir(operador, fundo, &erro, 1))
        qWarning("abertura falhou: %s", qPrintable(erro));
    return db()->sessaoCaixaAberta(1);
}

// One simplified invoice of till 1 stamped now, paid in cash, one line of coffee at 23 %.
void TstCaixaDialog::venderEmNumerario(double total)
{
    // For 12.5 the division gives 10.1626, rounded to the cent 10.16. The tax is taken as the
    // rest, 2.34, so base and tax add up to the total again; rounding both separately could miss
    // it by a cent.
    const double base = qRound(total / 1.23 * 100) / 100.0;
    // The document number is fixed at 1 and the rows below refer to it, so this serves for one
    // sale in each database. The stamp is the current local time, so open the session first and
    // the sale falls inside it.
    QVERIFY(t->sql(QStringLiteral(
                       "INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, num_form_pag, tot_valor, anulado, "
                       "doc_serie, doc_type, suj_taxa1, suj_valor1, suj_iva1) VALUES (1, 1, 1, 1, "
                       "date('now','localtime'), time('now','localtime'), 2, %1, 0, '250101A', 'FS', 23, %2, %3)")
                       .arg(total)
                       .arg(base)
                       .arg(total - base)));
    // The payment repeats the method of the document, 2. With an opening float of 50 and a sale of
    // 12.5 the dialog then shows a balance of 62.5.
    QVERIFY(t->sql(QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) "
                                  "VALUES (1, 2, 'CASH', %1)")
                       .arg(total)));
    QVERIFY(t->sql(QStringLiteral("INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, valor) "
                                  "VALUES (1, 1, 'CAF', 'Café', 5, %1)")
                       .arg(total)));
}

void TstCaixaDialog::abrir_data()
{
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<double>("fundo");
    QTest::addColumn<QString>("textoFundo");

    // Typing nothing and pressing Return is a valid opening with 0: an empty drawer is allowed,
    // and the amount is stored as zero.
    QTest::newRow("fundo zero") << QString() << 0.0 << QStringLiteral("€0,00");
    QTest::newRow("fundo com decimais") << QStringLiteral("12,5") << 12.5 << QStringLiteral("€12,50");
}

void TstCaixaDialog::abrir()
{
    QFETCH(QString, teclas);
    QFETCH(double, fundo);
    QFETCH(QString, textoFundo);

    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    // The closed panel offers the opening but no withdrawal, so nothing can be taken from a till
    // that has no session.
    QVERIFY(botao(&dialogo, "botaoAbrirCaixa"));
    QVERIFY(!botao(&dialogo, "botaoSangria"));
    QCOMPARE(rotulo(&dialogo, "rotuloFechadaTitulo"), QStringLiteral("Caixa fechada"));

    QString html;
    int tipo = -1;
    QStringList subtitulos;
    // The flag starts as true and the receipt type as -1, the opposite of or outside what is
    // expected, so that a step which never ran cannot pass as a right answer.
    bool temMotivo = true;
    RoteiroModal roteiro({teclado(teclas, QString(), &subtitulos, &temMotivo), recibo(&html, &tipo)});
    botao(&dialogo, "botaoAbrirCaixa")->click();

    QCOMPARE(roteiro.classes, QStringList({QStringLiteral("CaixaValorDialog"), QStringLiteral("CaixaReciboDialog")}));
    QCOMPARE(roteiro.titulos.value(0), QStringLiteral("Abrir Caixa"));
    QCOMPARE(subtitulos, QStringList({QStringLiteral("Fundo de maneio (numerário inicial).")}));
    QVERIFY(!temMotivo);
    // A successful opening ends the dialog. The two withdrawals behave differently and leave it on
    // screen.
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));

    const QList<QVariantList> sessoes = t->linhas(QStringLiteral(
        "SELECT id, estado, operador_abertura, saldo_inicial, posto FROM caixa_sessao"));
    QCOMPARE(sessoes.size(), 1);
    const int id = sessoes[0][0].toInt();
    QCOMPARE(sessoes[0][1].toString(), QStringLiteral("aberta"));
    QCOMPARE(sessoes[0][2].toInt(), OPERADOR);
    QCOMPARE(sessoes[0][3].toDouble(), fundo);
    QCOMPARE(sessoes[0][4].toInt(), 1);

    QCOMPARE(tipo, 0);
    const QStringList linhas = linhasImpressas(html);
    QCOMPARE(linhas.value(1), QStringLiteral("ABERTURA DE CAIXA #%1").arg(id));
    QCOMPARE(linhas.value(2), QStringLiteral("Aberta por: Ana"));
    // The time of the opening cannot be known beforehand, so its form is checked and not its
    // value. The anchors at both ends make the line hold nothing else.
    QVERIFY(QRegularExpression(QStringLiteral("^Data/Hora: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                .match(linhas.value(3))
                .hasMatch());
    QCOMPARE(linhas.value(4), QStringLiteral("Fundo de maneio: ") + textoFundo);
}

// Someone opened the till after the dialog showed its closed panel.
void TstCaixaDialog::aberturaRecusadaMostraOErroDoStore()
{
    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    dialogo.show();
    // The session is opened by user 1 after the dialog was built, so the dialog still offers the
    // opening. The refusal can then come only from the database, when the amount has already been
    // typed.
    abrirSessao(20, 1);

    RoteiroModal roteiro({teclado(QStringLiteral("5")), RoteiroModal::ok()});
    botao(&dialogo, "botaoAbrirCaixa")->click();

    QCOMPARE(roteiro.classes, QStringList({QStringLiteral("CaixaValorDialog"), QStringLiteral("QMessageBox")}));
    // The script records a message box as its title and its text joined by "|". The text is the
    // reason given by the store, shown as it came.
    QCOMPARE(roteiro.mensagens, QStringList({QStringLiteral("Caixa|A caixa já está aberta neste posto.")}));
    QCOMPARE(contar("caixa_sessao"), 1);
    QVERIFY(dialogo.isVisible());
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    // The refused dialog stays open on the closed panel, with its opening button still in place;
    // it does not rebuild itself after the error.
    QVERIFY(botao(&dialogo, "botaoAbrirCaixa"));
}

void TstCaixaDialog::cancelarNadaMuda_data()
{
    QTest::addColumn<bool>("aberta");
    QTest::addColumn<QString>("contagem");
    QTest::addColumn<QString>("botaoNome");

    QTest::newRow("teclado de abertura cancelado") << false << QStringLiteral("0") << QStringLiteral("botaoAbrirCaixa");
    QTest::newRow("teclado de sangria cancelado") << true << QStringLiteral("0") << QStringLiteral("botaoSangria");
    QTest::newRow("teclado de saida cancelado") << true << QStringLiteral("0") << QStringLiteral("botaoSaida");
    // The same closing button leads to two different dialogs. With the setting at "1" a keypad
    // asks for the counted cash, while the next row, with "0", gets a yes or no question. Both
    // have to be harmless when turned down.
    QTest::newRow("contagem cancelada") << true << QStringLiteral("1") << QStringLiteral("botaoFecharCaixa");
    QTest::newRow("pergunta respondida nao") << true << QStringLiteral("0") << QStringLiteral("botaoFecharCaixa");
}

void TstCaixaDialog::cancelarNadaMuda()
{
    QFETCH(bool, aberta);
    QFETCH(QString, contagem);
    QFETCH(QString, botaoNome);

    QVERIFY(db()->configSet(QStringLiteral("caixa_contagem_fecho"), contagem));
    if (aberta)
        abrirSessao(50);
    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    dialogo.show();
    // For the closed panel this can be the marker for a missing label. The comparison at the end
    // then still proves that the panel did not change to the open one.
    const QString saldoAntes = rotulo(&dialogo, "rotuloSaldo");

    // A keypad is cancelled (it has no "no" button); the closing question is answered "no".
    RoteiroModal roteiro({responder(false)});
    procurarWidget<QPushButton *>(&dialogo, botaoNome)->click();

    QCOMPARE(roteiro.classes.size(), 1);
    // Exactly one dialog was answered and none came after it, so cancelling led neither to an
    // error message nor to a receipt.
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(contar("caixa_sessao"), aberta ? 1 : 0);
    QCOMPARE(t->valor(QStringLiteral("SELECT COUNT(*) FROM caixa_sessao WHERE estado = 'aberta'")).toInt(),
             aberta ? 1 : 0);
    QCOMPARE(contar("caixa"), 0);
    QVERIFY(dialogo.isVisible());
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    QVERIFY(procurarWidget<QPushButton *>(&dialogo, botaoNome));
    QCOMPARE(rotulo(&dialogo, "rotuloSaldo"), saldoAntes);
}

void TstCaixaDialog::sangriaESaidaFicamAbertas()
{
    const int sessao = abrirSessao(50);
    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    dialogo.show();
    QCOMPARE(rotulo(&dialogo, "rotuloSaldo"), QStringLiteral("€50,00"));
    QVERIFY(rotulo(&dialogo, "rotuloAbertaPor").startsWith(QStringLiteral("Aberta por: Ana\nAbertura: ")));
    QVERIFY(rotulo(&dialogo, "rotuloAbertaPor").endsWith(QStringLiteral("\nFundo inicial: €50,00")));

    QString htmlSangria;
    QString htmlSaida;
    QStringList subtitulos;
    // Each flag starts with the opposite of what its step should report: the first withdrawal has
    // no reason field and the second has one. A step that was skipped would leave the wrong value
    // behind.
    bool sangriaComMotivo = true;
    bool saidaComMotivo = false;
    RoteiroModal roteiro({teclado(QStringLiteral("20"), QString(), &subtitulos, &sangriaComMotivo),
                          recibo(&htmlSangria)});
    botao(&dialogo, "botaoSangria")->click();
    QVERIFY(dialogo.isVisible());
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    // 50 less 20 leaves 30, and the second withdrawal of 5 leaves 25. The label is read from the
    // open dialog, which shows that the body follows each movement without being opened again.
    QCOMPARE(rotulo(&dialogo, "rotuloSaldo"), QStringLiteral("€30,00"));

    // The body was rebuilt: the new Saída button works the same.
    roteiro.juntar(teclado(QStringLiteral("5"), QStringLiteral("  pão & leite "), &subtitulos, &saidaComMotivo));
    roteiro.juntar(recibo(&htmlSaida));
    botao(&dialogo, "botaoSaida")->click();
    QVERIFY(dialogo.isVisible());
    QCOMPARE(rotulo(&dialogo, "rotuloSaldo"), QStringLiteral("€25,00"));

    // The receipts have no window title, hence the empty entries between the two keypads. The list
    // also fixes the order: each keypad is followed by its own receipt.
    QCOMPARE(roteiro.titulos, QStringList({QStringLiteral("Sangria"), QString(), QStringLiteral("Saída"), QString()}));
    QCOMPARE(subtitulos, QStringList({QStringLiteral("Valor a retirar da gaveta."),
                                      QStringLiteral("Valor a retirar da gaveta e respetivo motivo.")}));
    QVERIFY(!sangriaComMotivo);
    QVERIFY(saidaComMotivo);

    const QList<QVariantList> movimentos = t->linhas(QStringLiteral(
        "SELECT tipo, descricao, valor, operador, sessao_id, posto FROM caixa ORDER BY lid"));
    QCOMPARE(movimentos.size(), 2);
    // Withdrawals are stored as negative amounts, while the receipts print them as positive. The
    // first has no typed reason and gets its own type as the description.
    QCOMPARE(movimentos[0], QVariantList({QStringLiteral("Sangria"), QStringLiteral("Sangria"), -20, OPERADOR, sessao, 1}));
    // The blanks around the reason are gone before it is stored. The ampersand has a special
    // meaning in HTML, so finding it unchanged both here and on the receipt shows that the text
    // was escaped for printing and not altered in the database.
    QCOMPARE(movimentos[1], QVariantList({QStringLiteral("Saída"), QStringLiteral("pão & leite"), -5, OPERADOR, sessao, 1}));

    const QStringList sangria = linhasImpressas(htmlSangria);
    QCOMPARE(sangria.value(1), QStringLiteral("SANGRIA DE CAIXA #%1").arg(sessao));
    QCOMPARE(sangria.value(2), QStringLiteral("Operador: Ana"));
    QCOMPARE(sangria.value(4), QStringLiteral("Valor: €20,00"));
    QVERIFY(!htmlSangria.contains(QStringLiteral("Motivo")));
    const QStringList saida = linhasImpressas(htmlSaida);
    QCOMPARE(saida.value(1), QStringLiteral("SAÍDA DE CAIXA #%1").arg(sessao));
    QCOMPARE(saida.value(4), QStringLiteral("Motivo: pão & leite"));
    QCOMPARE(saida.value(5), QStringLiteral("Valor: €5,00"));
}

void TstCaixaDialog::movimentoAcimaDoSaldoRecusado()
{
    abrirSessao(50);
    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    dialogo.show();

    // One cent more than the 50 in the drawer, the smallest amount that must be refused. The
    // keypad accepts it, and the refusal follows in a message box.
    RoteiroModal roteiro({teclado(QStringLiteral("50,01")), RoteiroModal::ok()});
    botao(&dialogo, "botaoSangria")->click();

    QCOMPARE(roteiro.classes, QStringList({QStringLiteral("CaixaValorDialog"), QStringLiteral("QMessageBox")}));
    // The balance in this message has a decimal point, unlike the "€50,00" of the dialog's own
    // label. The test expects the text exactly as the store words it.
    QCOMPARE(roteiro.mensagens, QStringList({QStringLiteral("Caixa|Valor superior ao saldo em caixa (€50.00).")}));
    QCOMPARE(contar("caixa"), 0);
    QVERIFY(dialogo.isVisible());
    QCOMPARE(rotulo(&dialogo, "rotuloSaldo"), QStringLiteral("€50,00"));
}

void TstCaixaDialog::fecharSemContagem_data()
{
    QTest::addColumn<bool>("semChave");
    QTest::newRow("caixa_contagem_fecho 0") << false;
    // A store without the setting has to behave like one with "0": the closing asks no count. The
    // row deletes the key instead of writing an empty value, so the fallback is what gets tested.
    QTest::newRow("caixa_contagem_fecho em falta") << true;
}

void TstCaixaDialog::fecharSemContagem()
{
    QFETCH(bool, semChave);
    if (semChave)
        QVERIFY(t->sql(QStringLiteral("DELETE FROM config WHERE chave = 'caixa_contagem_fecho'")));
    else
        QVERIFY(db()->configSet(QStringLiteral("caixa_contagem_fecho"), QStringLiteral("0")));
    // User 1 opens and the dialog's operator, 50, closes. With the same person in both places the
    // receipt could mix up the two names unnoticed.
    const int sessao = abrirSessao(50, 1);
    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    dialogo.show();

    QString porDefeito;
    QString html;
    int tipo = -1;
    RoteiroModal roteiro({responder(true, &porDefeito), recibo(&html, &tipo)});
    botao(&dialogo, "botaoFecharCaixa")->click();

    // No result box between the question and the closing receipt.
    QCOMPARE(roteiro.classes, QStringList({QStringLiteral("QMessageBox"), QStringLiteral("CaixaReciboDialog")}));
    QCOMPARE(roteiro.mensagens, QStringList({QStringLiteral("Fechar Caixa|Fechar a caixa com saldo de €50,00?")}));
    // "No" is the default button, so pressing Return by habit does not close the till.
    QCOMPARE(porDefeito, QStringLiteral("botaoNao"));
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));

    const QList<QVariantList> linhas = t->linhas(QStringLiteral(
        "SELECT estado, operador_fecho, saldo_esperado, saldo_contado IS NULL, diferenca IS NULL, data_fecho "
        "FROM caixa_sessao"));
    QCOMPARE(linhas.size(), 1);
    // Without a count, the counted amount and the difference are stored as null, not as 0; a zero
    // would read as an empty drawer with a shortage of 50. The closing time is left out here and
    // compared with the receipt further down.
    QCOMPARE(linhas[0].mid(0, 5), QVariantList({QStringLiteral("fechada"), OPERADOR, 50, 1, 1}));

    QCOMPARE(tipo, 1);
    const QStringList impressas = linhasImpressas(html);
    QCOMPARE(impressas.value(1), QStringLiteral("FECHO DE CAIXA #%1").arg(sessao));
    // The opener's name comes from the session (user 1), the closer is the dialog's operator.
    QVERIFY(impressas.value(2).startsWith(QStringLiteral("Aberta por: Gerente · ")));
    QCOMPARE(impressas.value(3), QStringLiteral("Fechada por: Ana · ") + linhas[0][5].toString());
    QVERIFY(impressas.contains(QStringLiteral("Saldo esperado: €50,00")));
    QVERIFY(!html.contains(QStringLiteral("Saldo contado")));
    QVERIFY(!html.contains(QStringLiteral("Diferença")));
}

void TstCaixaDialog::fecharComContagem_data()
{
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<double>("contado");
    QTest::addColumn<double>("diferenca");
    QTest::addColumn<QString>("textoDif");
    QTest::addColumn<QString>("linhaDif");

    // The expected balance is 50 plus 12.5, that is 62.5, and the difference is the counted amount
    // less that. Counting 70 gives 7.5 over and counting 60 gives -2.5.
    QTest::newRow("sem diferenca") << QStringLiteral("62,5") << 62.5 << 0.0 << QStringLiteral("sem diferença")
                                   << QStringLiteral("Diferença: €0,00");
    QTest::newRow("sobra") << QStringLiteral("70") << 70.0 << 7.5 << QStringLiteral("sobra de €7,50")
                           << QStringLiteral("Diferença: €7,50");
    // The message says "quebra" and drops the sign, since the word already tells the direction.
    // The receipt has no such word, so it keeps the minus, placed after the euro sign.
    QTest::newRow("quebra sem sinal") << QStringLiteral("60") << 60.0 << -2.5 << QStringLiteral("quebra de €2,50")
                                      << QStringLiteral("Diferença: €-2,50");
    // No key pressed counts as 0, not as a count left out: the closing goes through and the whole
    // 62.5 is reported as missing.
    QTest::newRow("gaveta vazia") << QString() << 0.0 << -62.5 << QStringLiteral("quebra de €62,50")
                                  << QStringLiteral("Diferença: €-62,50");
}

void TstCaixaDialog::fecharComContagem()
{
    QFETCH(QString, teclas);
    QFETCH(double, contado);
    QFETCH(double, diferenca);
    QFETCH(QString, textoDif);
    QFETCH(QString, linhaDif);

    QVERIFY(db()->configSet(QStringLiteral("caixa_contagem_fecho"), QStringLiteral("1")));
    // The order matters: the session comes before the sale so that the sale belongs to it, and
    // both come before the dialog, which shows the balance it finds when it is built.
    abrirSessao(50);
    venderEmNumerario(12.5);
    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    dialogo.show();
    QCOMPARE(rotulo(&dialogo, "rotuloSaldo"), QStringLiteral("€62,50"));

    QString html;
    // With a count there is one more step than without: the keypad, then a box with the result,
    // then the receipt.
    RoteiroModal roteiro({teclado(teclas), RoteiroModal::ok(), recibo(&html)});
    botao(&dialogo, "botaoFecharCaixa")->click();

    QCOMPARE(roteiro.classes, QStringList({QStringLiteral("CaixaValorDialog"), QStringLiteral("QMessageBox"),
                                           QStringLiteral("CaixaReciboDialog")}));
    QCOMPARE(roteiro.titulos.value(0), QStringLiteral("Fecho — contagem"));
    QCOMPARE(roteiro.mensagens,
             QStringList({QStringLiteral("Caixa fechada|Esperado: €62,50\nContado: %1\n(%2)")
                              .arg(formatarValorCaixa(contado), textoDif)}));
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));

    const QList<QVariantList> linhas = t->linhas(QStringLiteral(
        "SELECT estado, saldo_esperado, saldo_contado, diferenca FROM caixa_sessao"));
    QCOMPARE(linhas, QList<QVariantList>({{QStringLiteral("fechada"), 62.5, contado, diferenca}}));

    const QStringList impressas = linhasImpressas(html);
    // Each text has to match a printed line or cell as a whole, so "5" is the quantity of coffee
    // sold and cannot be found inside another number. The base and the tax, 10.16 and 2.34, are
    // the two parts of the 12.50 sold.
    for (const QString &l : {QStringLiteral("23%"), QStringLiteral("€10,16"), QStringLiteral("€2,34"),
                             QStringLiteral("TOTAL VENDAS: €12,50"), QStringLiteral("1 documento(s)"),
                             QStringLiteral("CASH"), QStringLiteral("Café"), QStringLiteral("5"),
                             QStringLiteral("Saldo esperado: €62,50"),
                             QStringLiteral("Saldo contado: ") + formatarValorCaixa(contado), linhaDif})
        QVERIFY2(impressas.contains(l), qPrintable(l));
}

void TstCaixaDialog::fechoRecusadoQuandoJaFechada()
{
    abrirSessao(50);
    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    dialogo.show();
    double esperado = 0;
    double diferenca = 0;
    QString erro;
    // User 1 closes the session directly, without a count, while the dialog still shows it as
    // open. The dialog asks its question with the old balance, and the database then refuses the
    // second closing.
    QVERIFY(db()->caixaFechar(1, 0, false, &esperado, &diferenca, &erro, 1));

    RoteiroModal roteiro({responder(true), RoteiroModal::ok()});
    botao(&dialogo, "botaoFecharCaixa")->click();

    QCOMPARE(roteiro.mensagens, QStringList({QStringLiteral("Fechar Caixa|Fechar a caixa com saldo de €50,00?"),
                                             QStringLiteral("Caixa|A caixa não está aberta neste posto.")}));
    QCOMPARE(roteiro.inesperados, 0);
    QVERIFY(dialogo.isVisible());
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
    // After the refusal the dialog stays on the open panel it had before and does not look at the
    // till again.
    QVERIFY(botao(&dialogo, "botaoFecharCaixa"));
}

void TstCaixaDialog::operadorSemNomeMostraTraco()
{
    // An opener who no longer exists (taken away by a pull or another program's statement).
    QVERIFY(t->sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (999, 'Ida', '9990')")));
    abrirSessao(50, 999);
    // The user has to exist while the session is opened and is deleted afterwards. The session
    // then keeps an id that leads to no name, and the panel shows a dash in its place.
    QVERIFY(t->sql(QStringLiteral("DELETE FROM utilizadores WHERE id = 999")));
    // The opening time is taken from the stored state, so the whole label can be compared exactly
    // without guessing the clock.
    const EstadoCaixa estado = db()->caixaEstado(1);
    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    QCOMPARE(rotulo(&dialogo, "rotuloAbertaPor"),
             QStringLiteral("Aberta por: —\nAbertura: %1\nFundo inicial: €50,00").arg(estado.data_abertura));
}

void TstCaixaDialog::fecharJanelaNaoEscreve_data()
{
    QTest::addColumn<bool>("aberta");
    QTest::newRow("painel fechado") << false;
    QTest::newRow("painel aberto") << true;
}

void TstCaixaDialog::fecharJanelaNaoEscreve()
{
    QFETCH(bool, aberta);
    if (aberta)
        abrirSessao(50);
    CaixaDialog dialogo(db(), OPERADOR, NOME, nullptr);
    dialogo.show();
    // An empty script: a question before closing the window would be recorded in its list of
    // classes, which has to stay empty.
    RoteiroModal roteiro;
    botao(&dialogo, "botaoFecharJanela")->click();
    // The close button also ends with Accepted, so a caller cannot tell from the result whether
    // the till was opened, closed or left alone. The row counts below show that nothing was
    // written.
    QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    QVERIFY(roteiro.classes.isEmpty());
    QCOMPARE(contar("caixa_sessao"), aberta ? 1 : 0);
    QCOMPARE(contar("caixa"), 0);
}

// Pictures of both panels; the dialog takes exactly the body's size.
void TstCaixaDialog::capturas()
{
    QCOMPARE(db()->caixaEstado(1).aberta, false);
    CaixaDialog fechada(db(), OPERADOR, NOME, nullptr);
    QCOMPARE(fechada.windowTitle(), QStringLiteral("Caixa"));
    fechada.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fechada));
    // Equal minimum and maximum sizes mean that the user cannot resize the window. The check is
    // repeated for the open panel, whose body is different.
    QCOMPARE(fechada.minimumSize(), fechada.maximumSize());
    QVERIFY(fechada.grab().save(pastaArtefactos() + QStringLiteral("/caixa_fechada.png")));

    // The session and the sale are added while the first dialog is still there. The second dialog
    // is built afterwards and so shows the open panel, with the sale in its balance.
    abrirSessao(150);
    venderEmNumerario(12.5);
    CaixaDialog aberta(db(), OPERADOR, NOME, nullptr);
    aberta.show();
    QVERIFY(QTest::qWaitForWindowExposed(&aberta));
    QCOMPARE(aberta.minimumSize(), aberta.maximumSize());
    QVERIFY(aberta.grab().save(pastaArtefactos() + QStringLiteral("/caixa_aberta.png")));
}

// Each test source is a program of its own with its own main function, and the generated moc code
// for the class has to be included in the same source.
QTEST_MAIN(TstCaixaDialog)
#include "tst_caixadialog.moc"
