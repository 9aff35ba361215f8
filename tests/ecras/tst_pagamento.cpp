// Payment page: cash with change, split payments, refused amounts, quick amounts and the
// keypad, a failed recording, the counter sale's production, re-translation and the
// quick-amount layout, checked on the page's widgets and on the stored document rows.
// The customer-data dialog and the buyer's tax number: tst_pagamento_cliente.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "pagamentoteste.h"
#include "printing/receiptdialog.h"
#include "sales/dadosclientedialog.h"
#include "sales/pagamentowidget.h"
#include "support/bdteste.h"
#include "support/impressorafalsa.h"
#include "support/paineis.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The page, the record of dialogs shown and the helpers for typing and clicking come from the base
// class. A test prepares the store, opens the page, loads a sale and then works through the
// widgets. Results are read from modais and from the document rows.
class TstPagamento : public TestePagamento
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. Confirming a payment opens modal dialogs, which
    // would block the test for good if nothing were set up to answer them.
    void init() { responderModais(); }
    // The page belongs to one test and is closed even if that test stopped at a failed check.
    void cleanup() { fecharPagina(); }

    void dinheiroComTroco();
    void parcelasCartaoEDinheiro();
    void valoresRecusados_data();
    void valoresRecusados();
    void montantesRapidosETeclado();
    void removerParcelaDevolveAplicado();
    void gravacaoFalhada();
    void balcaoEnviaProducao();
    void novaContaVoltaAoNumerario();
    void resumoDoPedido();
    void idiomaELayoutRapidos();
    void cancelarNaoGrava();
};

// ---- Whole sales ----------------------------------------------------------------------

void TstPagamento::dinheiroComTroco()
{
    BdTeste t;
    preparar(t);
    novaPagina(t);
    const int conta = t.db()->abrirConta(5, 1, QString());
    QVERIFY(conta > 0);
    // Marks two units of article 1 as already sent for table 5, so that the check at the end has
    // something to see disappear.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO mesa_comandas_enviadas (mesa_id, artigo_id, qtd) VALUES (5, 1, 2)")));
    QSignalSpy concluido(pagina, &PagamentoWidget::pagamentoConcluido);

    carregar23_40(5, conta);
    QCOMPARE(w<QLabel *>(QStringLiteral("lblTotal"))->text(), euro("23,40"));
    QCOMPARE(campo()->text(), QStringLiteral("23,40"));
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("0,00"));

    escrever(QStringLiteral("50"));
    // 50.00 - 23.40 = 26.60, updated while typing and before anything is confirmed. Change is
    // shown in green; a missing amount gets red, as parcelasCartaoEDinheiro checks.
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("26,60"));
    QVERIFY(w<QLabel *>(QStringLiteral("lblTroco"))->styleSheet().contains(QStringLiteral("#10b981")));

    QCoreApplication::processEvents();
    QVERIFY(pagina->grab().save(pastaArtefactos() + QStringLiteral("/pagamento_troco.png")));

    clicar(QStringLiteral("btnConfirmar"));
    // The customer dialog comes before the recording and the receipt after it, so the order of
    // this list matters as well as its content.
    QCOMPARE(modais.tipos, (QStringList{QStringLiteral("DadosClienteDialog"), QStringLiteral("ReceiptDialog")}));
    QCOMPARE(concluido.count(), 1);

    const QList<QVariantList> docs = t.linhas(QStringLiteral(
        "SELECT doc_type, tot_valor, recebido, num_form_pag, des_form_pag, nome_cf, contribuinte FROM docs"));
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0][0].toString(), QStringLiteral("FS"));
    // tot_valor is the value of the sale and recebido the cash handed over. The summary text holds
    // both, with the change: 23.40 applied, R 50.00 received, T 26.60 returned.
    QCOMPARE(docs[0][1].toDouble(), 23.40);
    QCOMPARE(docs[0][2].toDouble(), 50.0);
    QCOMPARE(docs[0][3].toInt(), 2);
    QCOMPARE(docs[0][4].toString(), QStringLiteral("M:|CASH 23.40|R:50.00|T:26.60"));
    QCOMPARE(docs[0][5].toString(), QStringLiteral("Consumidor Final"));
    QCOMPARE(docs[0][6].toString(), QStringLiteral("999999990"));
    const QList<QVariantList> pags = t.linhas(QStringLiteral("SELECT metodo_cod, metodo_label, valor FROM doc_pagamentos"));
    // The payment row carries the part applied to the sale, not the 50.00 tendered, so the payment
    // rows add up to the document total.
    QCOMPARE(pags, (QList<QVariantList>{{2, QStringLiteral("CASH"), 23.40}}));

    // A table sale forgets the table's sent quantities and prints nothing.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM mesa_comandas_enviadas")).toInt(), 0);
    // Recording the sale also closes the bill it was opened from.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas")).toInt(), 0);
}

