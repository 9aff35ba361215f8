// Payment page: the customer-data dialog (filled, cancelled with one part or more) and the
// buyer's tax number, whose check digit is verified before the sale is recorded.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "pagamentoteste.h"
#include "printing/receiptdialog.h"
#include "sales/dadosclientedialog.h"
#include "sales/pagamentowidget.h"
#include "support/bdteste.h"
#include "support/paineis.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TstPagamentoCliente : public TestePagamento
{
    Q_OBJECT

private Q_SLOTS:
    void init() { responderModais(); }
    void cleanup() { fecharPagina(); }

    void dadosCliente();
    void dadosClienteCancelado();
    void dadosClienteCanceladoParcelaUnica();
    void nifComDigitoDeControlo_data();
    void nifComDigitoDeControlo();
    void nifErradoNaoChegaAVenda();
};

// ---- Customer data ------------------------------------------------------------------

void TstPagamentoCliente::dadosCliente()
{
    BdTeste t;
    venda23_40(t);

    // Separators of the fiscal texts cannot reach the tax number or the postal code.
    modais.abrirMais = true;
    modais.dadosCliente = {
        {QStringLiteral("campoNomeCliente"), QStringLiteral("  Ana Silva ")},
        {QStringLiteral("campoNifCliente"), QStringLiteral(" PT 123*456:789 ")},
        {QStringLiteral("campoMoradaCliente"), QStringLiteral("Rua A, 1 ")},
        {QStringLiteral("campoCodPostalCliente"), QStringLiteral(" 1000-001*X:")},
        {QStringLiteral("campoLocalidadeCliente"), QStringLiteral(" Lisboa")},
    };
    clicar(QStringLiteral("btnConfirmar"));
    QVERIFY(modais.maisEscondeBotao);

    const QList<QVariantList> docs = t.linhas(QStringLiteral(
        "SELECT nome_cf, contribuinte, cliente_morada, cliente_cp, cliente_localidade FROM docs"));
    QCOMPARE(docs, (QList<QVariantList>{{QStringLiteral("Ana Silva"), QStringLiteral("PT123456789"),
                                          QStringLiteral("Rua A, 1"), QStringLiteral("1000-001X"),
                                          QStringLiteral("Lisboa")}}));

    // Typing: the tax number takes letters and digits only, 20 at most.
    DadosClienteDialog dialogo(pagina);
    auto *nif = dialogo.findChild<QLineEdit *>(QStringLiteral("campoNifCliente"));
    QTest::keyClicks(nif, QStringLiteral("12*3:4|5 6"));
    QCOMPARE(nif->text(), QStringLiteral("123456"));
    QTest::keyClicks(nif, QStringLiteral("78901234567890123456"));
    QCOMPARE(nif->text().size(), 20);
    auto *cp = dialogo.findChild<QLineEdit *>(QStringLiteral("campoCodPostalCliente"));
    QTest::keyClicks(cp, QStringLiteral("1000*-|001"));
    QCOMPARE(cp->text(), QStringLiteral("1000-001"));
    QVERIFY(!dialogo.findChild<QWidget *>(QStringLiteral("seccaoMorada"))->isVisibleTo(&dialogo));
    QCOMPARE(dialogo.findChild<QLineEdit *>(QStringLiteral("campoNomeCliente"))->placeholderText(),
             QStringLiteral("Consumidor Final"));
}

void TstPagamentoCliente::dadosClienteCancelado()
{
    BdTeste t;
    venda23_40(t);
    QSignalSpy concluido(pagina, &PagamentoWidget::pagamentoConcluido);

    escrever(QStringLiteral("10"));
    clicar(QStringLiteral("btnConfirmar"));
    // Card for the rest; the customer dialog is cancelled.
    modais.aceitarDados = {false};
    clicar(QStringLiteral("btnConfirmar"));
    QCOMPARE(modais.tipos, QStringList{QStringLiteral("DadosClienteDialog")});
    QCOMPARE(concluido.count(), 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);

    // Only the card part was taken back: the cash part stays, the card is offered again.
    auto *lista = w<QListWidget *>(QStringLiteral("listaParcelas"));
    QCOMPARE(lista->count(), 1);
    QCOMPARE(lista->itemWidget(lista->item(0))->findChild<QLabel *>(QStringLiteral("lblParcelaMetodo"))->text(),
             QStringLiteral("💵  Numerário"));
    QCOMPARE(campo()->text(), QStringLiteral("13,40"));
    QVERIFY(w<QPushButton *>(QStringLiteral("btnMetodo_mb"))->isChecked());
}

