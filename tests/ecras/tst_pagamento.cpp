// Payment page: cash with change, split payments, refused amounts, quick amounts and the
// keypad, the customer-data dialog, a failed recording, the counter sale's production,
// re-translation and the quick-amount layout, checked on the page's widgets and on the
// stored document rows.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "printing/comandaproducao.h"
#include "printing/receiptdialog.h"
#include "sales/dadosclientedialog.h"
#include "sales/pagamentowidget.h"
#include "support/bdteste.h"
#include "support/impressorafalsa.h"
#include "support/paineis.h"
#include "ui/front/numerickeypaddialog.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// What the modal dialogs of one scenario showed, and how the customer dialog and the
// keypad are answered.
struct Modais {
    QStringList tipos;
    QStringList titulos;
    QStringList textos;
    QList<double> inicioTeclado;

    // Customer dialog: field object name -> text to put in; accept or cancel.
    QMap<QString, QString> dadosCliente;
    QList<bool> aceitarDados; // one answer per dialog, in order; accept when none left
    bool abrirMais = false;
    bool maisEscondeBotao = false;
    QString tecladoDigitar; // keys typed into the amount keypad before accepting
    // When set, the customer dialog is finished with its own button, and when it stays
    // open the tax number is replaced by this text and the button pressed again.
    QString nifCorrigido;
};

QString euro(const char *valor)
{
    return QStringLiteral("€") + QString::fromUtf8(valor);
}

ItemComanda item(int id, const char *designacao, double preco, double qtd)
{
    ItemComanda i;
    i.artigo_id = id;
    i.codigo = QStringLiteral("A%1").arg(id);
    i.designacao = QString::fromUtf8(designacao);
    i.preco_unit = preco;
    i.quantidade = qtd;
    i.iva = 23;
    return i;
}

} // namespace

class TstPagamento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void dinheiroComTroco();
    void parcelasCartaoEDinheiro();
    void valoresRecusados_data();
    void valoresRecusados();
    void montantesRapidosETeclado();
    void removerParcelaDevolveAplicado();
    void dadosCliente();
    void dadosClienteCancelado();
    void dadosClienteCanceladoParcelaUnica();
    void nifComDigitoDeControlo_data();
    void nifComDigitoDeControlo();
    void nifErradoNaoChegaAVenda();
    void gravacaoFalhada();
    void balcaoEnviaProducao();
    void novaContaVoltaAoNumerario();
    void resumoDoPedido();
    void idiomaELayoutRapidos();
    void cancelarNaoGrava();

private:
    // A fresh database with an open till and the articles the bills use.
    void preparar(BdTeste &t);
    PagamentoWidget *novaPagina(BdTeste &t);
    template <class T>
    T w(const QString &nome)
    {
        T r = procurarWidget<T>(pagina, nome);
        if (!r)
            qWarning("widget %s not found", qPrintable(nome));
        return r;
    }
    QLineEdit *campo() { return w<QLineEdit *>(QStringLiteral("campoRecebido")); }
    QString troco() { return w<QLabel *>(QStringLiteral("lblTroco"))->text(); }
    void clicar(const QString &nome) { w<QPushButton *>(nome)->click(); }
    void escrever(const QString &texto)
    {
        campo()->selectAll();
        QTest::keyClick(campo(), Qt::Key_Backspace);
        QTest::keyClicks(campo(), texto);
    }
    void carregar23_40(int mesa_id = 5, int conta_id = 0);
    // preparar, a new page and the 23,40 bill of table 5 loaded on it.
    void venda23_40(BdTeste &t);

    Modais modais;
    PagamentoWidget *pagina = nullptr;
};