// An amount below the total is not refused on confirming: it becomes a part, and the page goes on
// with the rest.
void TstPagamento::parcelasCartaoEDinheiro()
{
    BdTeste t;
    venda23_40(t);
    QSignalSpy concluido(pagina, &PagamentoWidget::pagamentoConcluido);

    escrever(QStringLiteral("10"));
    // 23.40 - 10.00 = 13.40 still missing, shown under another caption and in red.
    QCOMPARE(troco(), QStringLiteral("Falta: ") + euro("13,40"));
    QVERIFY(w<QLabel *>(QStringLiteral("lblTroco"))->styleSheet().contains(QStringLiteral("#ef4444")));
    // Kept to show that the panel changes its size once the list appears and the quick amounts go.
    const int alturaAntes = procurarWidget<QWidget *>(pagina, QStringLiteral("painelPagamento"))->height();
    clicar(QStringLiteral("btnConfirmar"));

    // One cash part of 10; card is offered for the rest, without the quick amounts.
    QVERIFY(modais.tipos.isEmpty());
    QCOMPARE(campo()->text(), QStringLiteral("13,40"));
    QVERIFY(w<QPushButton *>(QStringLiteral("btnMetodo_mb"))->isChecked());
    QVERIFY(!w<QPushButton *>(QStringLiteral("btnMetodo_cash"))->isChecked());
    QVERIFY(!w<QWidget *>(QStringLiteral("painelRapidos"))->isVisibleTo(w<QWidget *>(QStringLiteral("painelPagamento"))));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(), QStringLiteral("Valor a pagar (€)"));
    auto *lista = w<QListWidget *>(QStringLiteral("listaParcelas"));
    QVERIFY(lista->isVisibleTo(w<QWidget *>(QStringLiteral("painelPagamento"))));
    QCOMPARE(lista->count(), 1);
    QCOMPARE(lista->itemWidget(lista->item(0))->findChild<QLabel *>(QStringLiteral("lblParcelaValor"))->text(),
             euro("10,00"));
    QVERIFY(procurarWidget<QWidget *>(pagina, QStringLiteral("painelPagamento"))->height() != alturaAntes);
    QCoreApplication::processEvents();
    {
        // The panel is re-fitted to its content at once, list shown and quick amounts gone.
        auto *p = w<QWidget *>(QStringLiteral("painelPagamento"));
        // Compared with the layout's own size hint, so the check does not depend on fonts or on
        // fixed pixel values.
        QCOMPARE(p->size(), p->layout()->sizeHint());
    }
    QVERIFY(pagina->grab().save(pastaArtefactos() + QStringLiteral("/pagamento_parcelas.png")));

    // Card for the remaining 13,40 finishes the sale.
    clicar(QStringLiteral("btnConfirmar"));
    QCOMPARE(concluido.count(), 1);
    // A sale paid by more than one method is stored under code 5, where cash alone gave 2. The
    // separate methods remain readable in des_form_pag and in doc_pagamentos.
    QCOMPARE(t.valor(QStringLiteral("SELECT num_form_pag FROM docs")).toInt(), 5);
    // Received is the sum of the parts, 10.00 + 13.40 = 23.40, so the change is 0.00.
    QCOMPARE(t.valor(QStringLiteral("SELECT des_form_pag FROM docs")).toString(),
             QStringLiteral("M:|CASH 10.00+MB 13.40|R:23.40|T:0.00"));
    const QList<QVariantList> pags =
        t.linhas(QStringLiteral("SELECT metodo_label, valor FROM doc_pagamentos ORDER BY id"));
    // Read in id order: the parts are stored in the order in which they were entered.
    QCOMPARE(pags, (QList<QVariantList>{{QStringLiteral("CASH"), 10.0}, {QStringLiteral("MB"), 13.40}}));
}

