// A whole sale as a person does it, on the real main window: log in, open the till, pick a
// table, add articles, print a consultation, pay (which sends the new quantities to the
// kitchen printer) in two methods, see the receipt and return to the tables.

#include "app/arranque.h"
#include "app/i18n.h"
#include "cash/caixadialog.h"
#include "cash/caixarecibodialog.h"
#include "cash/caixavalordialog.h"
#include "printing/receiptdialog.h"
#include "support/bdteste.h"
#include "support/ecrasteste.h"
#include "support/impressorafalsa.h"
#include "support/paineis.h"
#include "support/roteiromodal.h"
#include "ui/front/mainwindow.h"
#include "ui/front/tilecatalogo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {
// The page index read from this stack is compared with MainWindow's page constants, so the stack's
// order must match them. The result is used without a null check: renaming the stack breaks every
// caller.
QStackedWidget *paginas(MainWindow &janela)
{
    return janela.findChild<QStackedWidget *>(QStringLiteral("paginas"));
}

// A QVERIFY that fails in a helper leaves only the helper: the test is marked failed, but the sale
// carries on after a picture that could not be saved.
void fotografar(MainWindow &janela, const QString &nome)
{
    QVERIFY(janela.grab().save(pastaArtefactos() + QStringLiteral("/venda_") + nome + QStringLiteral(".png")));
}

// T is the pointer type, as in QPushButton *. Most callers click the result at once, so the
// warning names the missing widget before a null pointer ends the run. Null is still returned.
template <class T>
T widget(QWidget *dono, const QString &nome)
{
    T w = procurarWidget<T>(dono, nome);
    if (!w)
        qWarning().noquote() << "widget em falta:" << nome;
    return w;
}
} // namespace

// There is no init or cleanup: one slot owns the database, the printer and the window, because
// each step starts from the state the step before it left.
class TstVendaCompleta : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vendaDeMesaDoPrincipioAoFim();
};