void TstPagamento::init()
{
    modais = Modais();
    definirRespostaModal([this](QDialog *d) {
        modais.tipos << QString::fromLatin1(d->metaObject()->className());
        if (auto *caixa = qobject_cast<QMessageBox *>(d)) {
            modais.titulos << caixa->windowTitle();
            modais.textos << caixa->text();
            return int(QMessageBox::Ok);
        }
        if (auto *dados = qobject_cast<DadosClienteDialog *>(d)) {
            if (modais.abrirMais) {
                auto *mais = dados->findChild<QPushButton *>(QStringLiteral("btnMais"));
                mais->click();
                modais.maisEscondeBotao = !mais->isVisibleTo(dados)
                                          && dados->findChild<QWidget *>(QStringLiteral("seccaoMorada"))->isVisibleTo(dados);
            }
            for (auto it = modais.dadosCliente.cbegin(); it != modais.dadosCliente.cend(); ++it)
                dados->findChild<QLineEdit *>(it.key())->setText(it.value());
            if (!modais.nifCorrigido.isEmpty()) {
                auto *finalizar = dados->findChild<QPushButton *>(QStringLiteral("btnFinalizarVenda"));
                dados->setResult(QDialog::Rejected);
                finalizar->click();
                if (dados->result() != QDialog::Accepted) {
                    modais.tipos << QStringLiteral("ficou aberto");
                    dados->findChild<QLineEdit *>(QStringLiteral("campoNifCliente"))->setText(modais.nifCorrigido);
                    finalizar->click();
                }
                return dados->result();
            }
            const bool aceitar = modais.aceitarDados.isEmpty() || modais.aceitarDados.takeFirst();
            return int(aceitar ? QDialog::Accepted : QDialog::Rejected);
        }
        if (auto *teclado = qobject_cast<NumericKeypadDialog *>(d)) {
            modais.inicioTeclado << teclado->valor();
            modais.titulos << teclado->windowTitle();
            for (QChar c : std::as_const(modais.tecladoDigitar))
                QTest::keyClick(teclado, c.toLatin1());
            return int(QDialog::Accepted);
        }
        return int(QDialog::Accepted);
    });
}

void TstPagamento::cleanup()
{
    definirRespostaModal({});
    delete pagina;
    pagina = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstPagamento::preparar(BdTeste &t)
{
    QVERIFY(t.ok());
    AppFiscal::carregar(t.db());
    I18n::carregarIdiomaGlobal(t.db());
    QString erro;
    QVERIFY2(t.db()->caixaAbrir(1, 50, &erro, 1), qPrintable(erro));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1) VALUES "
                                 "(1, 'A1', 'Bitoque', 11.70), (2, 'A2', 'Cerveja', 1.50), "
                                 "(3, 'A3', 'Pao', 1.00)")));
}

PagamentoWidget *TstPagamento::novaPagina(BdTeste &t)
{
    delete pagina;
    pagina = new PagamentoWidget(t.db(), nullptr);
    pagina->resize(1280, 800);
    pagina->show();
    return pagina;
}

void TstPagamento::carregar23_40(int mesa_id, int conta_id)
{
    pagina->carregarVenda(conta_id, {item(1, "Bitoque", 11.70, 2)}, 23.40, QStringLiteral("Mesa 5"),
                          QStringLiteral("Ana"), 1, {}, mesa_id);
}

void TstPagamento::venda23_40(BdTeste &t)
{
    preparar(t);
    novaPagina(t);
    carregar23_40();
}

// ---- Whole sales ----------------------------------------------------------------------