// ---- Refused amounts ------------------------------------------------------------------

void TstPagamento::valoresRecusados_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("titulo");   // the warning's title, empty for none
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("trocoMostrado");
    QTest::addColumn<int>("docs");

    const QString invalido = QStringLiteral("Valor inválido");
    const QString indica = QStringLiteral("Indica um valor.");
    // Text that is no usable amount shows zero change and not a missing amount. Card rows show the
    // same, since cards give no change.
    const QString troco0 = QStringLiteral("Troco: ") + euro("0,00");
    QTest::newRow("vazio") << "cash" << "" << invalido << indica << troco0 << 0;
    QTest::newRow("texto") << "cash" << "abc" << invalido << indica << troco0 << 0;
    QTest::newRow("zero") << "cash" << "0" << invalido << indica << troco0 << 0;
    QTest::newRow("negativo") << "cash" << "-5" << invalido << indica << troco0 << 0;
    // Rounds to 0.00, so it is treated like a zero although the number itself is positive.
    QTest::newRow("abaixo de meio centimo") << "cash" << "0,004" << invalido << indica << troco0 << 0;
    // This row and the two after it are texts that number parsing may accept. They must end up
    // refused like plain words and not reach the sums.
    QTest::newRow("enorme") << "cash" << "1e300" << invalido << indica << troco0 << 0;
    QTest::newRow("infinito") << "cash" << "inf" << invalido << indica << troco0 << 0;
    QTest::newRow("nan") << "cash" << "nan" << invalido << indica << troco0 << 0;
    QTest::newRow("acima do teclado") << "cash" << "10000000" << invalido << indica << troco0 << 0;
    // More than is due is acceptable in cash, where it becomes change, but not on a card. The
    // message names the amount still due.
    QTest::newRow("cartao a mais") << "mb" << "25" << QStringLiteral("Valor a mais")
                                   << QStringLiteral("Valor superior ao que falta pagar (") + euro("23,40") + ")."
                                   << troco0 << 0;
    // The smallest excess that counts, one cent over 23.40.
    QTest::newRow("cartao um centimo a mais") << "mbway" << "23,41" << QStringLiteral("Valor a mais")
                                              << QStringLiteral("Valor superior ao que falta pagar (") + euro("23,40")
                                                     + ")."
                                              << troco0 << 0;
    // Within half a cent of what is due: taken as the exact amount and the sale finishes.
    QTest::newRow("cartao meio centimo") << "mb" << "23,404" << "" << "" << troco0 << 1;
    // The largest amount taken: 9999999.99 - 23.40 = 9999976.59 of change. One cent more is the
    // refused "acima do teclado" row.
    QTest::newRow("dinheiro maximo") << "cash" << "9999999,99" << "" << ""
                                     << QStringLiteral("Troco: ") + euro("9999976,59") << 1;
}

void TstPagamento::valoresRecusados()
{
    QFETCH(QString, metodo);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    QFETCH(QString, mensagem);
    QFETCH(QString, trocoMostrado);
    QFETCH(int, docs);

    BdTeste t;
    venda23_40(t);
    // The method is chosen before typing because choosing one puts the suggested amount back in
    // the field and would overwrite the text.
    clicar(QStringLiteral("btnMetodo_") + metodo);
    escrever(texto);
    // What was typed stays as it is; the field neither corrects nor reformats it.
    QCOMPARE(campo()->text(), texto);
    QCOMPARE(troco(), trocoMostrado);
    clicar(QStringLiteral("btnConfirmar"));

    // The customer and receipt dialogs leave no entry in titulos, as gravacaoFalhada shows with
    // two dialogs and one title. An empty list therefore means that no warning appeared.
    if (titulo.isEmpty()) {
        QCOMPARE(modais.titulos, QStringList{});
    } else {
        QCOMPARE(modais.tipos, QStringList{QStringLiteral("QMessageBox")});
        QCOMPARE(modais.titulos, QStringList{titulo});
        QCOMPARE(modais.textos, QStringList{mensagem});
        // Nothing changed: no part, the same text and method.
        QCOMPARE(campo()->text(), texto);
        QVERIFY(w<QPushButton *>(QStringLiteral("btnMetodo_") + metodo)->isChecked());
        QCOMPARE(w<QListWidget *>(QStringLiteral("listaParcelas"))->count(), 0);
    }
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), docs);
    if (docs == 1) {
        // The sale and its payments are stored as 23.40 whatever was typed, for 23,404 on a card
        // as well as for 9999999,99 in cash.
        QCOMPARE(t.valor(QStringLiteral("SELECT tot_valor FROM docs")).toDouble(), 23.40);
        QCOMPARE(t.valor(QStringLiteral("SELECT SUM(valor) FROM doc_pagamentos")).toDouble(), 23.40);
    }
}