void TstVendaCompleta::vendaDeMesaDoPrincipioAoFim()
{
    // Declared first, so destroyed last: the window and the printer go before the database they
    // were set up with.
    BdTeste t;
    QVERIFY(t.ok());
    ImpressoraFalsa cozinha;
    QVERIFY(cozinha.iniciar());
    // These rows form the route to the kitchen: both articles name section 50, section 50 names
    // printer 50, and that printer's destination is the fake one started above.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino, ativo) VALUES (50, 'Cozinha', 'fisica', '%1', 1)")
                      .arg(cozinha.destino())));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES (50, 'Grelha', 50, 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome, cor_hex) VALUES (1, 'Pratos', '#c0392b')")));
    QVERIFY(t.sql(QStringLiteral(
        "INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia, unidades, iva_codigo, seccao_id) VALUES "
        "(1, 'BIF', 'Bife', 12.50, 23, 1, 'un', 'normal', 50), (2, 'SAL', 'Salada', 4.20, 23, 1, 'un', 'normal', 50)")));

    // A store whose first-run set-up is done, still with the seeded manager.
    QVERIFY(t.db()->configSet(QStringLiteral("setup_concluido"), QStringLiteral("1")));
    concluirArranque(t.db());
    MainWindow janela(t.db());
    janela.resize(1280, 800);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaLogin));
    fotografar(janela, "1_login");

    // Answers are queued before the click that opens the dialogs, because a modal dialog holds
    // that click until it is closed. They are used in order, and classes keeps the names of the
    // dialogs seen.
    RoteiroModal roteiro;

    // Log in with the seeded manager's PIN.
    for (const QChar c : QStringLiteral(POS_PIN_GERENTE_INICIAL))
        widget<QPushButton *>(&janela, QStringLiteral("teclaPin%1").arg(c))->click();
    widget<QPushButton *>(&janela, QStringLiteral("botaoEntrar"))->click();
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaMesas));
    // Logging in must open no dialog at all.
    QVERIFY(roteiro.classes.isEmpty());
    fotografar(janela, "2_mesas");

    // Open the till with a float of 50.
    roteiro.juntar([](QDialog *d) {
        auto *caixa = qobject_cast<CaixaDialog *>(d);
        if (!caixa)
            return int(QDialog::Rejected);
        widget<QPushButton *>(caixa, QStringLiteral("botaoAbrirCaixa"))->click();
        // The dialog's own result is handed back, so the script does not force an outcome on it.
        return caixa->result();
    });
    roteiro.juntar([](QDialog *d) {
        QTest::keyClicks(d, QStringLiteral("50"));
        QTest::keyClick(d, Qt::Key_Return);
        return d->result();
    });
    roteiro.juntar(RoteiroModal::aceitar());
    widget<QPushButton *>(&janela, QStringLiteral("botaoCaixa"))->click();
    QCOMPARE(roteiro.classes, (QStringList{QStringLiteral("CaixaDialog"), QStringLiteral("CaixaValorDialog"),
                                           QStringLiteral("CaixaReciboDialog")}));
    // QCOMPARE compares doubles with a tolerance, so amounts such as 29.2 can be checked directly
    // further down.
    QCOMPARE(t.valor(QStringLiteral("SELECT saldo_inicial FROM caixa_sessao WHERE estado = 'aberta'")).toDouble(), 50.0);

    // Pick table 1.
    QPushButton *mesa = botaoDaMesa(&janela, 1);
    QVERIFY(mesa);
    mesa->click();
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaComanda));

    // Two steaks and a salad.
    janela.findChild<TileCatalogo *>(QStringLiteral("tileFamilia"))->click();
    const auto artigos = janela.findChildren<TileCatalogo *>(QStringLiteral("tileArtigo"));
    // With exactly two tiles, the else branch below can only be the salad. The text picks the
    // steak, so the order of the tiles does not matter.
    QCOMPARE(artigos.size(), 2);
    for (TileCatalogo *a : artigos) {
        if (a->text() == QLatin1String("Bife")) {
            a->click();
            a->click();
        } else {
            a->click();
        }
    }
    // The open bill is already stored before payment: 2 x 12.50 + 4.20 = 29.20.
    QCOMPARE(t.valor(QStringLiteral("SELECT total FROM contas_abertas WHERE mesa_id = 1")).toDouble(), 29.2);
    fotografar(janela, "3_comanda");

    // The customer asks for the bill: a table consultation.
    roteiro.classes.clear();
    // Any other dialog is rejected here, and the class check after the click then fails.
    roteiro.juntar([](QDialog *d) { return qobject_cast<ReceiptDialog *>(d) ? int(QDialog::Accepted) : int(QDialog::Rejected); });
    widget<QPushButton *>(&janela, QStringLiteral("botaoImprimirConta"))->click();
    QCOMPARE(roteiro.classes, QStringList{QStringLiteral("ReceiptDialog")});
    QCOMPARE(t.valor(QStringLiteral("SELECT count(*) FROM consultas WHERE doc_type = 'CM'")).toInt(), 1);

    // Pay: the new quantities go to the kitchen first.
    widget<QPushButton *>(&janela, QStringLiteral("botaoPagar"))->click();
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaPagamento));
    // The ticket is read once the printer's connection has closed, not when it was accepted.
    QVERIFY(cozinha.esperarLigacoes(1, 10000));
    // One connection for both articles, since they share a section: a single ticket carries the
    // two lines.
    QCOMPARE(cozinha.ligacoes().size(), 1);
    const QByteArray talao = cozinha.ligacoes().first();
    QVERIFY(talao.contains("GRELHA"));
    QVERIFY(talao.contains("2x Bife"));
    QVERIFY(talao.contains("1x Salada"));
    fotografar(janela, "4_pagamento");

    // 20 in cash, the rest by card.
    auto *campo = widget<QLineEdit *>(&janela, QStringLiteral("campoRecebido"));
    QVERIFY(campo);
    widget<QPushButton *>(&janela, QStringLiteral("btnMetodo_cash"))->click();
    // The field may already hold the amount due, so it is emptied first; otherwise the 20 would be
    // typed next to it.
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, QStringLiteral("20"));
    widget<QPushButton *>(&janela, QStringLiteral("btnConfirmar"))->click();
    // The first part leaves 29.20 - 20.00 = 9.20, and the page moves on to the card method by
    // itself, with a decimal comma in the field.
    QVERIFY(widget<QPushButton *>(&janela, QStringLiteral("btnMetodo_mb"))->isChecked());
    QCOMPARE(campo->text(), QStringLiteral("9,20"));

    // Cleared so that the next comparison covers only the dialogs of the final confirmation.
    roteiro.classes.clear();
    // No customer tax data: a final consumer.
    roteiro.juntar(RoteiroModal::aceitar());
    roteiro.juntar([](QDialog *d) -> int {
        if (!qobject_cast<ReceiptDialog *>(d))
            return QDialog::Rejected;
        // The picture is taken inside the answer, while the receipt is still open.
        d->grab().save(pastaArtefactos() + QStringLiteral("/venda_5_recibo.png"));
        return QDialog::Accepted;
    });
    widget<QPushButton *>(&janela, QStringLiteral("btnConfirmar"))->click();
    QCOMPARE(roteiro.classes, (QStringList{QStringLiteral("DadosClienteDialog"), QStringLiteral("ReceiptDialog")}));

    // Back on the tables, the table free again.
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaMesas));
    fotografar(janela, "6_mesas_depois");
    // Checked once at the end, so it also covers steps whose dialog names were never compared,
    // such as the first part of the payment.
    QCOMPARE(roteiro.inesperados, 0);

    const QList<QVariantList> docs = t.linhas(QStringLiteral("SELECT doc_type, numero, tot_valor FROM docs"));
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0][0].toString(), QStringLiteral("FS"));
    // The first document of its kind in this new database.
    QCOMPARE(docs[0][1].toInt(), 1);
    QCOMPARE(docs[0][2].toDouble(), 29.2);
    const QList<QVariantList> pagamentos =
        t.linhas(QStringLiteral("SELECT valor FROM doc_pagamentos ORDER BY id"));
    QCOMPARE(pagamentos.size(), 2);
    // Ordered by id, the cash part comes first, and the two parts add up to the document: 20.00 +
    // 9.20 = 29.20.
    QCOMPARE(pagamentos[0][0].toDouble(), 20.0);
    QCOMPARE(pagamentos[1][0].toDouble(), 9.2);
    // The sale has to mark the consultation printed earlier as settled.
    QCOMPARE(t.valor(QStringLiteral("SELECT consolidada FROM consultas")).toInt(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT count(*) FROM contas_abertas WHERE mesa_id = 1")).toInt(), 0);
    // The record of what was sent to the kitchen must go with the bill, leaving nothing for the
    // table's next customers.
    QCOMPARE(t.valor(QStringLiteral("SELECT count(*) FROM mesa_comandas_enviadas WHERE mesa_id = 1")).toInt(), 0);
}

// The .moc include below is needed because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TstVendaCompleta)
#include "tst_vendacompleta.moc"