void TstPagamento::dinheiroComTroco()
{
    BdTeste t;
    preparar(t);
    novaPagina(t);
    const int conta = t.db()->abrirConta(5, 1, QString());
    QVERIFY(conta > 0);
    QVERIFY(t.sql(QStringLiteral("INSERT INTO mesa_comandas_enviadas (mesa_id, artigo_id, qtd) VALUES (5, 1, 2)")));
    QSignalSpy concluido(pagina, &PagamentoWidget::pagamentoConcluido);

    carregar23_40(5, conta);
    QCOMPARE(w<QLabel *>(QStringLiteral("lblTotal"))->text(), euro("23,40"));
    QCOMPARE(campo()->text(), QStringLiteral("23,40"));
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("0,00"));

    escrever(QStringLiteral("50"));
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("26,60"));
    QVERIFY(w<QLabel *>(QStringLiteral("lblTroco"))->styleSheet().contains(QStringLiteral("#10b981")));

    QCoreApplication::processEvents();
    QVERIFY(pagina->grab().save(pastaArtefactos() + QStringLiteral("/pagamento_troco.png")));

    clicar(QStringLiteral("btnConfirmar"));
    QCOMPARE(modais.tipos, (QStringList{QStringLiteral("DadosClienteDialog"), QStringLiteral("ReceiptDialog")}));
    QCOMPARE(concluido.count(), 1);

    const QList<QVariantList> docs = t.linhas(QStringLiteral(
        "SELECT doc_type, tot_valor, recebido, num_form_pag, des_form_pag, nome_cf, contribuinte FROM docs"));
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0][0].toString(), QStringLiteral("FS"));
    QCOMPARE(docs[0][1].toDouble(), 23.40);
    QCOMPARE(docs[0][2].toDouble(), 50.0);
    QCOMPARE(docs[0][3].toInt(), 2);
    QCOMPARE(docs[0][4].toString(), QStringLiteral("M:|CASH 23.40|R:50.00|T:26.60"));
    QCOMPARE(docs[0][5].toString(), QStringLiteral("Consumidor Final"));
    QCOMPARE(docs[0][6].toString(), QStringLiteral("999999990"));
    const QList<QVariantList> pags = t.linhas(QStringLiteral("SELECT metodo_cod, metodo_label, valor FROM doc_pagamentos"));
    QCOMPARE(pags, (QList<QVariantList>{{2, QStringLiteral("CASH"), 23.40}}));

    // A table sale forgets the table's sent quantities and prints nothing.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM mesa_comandas_enviadas")).toInt(), 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas")).toInt(), 0);
}