// ---- Entering the amount ----------------------------------------------------------------

void TstPagamento::montantesRapidosETeclado()
{
    BdTeste t;
    venda23_40(t);

    // 10 in cash leaves 13,40 suggested on card; back to cash for the quick amounts.
    escrever(QStringLiteral("10"));
    clicar(QStringLiteral("btnConfirmar"));
    clicar(QStringLiteral("btnMetodo_cash"));
    // Changing the method keeps the rest that is due, 13,40, and not the whole total; the caption
    // changes with the method.
    QCOMPARE(campo()->text(), QStringLiteral("13,40"));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(), QStringLiteral("Recebido (€)"));

    // The first tap replaces the suggestion, the next ones add.
    clicar(QStringLiteral("btnRapido_20"));
    QCOMPARE(campo()->text(), QStringLiteral("20,00"));
    clicar(QStringLiteral("btnRapido_10"));
    QCOMPARE(campo()->text(), QStringLiteral("30,00"));
    // The change is worked out on the rest: 30.00 - 13.40 = 16.60.
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("16,60"));

    // The clear key empties the field; a tap then starts from its own value.
    clicar(QStringLiteral("btnLimpar"));
    QCOMPARE(campo()->text(), QString());
    clicar(QStringLiteral("btnRapido_5"));
    QCOMPARE(campo()->text(), QStringLiteral("5,00"));

    // Typed amounts are added to.
    escrever(QStringLiteral("2,5"));
    clicar(QStringLiteral("btnRapido_5"));
    // 2,5 + 5 = 7,50: a typed amount counts as the user's own even if no button was used, and the
    // result is rewritten with two decimals.
    QCOMPARE(campo()->text(), QStringLiteral("7,50"));

    // Keypad: on the page's own suggestion it starts at 0, afterwards on the amount shown.
    clicar(QStringLiteral("btnMetodo_cash"));
    QCOMPARE(campo()->text(), QStringLiteral("13,40"));
    // Tells the dialog answerer what to key in. It must be set before the press, because the
    // keypad opens and is answered within that call.
    modais.tecladoDigitar = QStringLiteral("15");
    QTest::mousePress(campo(), Qt::LeftButton);
    QCOMPARE(modais.inicioTeclado, QList<double>{0.0});
    QCOMPARE(modais.titulos.last(), QStringLiteral("Recebido (€)"));
    QCOMPARE(campo()->text(), QStringLiteral("15,00"));
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("1,60"));

    // With nothing to key in, the keypad opens on 15.00 and leaves the field as it was. The tap
    // that follows gives 15 + 5 = 20,00, so the keypad's amount counts as entered by the user.
    modais.tecladoDigitar.clear();
    QTest::mousePress(campo(), Qt::LeftButton);
    QCOMPARE(modais.inicioTeclado.last(), 15.0);
    clicar(QStringLiteral("btnRapido_5"));
    QCOMPARE(campo()->text(), QStringLiteral("20,00"));

    // A card amount above what is due shows no change.
    clicar(QStringLiteral("btnMetodo_mb"));
    escrever(QStringLiteral("50"));
    // 50 exceeds the 13,40 due, but this is the card method, so no change is promised; confirming
    // would be refused.
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("0,00"));
}