void TstPagamentoCliente::dadosClienteCanceladoParcelaUnica()
{
    // A single cash part cancelled returns to the loaded state on cash.
    BdTeste t;
    venda23_40(t);
    modais.aceitarDados = {false};
    escrever(QStringLiteral("50"));
    clicar(QStringLiteral("btnConfirmar"));
    QCOMPARE(w<QListWidget *>(QStringLiteral("listaParcelas"))->count(), 0);
    QCOMPARE(campo()->text(), QStringLiteral("23,40"));
    QVERIFY(w<QPushButton *>(QStringLiteral("btnMetodo_cash"))->isChecked());
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);
}

// ---- Failures ---------------------------------------------------------------------------

void TstPagamentoCliente::nifComDigitoDeControlo_data()
{
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("nif");
    QTest::addColumn<bool>("aceite");

    QTest::newRow("PT digito certo") << "PT" << "123456789" << true;
    QTest::newRow("PT digito errado") << "PT" << "123456780" << false;
    QTest::newRow("PT consumidor final") << "PT" << "999999990" << true;
    QTest::newRow("PT vazio") << "PT" << "" << true;
    QTest::newRow("PT oito digitos") << "PT" << "12345678" << true;
    QTest::newRow("PT estrangeiro") << "PT" << "ESX1234567Z" << true;
    QTest::newRow("MZ nove digitos") << "MZ" << "123456780" << true;
}

// Under the Portuguese module a nine-digit tax number must carry its check digit: the
// dialog says so and stays open. Other shapes and other modules pass as typed.
void TstPagamentoCliente::nifComDigitoDeControlo()
{
    QFETCH(QString, modulo);
    QFETCH(QString, nif);
    QFETCH(bool, aceite);
    BdTeste t;
    preparar(t);
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), modulo));
    AppFiscal::carregar(t.db());
    novaPagina(t);

    DadosClienteDialog dialogo(pagina);
    dialogo.show();
    dialogo.findChild<QLineEdit *>(QStringLiteral("campoNifCliente"))->setText(nif);
    dialogo.findChild<QPushButton *>(QStringLiteral("btnFinalizarVenda"))->click();
    const bool aceiteAgora = dialogo.result() == QDialog::Accepted;
    const bool aberto = dialogo.isVisible();
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));
    AppFiscal::carregar(t.db());

    QCOMPARE(aceiteAgora, aceite);
    QCOMPARE(aberto, !aceite);
    if (aceite) {
        QVERIFY(modais.tipos.isEmpty());
    } else {
        QCOMPARE(modais.tipos, QStringList{QStringLiteral("QMessageBox")});
        QCOMPARE(modais.textos, QStringList{I18n::t(QStringLiteral("pagamento.nif_invalido"),
                                                    {{QStringLiteral("nif"), nif}})});
    }
}

// The wrong number never reaches the document: the waiter corrects it in the open dialog.
void TstPagamentoCliente::nifErradoNaoChegaAVenda()
{
    BdTeste t;
    venda23_40(t);
    modais.dadosCliente = {{QStringLiteral("campoNifCliente"), QStringLiteral("123456780")}};
    modais.nifCorrigido = QStringLiteral("123456789");
    clicar(QStringLiteral("btnConfirmar"));
    QCOMPARE(modais.tipos, (QStringList{QStringLiteral("DadosClienteDialog"), QStringLiteral("QMessageBox"),
                                        QStringLiteral("ficou aberto"), QStringLiteral("ReceiptDialog")}));
    QCOMPARE(t.linhas(QStringLiteral("SELECT contribuinte FROM docs")),
             (QList<QVariantList>{{QStringLiteral("123456789")}}));
}

QTEST_MAIN(TstPagamentoCliente)
#include "tst_pagamento_cliente.moc"