void TstPagamento::parcelasCartaoEDinheiro()
{
    BdTeste t;
    venda23_40(t);
    QSignalSpy concluido(pagina, &PagamentoWidget::pagamentoConcluido);

    escrever(QStringLiteral("10"));
    QCOMPARE(troco(), QStringLiteral("Falta: ") + euro("13,40"));
    QVERIFY(w<QLabel *>(QStringLiteral("lblTroco"))->styleSheet().contains(QStringLiteral("#ef4444")));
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
        QCOMPARE(p->size(), p->layout()->sizeHint());
    }
    QVERIFY(pagina->grab().save(pastaArtefactos() + QStringLiteral("/pagamento_parcelas.png")));

    // Card for the remaining 13,40 finishes the sale.
    clicar(QStringLiteral("btnConfirmar"));
    QCOMPARE(concluido.count(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT num_form_pag FROM docs")).toInt(), 5);
    QCOMPARE(t.valor(QStringLiteral("SELECT des_form_pag FROM docs")).toString(),
             QStringLiteral("M:|CASH 10.00+MB 13.40|R:23.40|T:0.00"));
    const QList<QVariantList> pags =
        t.linhas(QStringLiteral("SELECT metodo_label, valor FROM doc_pagamentos ORDER BY id"));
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
    const QString troco0 = QStringLiteral("Troco: ") + euro("0,00");
    QTest::newRow("vazio") << "cash" << "" << invalido << indica << troco0 << 0;
    QTest::newRow("texto") << "cash" << "abc" << invalido << indica << troco0 << 0;
    QTest::newRow("zero") << "cash" << "0" << invalido << indica << troco0 << 0;
    QTest::newRow("negativo") << "cash" << "-5" << invalido << indica << troco0 << 0;
    QTest::newRow("abaixo de meio centimo") << "cash" << "0,004" << invalido << indica << troco0 << 0;
    QTest::newRow("enorme") << "cash" << "1e300" << invalido << indica << troco0 << 0;
    QTest::newRow("infinito") << "cash" << "inf" << invalido << indica << troco0 << 0;
    QTest::newRow("nan") << "cash" << "nan" << invalido << indica << troco0 << 0;
    QTest::newRow("acima do teclado") << "cash" << "10000000" << invalido << indica << troco0 << 0;
    QTest::newRow("cartao a mais") << "mb" << "25" << QStringLiteral("Valor a mais")
                                   << QStringLiteral("Valor superior ao que falta pagar (") + euro("23,40") + ")."
                                   << troco0 << 0;
    QTest::newRow("cartao um centimo a mais") << "mbway" << "23,41" << QStringLiteral("Valor a mais")
                                              << QStringLiteral("Valor superior ao que falta pagar (") + euro("23,40")
                                                     + ")."
                                              << troco0 << 0;
    // Within half a cent of what is due: taken as the exact amount and the sale finishes.
    QTest::newRow("cartao meio centimo") << "mb" << "23,404" << "" << "" << troco0 << 1;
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
    clicar(QStringLiteral("btnMetodo_") + metodo);
    escrever(texto);
    QCOMPARE(campo()->text(), texto);
    QCOMPARE(troco(), trocoMostrado);
    clicar(QStringLiteral("btnConfirmar"));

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
    QCOMPARE(campo()->text(), QStringLiteral("13,40"));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(), QStringLiteral("Recebido (€)"));

    // The first tap replaces the suggestion, the next ones add.
    clicar(QStringLiteral("btnRapido_20"));
    QCOMPARE(campo()->text(), QStringLiteral("20,00"));
    clicar(QStringLiteral("btnRapido_10"));
    QCOMPARE(campo()->text(), QStringLiteral("30,00"));
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("16,60"));

    // The clear key empties the field; a tap then starts from its own value.
    clicar(QStringLiteral("btnLimpar"));
    QCOMPARE(campo()->text(), QString());
    clicar(QStringLiteral("btnRapido_5"));
    QCOMPARE(campo()->text(), QStringLiteral("5,00"));

    // Typed amounts are added to.
    escrever(QStringLiteral("2,5"));
    clicar(QStringLiteral("btnRapido_5"));
    QCOMPARE(campo()->text(), QStringLiteral("7,50"));

    // Keypad: on the page's own suggestion it starts at 0, afterwards on the amount shown.
    clicar(QStringLiteral("btnMetodo_cash"));
    QCOMPARE(campo()->text(), QStringLiteral("13,40"));
    modais.tecladoDigitar = QStringLiteral("15");
    QTest::mousePress(campo(), Qt::LeftButton);
    QCOMPARE(modais.inicioTeclado, QList<double>{0.0});
    QCOMPARE(modais.titulos.last(), QStringLiteral("Recebido (€)"));
    QCOMPARE(campo()->text(), QStringLiteral("15,00"));
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("1,60"));

    modais.tecladoDigitar.clear();
    QTest::mousePress(campo(), Qt::LeftButton);
    QCOMPARE(modais.inicioTeclado.last(), 15.0);
    clicar(QStringLiteral("btnRapido_5"));
    QCOMPARE(campo()->text(), QStringLiteral("20,00"));

    // A card amount above what is due shows no change.
    clicar(QStringLiteral("btnMetodo_mb"));
    escrever(QStringLiteral("50"));
    QCOMPARE(troco(), QStringLiteral("Troco: ") + euro("0,00"));
}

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
    QCOMPARE(campo()->text(), QStringLiteral("10,00"));

    // Removing the first part (with its own row button) makes its 10,00 due again.
    lista->itemWidget(lista->item(0))->findChild<QPushButton *>(QStringLiteral("btnRemoverParcela"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(lista->count(), 1);
    QCOMPARE(lista->itemWidget(lista->item(0))->findChild<QLabel *>(QStringLiteral("lblParcelaMetodo"))->text(),
             QStringLiteral("📱  MB Way"));
    QCOMPARE(campo()->text(), QStringLiteral("20,00"));
    // The method in use stays selected.
    QVERIFY(w<QPushButton *>(QStringLiteral("btnMetodo_mb"))->isChecked());

    // Removing the last one returns to the whole total, list hidden.
    lista->itemWidget(lista->item(0))->findChild<QPushButton *>(QStringLiteral("btnRemoverParcela"))->click();
    QCOMPARE(lista->count(), 0);
    QVERIFY(!lista->isVisibleTo(w<QWidget *>(QStringLiteral("painelPagamento"))));
    QCOMPARE(campo()->text(), QStringLiteral("23,40"));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);
}