// Pays two card parts and takes them back one at a time, checking each time that the amount due
// grows by the part removed.
void TstPagamento::removerParcelaDevolveAplicado()
{
    BdTeste t;
    venda23_40(t);

    clicar(QStringLiteral("btnMetodo_mb"));
    escrever(QStringLiteral("10"));
    clicar(QStringLiteral("btnConfirmar"));
    clicar(QStringLiteral("btnMetodo_mbway"));
    escrever(QStringLiteral("3,40"));
    clicar(QStringLiteral("btnConfirmar"));
    auto *lista = w<QListWidget *>(QStringLiteral("listaParcelas"));
    QCOMPARE(lista->count(), 2);
    // 23.40 - 10.00 - 3.40 = 10.00 left. The first part happens to be 10,00 as well, so the check
    // after the removal uses the sum 20,00 to tell them apart.
    QCOMPARE(campo()->text(), QStringLiteral("10,00"));

    // Removing the first part (with its own row button) makes its 10,00 due again.
    lista->itemWidget(lista->item(0))->findChild<QPushButton *>(QStringLiteral("btnRemoverParcela"))->click();
    // Deferred deletions are not carried out by themselves in the middle of a test function.
    // Running them here makes sure the removed row's widgets are really gone before the list is
    // read again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(lista->count(), 1);
    QCOMPARE(lista->itemWidget(lista->item(0))->findChild<QLabel *>(QStringLiteral("lblParcelaMetodo"))->text(),
             QStringLiteral("📱  MB Way"));
    // 23.40 - 3.40 = 20.00: the MB Way part stays applied and the first one is due again.
    QCOMPARE(campo()->text(), QStringLiteral("20,00"));
    // The method in use stays selected.
    QVERIFY(w<QPushButton *>(QStringLiteral("btnMetodo_mb"))->isChecked());

    // Removing the last one returns to the whole total, list hidden.
    lista->itemWidget(lista->item(0))->findChild<QPushButton *>(QStringLiteral("btnRemoverParcela"))->click();
    QCOMPARE(lista->count(), 0);
    QVERIFY(!lista->isVisibleTo(w<QWidget *>(QStringLiteral("painelPagamento"))));
    QCOMPARE(campo()->text(), QStringLiteral("23,40"));
    // Parts live on the page alone until the sale is finished, so adding and removing them has
    // stored nothing.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);
}

// Makes the recording itself fail, after the customer dialog, and checks that the page returns to
// a state from which payment can start again.
void TstPagamento::gravacaoFalhada()
{
    BdTeste t;
    preparar(t);
    // With the cash session closed the store refuses the sale. Nothing on the page reveals it
    // until the last confirmation.
    QVERIFY(t.sql(QStringLiteral("UPDATE caixa_sessao SET estado = 'fechada'")));
    novaPagina(t);
    QSignalSpy concluido(pagina, &PagamentoWidget::pagamentoConcluido);
    carregar23_40();

    escrever(QStringLiteral("10"));
    // The first confirmation adds 10.00 in cash as a part; the second pays the remaining 13.40 by
    // card and so triggers the recording.
    clicar(QStringLiteral("btnConfirmar"));
    clicar(QStringLiteral("btnConfirmar"));

    // The receipt dialog is missing from the list: it is shown for a recorded sale, and here the
    // warning takes its place.
    QCOMPARE(modais.tipos, (QStringList{QStringLiteral("DadosClienteDialog"), QStringLiteral("QMessageBox")}));
    QCOMPARE(modais.titulos, QStringList{QStringLiteral("Erro ao gravar")});
    // The reason is the translated text for a closed cash session, appended to a fixed opening.
    QCOMPARE(modais.textos, QStringList{QStringLiteral("Não foi possível registar a venda:\n")
                                        + I18n::t(QStringLiteral("erro.caixa_fechada_venda"))});
    QCOMPARE(concluido.count(), 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);

    // Every part is cleared, even the first; card is offered for the whole total.
    QCOMPARE(w<QListWidget *>(QStringLiteral("listaParcelas"))->count(), 0);
    QCOMPARE(campo()->text(), QStringLiteral("23,40"));
    QVERIFY(w<QPushButton *>(QStringLiteral("btnMetodo_mb"))->isChecked());
}

// ---- Production of a counter sale --------------------------------------------------------

void TstPagamento::balcaoEnviaProducao()
{
    BdTeste t;
    preparar(t);
    ImpressoraFalsa impressora;
    // Started before its destination is asked for, as that destination goes into the printer row
    // below.
    QVERIFY(impressora.iniciar());
    // Existing sections and printers are cleared, so that a ticket can reach just the printer set
    // up here.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino) VALUES (10, 'Imp', 'fisica', '%1')")
                      .arg(impressora.destino())));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES (1, 'Cozinha', 10, 1)")));
    // Article 1 gets a section; article 3 is left without one and must not be printed.
    QVERIFY(t.sql(QStringLiteral("UPDATE artigos SET seccao_id = 1 WHERE id = 1")));
    novaPagina(t);
    QSignalSpy concluido(pagina, &PagamentoWidget::pagamentoConcluido);

    ItemComanda comComentario = item(1, "Bitoque", 11.70, 0.5);
    comComentario.comentarios = QStringList{QStringLiteral("sem sal")};
    // 0.5 x 11.70 + 11.70 + 2 x 1.00 = 5.85 + 11.70 + 2.00 = 19.55. Table 0 marks the counter
    // sale, and no open bill is passed.
    pagina->carregarVenda(0, {comComentario, item(1, "Bitoque", 11.70, 1), item(3, "Pao", 1.00, 2)}, 19.55,
                          QStringLiteral("Balcão"), QStringLiteral("Ana"), 1, {}, 0);
    clicar(QStringLiteral("btnConfirmar"));
    QCOMPARE(concluido.count(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT tot_valor FROM docs")).toDouble(), 19.55);

    // One ticket of the routed article's two lines, without the comment; the unrouted
    // bread goes nowhere.
    QVERIFY(impressora.esperarLigacoes(1));
    QCOMPARE(impressora.ligacoes().size(), 1);
    const QByteArray bilhete = impressora.ligacoes().at(0);
    // The lines of 0.5 and 1 remain separate on the ticket and are not merged into 1.5.
    QCOMPARE(bilhete.count("Bitoque"), 2);
    QVERIFY(bilhete.contains("0.50"));
    QVERIFY(!bilhete.contains("sem sal"));
    QVERIFY(!bilhete.contains("Pao"));
    QCOMPARE(modais.tipos, (QStringList{QStringLiteral("DadosClienteDialog"), QStringLiteral("ReceiptDialog")}));
}

// ---- Loading, summary, language ---------------------------------------------------------

void TstPagamento::novaContaVoltaAoNumerario()
{
    BdTeste t;
    venda23_40(t);
    clicar(QStringLiteral("btnMetodo_mb"));
    // Confirmed without typing, so the suggested total is paid by card in one step.
    clicar(QStringLiteral("btnConfirmar"));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 1);

    pagina->carregarVenda(0, {item(2, "Cerveja", 1.50, 3)}, 4.50, QStringLiteral("Mesa 2"), QStringLiteral("Ana"), 1,
                          {}, 2);
    QVERIFY(w<QPushButton *>(QStringLiteral("btnMetodo_cash"))->isChecked());
    QVERIFY(!w<QPushButton *>(QStringLiteral("btnMetodo_mb"))->isChecked());
    QVERIFY(w<QWidget *>(QStringLiteral("painelRapidos"))->isVisibleTo(w<QWidget *>(QStringLiteral("painelPagamento"))));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(), QStringLiteral("Recebido (€)"));
    QCOMPARE(campo()->text(), QStringLiteral("4,50"));
    // 3 x 1.50 = 4.50 is suggested afresh, with no part of the earlier sale carried over.
    QCOMPARE(w<QListWidget *>(QStringLiteral("listaParcelas"))->count(), 0);
    // The suggestion is replaced by the first quick amount.
    clicar(QStringLiteral("btnRapido_5"));
    QCOMPARE(campo()->text(), QStringLiteral("5,00"));
}