// ---- Customer data ------------------------------------------------------------------

void TstPagamento::dadosCliente()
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

void TstPagamento::dadosClienteCancelado()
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

void TstPagamento::dadosClienteCanceladoParcelaUnica()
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

void TstPagamento::nifComDigitoDeControlo_data()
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
void TstPagamento::nifComDigitoDeControlo()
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
void TstPagamento::nifErradoNaoChegaAVenda()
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

void TstPagamento::gravacaoFalhada()
{
    BdTeste t;
    preparar(t);
    QVERIFY(t.sql(QStringLiteral("UPDATE caixa_sessao SET estado = 'fechada'")));
    novaPagina(t);
    QSignalSpy concluido(pagina, &PagamentoWidget::pagamentoConcluido);
    carregar23_40();

    escrever(QStringLiteral("10"));
    clicar(QStringLiteral("btnConfirmar"));
    clicar(QStringLiteral("btnConfirmar"));

    QCOMPARE(modais.tipos, (QStringList{QStringLiteral("DadosClienteDialog"), QStringLiteral("QMessageBox")}));
    QCOMPARE(modais.titulos, QStringList{QStringLiteral("Erro ao gravar")});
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
    QVERIFY(impressora.iniciar());
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino) VALUES (10, 'Imp', 'fisica', '%1')")
                      .arg(impressora.destino())));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES (1, 'Cozinha', 10, 1)")));
    QVERIFY(t.sql(QStringLiteral("UPDATE artigos SET seccao_id = 1 WHERE id = 1")));
    novaPagina(t);
    QSignalSpy concluido(pagina, &PagamentoWidget::pagamentoConcluido);

    ItemComanda comComentario = item(1, "Bitoque", 11.70, 0.5);
    comComentario.comentarios = QStringList{QStringLiteral("sem sal")};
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
    clicar(QStringLiteral("btnConfirmar"));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 1);

    pagina->carregarVenda(0, {item(2, "Cerveja", 1.50, 3)}, 4.50, QStringLiteral("Mesa 2"), QStringLiteral("Ana"), 1,
                          {}, 2);
    QVERIFY(w<QPushButton *>(QStringLiteral("btnMetodo_cash"))->isChecked());
    QVERIFY(!w<QPushButton *>(QStringLiteral("btnMetodo_mb"))->isChecked());
    QVERIFY(w<QWidget *>(QStringLiteral("painelRapidos"))->isVisibleTo(w<QWidget *>(QStringLiteral("painelPagamento"))));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(), QStringLiteral("Recebido (€)"));
    QCOMPARE(campo()->text(), QStringLiteral("4,50"));
    QCOMPARE(w<QListWidget *>(QStringLiteral("listaParcelas"))->count(), 0);
    // The suggestion is replaced by the first quick amount.
    clicar(QStringLiteral("btnRapido_5"));
    QCOMPARE(campo()->text(), QStringLiteral("5,00"));
}

void TstPagamento::resumoDoPedido()
{
    BdTeste t;
    preparar(t);
    novaPagina(t);
    // The total handed in is taken to the cent.
    pagina->carregarVenda(0, {item(1, "Bife <grande> & batata", 10.00, 1.5), item(2, "Cerveja", 1.50, 2)}, 17.999,
                          QStringLiteral("Balcão"), QStringLiteral("Ana"), 1, {}, 0);
    const QString html = w<QLabel *>(QStringLiteral("lblResumo"))->text();
    QVERIFY(html.startsWith(QStringLiteral("<table style='width:100%; border-collapse:collapse; font-size:17px;'>")));
    QVERIFY2(html.contains(QStringLiteral("1&times;&nbsp; Bife &lt;grande&gt; &amp; batata</td>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral(">€15,00</td>")));
    QVERIFY(html.contains(QStringLiteral("2&times;&nbsp; Cerveja</td>")));
    QVERIFY(html.contains(QStringLiteral(">3 artigo(s)</td>")));
    QVERIFY(html.contains(QStringLiteral(">TOTAL: €18,00</td></tr></table>")));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblTotal"))->text(), euro("18,00"));
    QCOMPARE(campo()->text(), QStringLiteral("18,00"));
}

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
    const QString resumoAntes = w<QLabel *>(QStringLiteral("lblResumo"))->text();
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("en")));
    clicar(QStringLiteral("btnMetodo_mb"));
    pagina->aplicarIdioma();
    const auto texto = [](const char *k) { return I18n::t(QString::fromLatin1(k)); };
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
    resumoIngles.replace(QStringLiteral(">2 artigo(s)<"), QStringLiteral(">2 item(s)<"));
    QVERIFY(resumoIngles != resumoAntes);
    QCOMPARE(w<QLabel *>(QStringLiteral("lblResumo"))->text(), resumoIngles);
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("pt")));

    // Metical: two rows of five, then the clear key alone; the caption without a space.
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("MZ")));
    AppFiscal::carregar(t.db());
    novaPagina(t);
    pagina->carregarVenda(0, {item(2, "Cerveja", 1.50, 3)}, 4.50, QStringLiteral("Mesa 2"), QStringLiteral("Ana"), 1,
                          {}, 2);
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnRapido_1"))->text(), QStringLiteral("1 MT"));
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnRapido_1000"))->text(), QStringLiteral("1000 MT"));
    const int y1 = w<QPushButton *>(QStringLiteral("btnRapido_1"))->y();
    const int y2 = w<QPushButton *>(QStringLiteral("btnRapido_50"))->y();
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnRapido_20"))->y(), y1);
    QCOMPARE(w<QPushButton *>(QStringLiteral("btnRapido_1000"))->y(), y2);
    QVERIFY(y2 > y1);
    QVERIFY(w<QPushButton *>(QStringLiteral("btnLimpar"))->y() > y2);
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(), QStringLiteral("Recebido (MT)"));
    pagina->aplicarIdioma();
    QCOMPARE(w<QLabel *>(QStringLiteral("lblRecebido"))->text(), QStringLiteral("Recebido (MT)"));
    QCOMPARE(w<QLabel *>(QStringLiteral("lblTotal"))->text(), QStringLiteral("MT 4,50"));
    QCoreApplication::processEvents();
    QVERIFY(pagina->grab().save(pastaArtefactos() + QStringLiteral("/pagamento_mz.png")));

    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));
    AppFiscal::carregar(t.db());
}

void TstPagamento::cancelarNaoGrava()
{
    BdTeste t;
    preparar(t);
    novaPagina(t);
    QSignalSpy cancelado(pagina, &PagamentoWidget::cancelar);
    const int conta = t.db()->abrirConta(5, 1, QString());
    carregar23_40(5, conta);
    escrever(QStringLiteral("10"));
    clicar(QStringLiteral("btnConfirmar"));
    clicar(QStringLiteral("btnCancelar"));
    QCOMPARE(cancelado.count(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas")).toInt(), 1);
}

QTEST_MAIN(TstPagamento)
#include "tst_pagamento.moc"