// Checks the rich text of the order summary: escaping, number format, and the closing line with
// count and total in a label of its own.
void TstPagamento::resumoDoPedido()
{
    BdTeste t;
    preparar(t);
    novaPagina(t);
    // The amount due is the lines' document total (15.00 + 3.00), whatever was handed in.
    pagina->carregarVenda(0, {item(1, "Bife <grande> & batata", 10.00, 1.5), item(2, "Cerveja", 1.50, 2)}, 17.999,
                          QStringLiteral("Balcão"), QStringLiteral("Ana"), 1, {}, 0);
    // The label shows HTML, so article names must be escaped; an unescaped <grande> would be taken
    // for a tag and disappear from the name.
    const QString html = w<QLabel *>(QStringLiteral("lblResumo"))->text();
    QVERIFY(html.startsWith(QStringLiteral("<table style='width:100%; border-collapse:collapse; font-size:17px;'>")));
    // A quantity shows its fraction, and the count adds the quantities up with theirs.
    QVERIFY2(html.contains(QStringLiteral("1,5&times;&nbsp; Bife &lt;grande&gt; &amp; batata</td>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral(">€15,00</td>")));
    QVERIFY(html.contains(QStringLiteral("2&times;&nbsp; Cerveja</td>")));
    QVERIFY(html.endsWith(QStringLiteral(">€3,00</td></tr></table>")));
    // The count and the total close the summary below its lines, out of their scrolling.
    const QString fecho = w<QLabel *>(QStringLiteral("lblResumoTotal"))->text();
    // The count adds up quantities, not lines: 1.5 + 2 = 3.5.
    QVERIFY2(fecho.contains(QStringLiteral(">3,5 artigo(s)</td>")), qPrintable(fecho));
    QVERIFY(fecho.contains(QStringLiteral(">TOTAL: €18,00</td></tr></table>")));
    QVERIFY(!html.contains(QStringLiteral("TOTAL")));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblTotal"))->text(), euro("18,00"));
    QCOMPARE(campo()->text(), QStringLiteral("18,00"));
}

// Runs through the panel's size for each method, its scaling in a small window, the button rows
// for two currencies, and a change of language with a sale loaded.
void TstPagamento::idiomaELayoutRapidos()
{
    BdTeste t;
    venda23_40(t);

    // Card hides the quick amounts: the panel and the scene shrink; cash brings them back.
    auto *painel = w<QWidget *>(QStringLiteral("painelPagamento"));
    auto *vista = w<QGraphicsView *>(QStringLiteral("vistaPainelPagamento"));
    const int alturaCash = painel->height();
    clicar(QStringLiteral("btnMetodo_mb"));
    QVERIFY(painel->height() < alturaCash);
    // The panel sits in a graphics scene. A scene rectangle left at the old height would centre
    // and scale the panel by the wrong size.
    QCOMPARE(vista->scene()->sceneRect().height(), double(painel->height()));
    clicar(QStringLiteral("btnMetodo_cash"));
    QCOMPARE(painel->height(), alturaCash);
    QCOMPARE(vista->scene()->sceneRect().height(), double(alturaCash));
    // Shown at its natural size when there is room, never enlarged.
    QCOMPARE(vista->transform().m11(), 1.0);
    pagina->resize(800, 400);
    QCoreApplication::processEvents();
    QVERIFY(vista->transform().m11() < 1.0);
    pagina->resize(1280, 800);

    // Euro: 5€ .. 50€ and the clear key fifth on the same row.
    QStringList textos;
    // The first button sets the reference row and the others, the clear key included, must share
    // it; no pixel position is fixed.
    int y = -1;
    for (int v : {5, 10, 20, 50}) {
        auto *b = w<QPushButton *>(QStringLiteral("btnRapido_%1").arg(v));
        textos << b->text();
        if (y < 0)
            y = b->y();
        QCOMPARE(b->y(), y);
    }
    QCOMPARE(textos, (QStringList{"5€", "10€", "20€", "50€"}));
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnLimpar"))->y(), y);

    // English after a login: the fixed texts and the summary of the bill shown change at once.
    const QString resumoAntes = w<QLabel *>(QStringLiteral("lblResumoTotal"))->text();
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("en")));
    // With card selected the amount caption is the "to pay" text, so this variant is retranslated
    // too and not just the cash one.
    clicar(QStringLiteral("btnMetodo_mb"));
    pagina->aplicarIdioma();
    const auto texto = [](const char *k) { return I18n::t(QString::fromLatin1(k)); };
    // Guards the comparisons below: if the English texts were not loaded, both sides would be
    // Portuguese and agree without proving anything.
    QVERIFY(texto("pagamento.confirmar") != QStringLiteral("✔  Confirmar Pagamento"));
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnConfirmar"))->text(), texto("pagamento.confirmar"));
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnCancelar"))->text(), texto("pagamento.cancelar"));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblMetodoTitulo"))->text(), texto("pagamento.metodo_titulo"));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblResumoTitulo"))->text(), texto("pagamento.resumo_titulo"));
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnMetodo_mbway"))->text(),
             QStringLiteral("📱  ") + texto("pagamento.metodo_mbway"));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(),
             I18n::t(QStringLiteral("pagamento.valor_pagar_label"), {{QStringLiteral("moeda"), QStringLiteral("€")}}));
    QString resumoIngles = resumoAntes;
    // Just the word for the articles changes, while count, amounts and markup stay. The inequality
    // that follows makes sure the replacement found its text.
    resumoIngles.replace(QStringLiteral(">2 artigo(s)<"), QStringLiteral(">2 item(s)<"));
    QVERIFY(resumoIngles != resumoAntes);
    QCOMPARE(w<QLabel *>(QStringLiteral("lblResumoTotal"))->text(), resumoIngles);
    // Back to Portuguese before the next page is built, whose captions are compared in that
    // language.
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("pt")));

    // Metical: two rows of five, then the clear key alone; the caption without a space.
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("MZ")));
    AppFiscal::carregar(t.db());
    novaPagina(t);
    pagina->carregarVenda(0, {item(2, "Cerveja", 1.50, 3)}, 4.50, QStringLiteral("Mesa 2"), QStringLiteral("Ana"), 1,
                          {}, 2);
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnRapido_1"))->text(), QStringLiteral("1 MT"));
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnRapido_1000"))->text(), QStringLiteral("1000 MT"));
    // Rows are recognised by height: 1 and 20 share the first, 50 and 1000 the second, and the
    // clear key lies below both.
    const int y1 = w<QPushButton *>(QStringLiteral("btnRapido_1"))->y();
    const int y2 = w<QPushButton *>(QStringLiteral("btnRapido_50"))->y();
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnRapido_20"))->y(), y1);
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnRapido_1000"))->y(), y2);
    QVERIFY(y2 > y1);
    QVERIFY(w<QPushButton *>(QStringLiteral("btnLimpar"))->y() > y2);
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(), QStringLiteral("Recebido (MT)"));
    // Retranslating writes the caption again, and it must come out in the same form, "(MT)"
    // without the inner space.
    pagina->aplicarIdioma();
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(), QStringLiteral("Recebido (MT)"));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblTotal"))->text(), QStringLiteral("MT 4,50"));
    QCoreApplication::processEvents();
    QVERIFY(pagina->grab().save(pastaArtefactos() + QStringLiteral("/pagamento_mz.png")));

    // The loaded module is shared by the whole process, so PT is put back for the tests that
    // follow.
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));
    AppFiscal::carregar(t.db());
}

// Leaves the page with one part already entered. Nothing may have been stored by then, and the
// table's bill must still be open.
void TstPagamento::cancelarNaoGrava()
{
    BdTeste t;
    preparar(t);
    novaPagina(t);
    QSignalSpy cancelado(pagina, &PagamentoWidget::cancelar);
    const int conta = t.db()->abrirConta(5, 1, QString());
    carregar23_40(5, conta);
    escrever(QStringLiteral("10"));
    // Adds the 10.00 as a part, so that cancelling has something to discard.
    clicar(QStringLiteral("btnConfirmar"));
    clicar(QStringLiteral("btnCancelar"));
    QCOMPARE(cancelado.count(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);
    // The one bill is the one opened above; cancelling announces itself through the signal and
    // leaves the bill for a later payment.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas")).toInt(), 1);
}

// Provides the application object for the widgets and runs the slots in the order they are
// declared.
QTEST_MAIN(TstPagamento)
#include "tst_pagamento.moc"
