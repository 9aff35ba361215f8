// One bill, one total: what the order page shows, what it hands to the payment page, what
// that page asks for, the stored document with its lines and payment, the receipt and the
// cash summary are one figure, every line valued to the cent as the document stores it.
// And a quantity with a fraction shows it, on the order page and in the payment summary.

#include "app/dinheiro.h"
#include "comandateste.h"
#include "printing/receiptdialog.h"
#include "sales/dadosclientedialog.h"
#include "sales/pagamentowidget.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// Articles of the bills below, beside the fixture's own (ids 1 to 7).
const char *const ARTIGOS_CONTAS =
    "INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia, unidades, iva_codigo) VALUES"
    " (11, 'BIT', 'Bitoque', 7.25, 23, 2, 'un', 'normal'),"
    " (12, 'FEB', 'Febras', 8.75, 23, 2, 'un', 'normal'),"
    " (13, 'PRE', 'Prego', 5.25, 23, 2, 'un', 'normal'),"
    " (14, 'ENT', 'Entrecosto', 6.75, 23, 2, 'un', 'normal'),"
    " (15, 'CRO', 'Croquete', 1.25, 23, 2, 'un', 'normal'),"
    " (16, 'QSE', 'Queijo da Serra', 12.90, 23, 2, 'kg', 'normal'),"
    " (17, 'PRS', 'Presunto', 18.90, 23, 2, 'kg', 'normal'),"
    " (18, 'SAL', 'Salada', 4.20, 23, 2, 'un', 'normal')";

// A bill written "article x quantity", lines separated by ";", a "/" and a comment after a
// line that carries one: "15x0.5;15x0.5/Sem sal". The lines as the open bill stores them.
QString jsonDaConta(const QString &conta, const QList<Artigo> &catalogo)
{
    QJsonArray linhas;
    for (const QString &linha : conta.split(QLatin1Char(';'))) {
        const QStringList partes = linha.split(QLatin1Char('/'));
        const QStringList idQtd = partes.first().split(QLatin1Char('x'));
        const int id = idQtd.at(0).toInt();
        Artigo a;
        for (const Artigo &c : catalogo)
            if (c.id == id)
                a = c;
        QJsonObject o{{QStringLiteral("artigo_id"), id},
                      {QStringLiteral("codigo"), a.codigo},
                      {QStringLiteral("designacao"), a.designacao},
                      {QStringLiteral("preco_unit"), a.preco},
                      {QStringLiteral("iva"), 23},
                      {QStringLiteral("quantidade"), idQtd.at(1).toDouble()}};
        if (partes.size() > 1)
            o.insert(QStringLiteral("comentarios"), QJsonArray{partes.at(1)});
        linhas.append(o);
    }
    return QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact));
}

// The receipt's article rows as "description unit-price total".
QStringList linhasDoRecibo(const QString &html)
{
    static const QRegularExpression linha(QStringLiteral(
        "<tr><td style=\"text-align:center\">[^<]*</td><td>([^<]*)</td><td style=\"text-align:right\">([^<]*)</td>"
        "<td style=\"text-align:center\">[^<]*</td><td style=\"text-align:right\">([^<]*)</td></tr>"));
    QStringList r;
    auto it = linha.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        r << m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3);
    }
    return r;
}

} // namespace

class TstUmaConta : public TesteComanda
{
    Q_OBJECT

    // The order page hands its bill to the payment page as the main window does.
    void ligarAoPagamento(PagamentoWidget &pagamento, int mesa)
    {
        connect(w.get(), &ComandaWidget::irPagar, &pagamento,
                [&pagamento, mesa](int contaId, const QList<ItemComanda> &itens, double valor,
                                   const QList<int> &consultas) {
                    pagamento.carregarVenda(contaId, itens, valor, QStringLiteral("Mesa"), QStringLiteral("Gerente"),
                                            GERENTE, consultas, mesa);
                });
    }

private Q_SLOTS:
    void initTestCase() { registarTiposMeta(); }
    void init() { abrirPagina(); }
    void cleanup() { fecharPagina(); }

    void contaPagaComoMostrada_data();
    void contaPagaComoMostrada();
    void quantidadeComFracao_data();
    void quantidadeComFracao();
};

void TstUmaConta::contaPagaComoMostrada_data()
{
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("recibo");

    // 7.25, 8.75, 5.25 and 6.75 halved: 3.625, 4.375, 2.625, 3.375, each a half cent that
    // rounds up: 3.63 + 4.38 + 2.63 + 3.38 = 14.02 (the unrounded sum is 14.00).
    QTest::newRow("quatro meias doses") << QStringLiteral("11x0.5;12x0.5;13x0.5;14x0.5") << QStringLiteral("14.02")
                                        << QStringList{QStringLiteral("Bitoque €7,25 €3,63"),
                                                       QStringLiteral("Febras €8,75 €4,38"),
                                                       QStringLiteral("Prego €5,25 €2,63"),
                                                       QStringLiteral("Entrecosto €6,75 €3,38")};
    // Two lines of 0.5 x 1.25 = 0.625 -> 0.63 each: 1.26, printed as one row of 1.26
    // (the unrounded sum is 1.25).
    QTest::newRow("duas meias do mesmo artigo")
        << QStringLiteral("15x0.5;15x0.5/Sem sal") << QStringLiteral("1.26")
        << QStringList{QStringLiteral("Croquete €1,25 €1,26")};
    // 12.90 x 0.375 kg = 4.8375 -> 4.84; 18.90 x 0.130 kg = 2.457 -> 2.46: 7.30 (unrounded
    // 7.2945 would be 7.29).
    QTest::newRow("pesados, acima") << QStringLiteral("16x0.375;17x0.130") << QStringLiteral("7.30")
                                    << QStringList{QStringLiteral("Queijo da Serra €12,90 €4,84"),
                                                   QStringLiteral("Presunto €18,90 €2,46")};
    // 12.90 x 1.235 kg = 15.9315 -> 15.93; 18.90 x 0.105 kg = 1.9845 -> 1.98: 17.91
    // (unrounded 17.916 would be 17.92).
    QTest::newRow("pesados, abaixo") << QStringLiteral("16x1.235;17x0.105") << QStringLiteral("17.91")
                                     << QStringList{QStringLiteral("Queijo da Serra €12,90 €15,93"),
                                                    QStringLiteral("Presunto €18,90 €1,98")};
    // Café 3 x 0.80, Água 1.00 and one more café with a comment: 2.40 + 1.00 + 0.80.
    QTest::newRow("artigos repetidos") << QStringLiteral("1x3;2x1;1x1/Sem sal") << QStringLiteral("4.20")
                                       << QStringList{QStringLiteral("Café €0,80 €3,20"),
                                                      QStringLiteral("Água €1,00 €1,00")};
    QTest::newRow("cêntimos inteiros") << QStringLiteral("3x2;18x1") << QStringLiteral("29.20")
                                       << QStringList{QStringLiteral("Bife €12,50 €25,00"),
                                                      QStringLiteral("Salada €4,20 €4,20")};
}

void TstUmaConta::contaPagaComoMostrada()
{
    QFETCH(QString, conta);
    QFETCH(QString, total);
    QFETCH(QStringList, recibo);
    const QString totalEcra = QString(total).replace(QLatin1Char('.'), QLatin1Char(','));

    QVERIFY(bd->sql(QString::fromLatin1(ARTIGOS_CONTAS)));
    const QString json = jsonDaConta(conta, bd->db()->artigos(true));
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1, ?, 0)"), {json}));

    PagamentoWidget pagamento(bd->db());
    ligarAoPagamento(pagamento, MESA);
    QSignalSpy pagar(w.get(), &ComandaWidget::irPagar);
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€") + total);

    // The customer data are left empty; the receipt is read as it was shown.
    QString html;
    QStringList vistos;
    definirRespostaModal([&](QDialog *d) {
        vistos << QString::fromLatin1(d->metaObject()->className());
        if (auto *r = qobject_cast<ReceiptDialog *>(d))
            html = r->gerarHtml();
        if (auto *caixa = qobject_cast<QMessageBox *>(d))
            vistos << caixa->text();
        return int(QDialog::Accepted);
    });
    botao("botaoPagar")->click();
    QCOMPARE(pagar.count(), 1);
    QCOMPARE(emCentimos(pagar.at(0).at(2).toDouble()), emCentimos(total.toDouble()));
    QCOMPARE(procurarWidget<QLabel *>(&pagamento, QStringLiteral("lblTotal"))->text(), QStringLiteral("€") + totalEcra);
    auto *campo = procurarWidget<QLineEdit *>(&pagamento, QStringLiteral("campoRecebido"));
    QCOMPARE(campo->text(), totalEcra);

    // Paying exactly what the page shows, in cash.
    procurarWidget<QPushButton *>(&pagamento, QStringLiteral("btnConfirmar"))->click();
    QCOMPARE(vistos, (QStringList{QStringLiteral("DadosClienteDialog"), QStringLiteral("ReceiptDialog")}));

    const QStringList doc = bd->linhasTexto(QStringLiteral("SELECT printf('%.2f', tot_valor), des_form_pag FROM docs"));
    QCOMPARE(doc, QStringList{QStringLiteral("%1|M:|CASH %1|R:%1|T:0.00").arg(total)});
    QCOMPARE(emCentimos(bd->valor(QStringLiteral("SELECT SUM(valor) FROM doc_linhas")).toDouble()),
             emCentimos(total.toDouble()));
    QCOMPARE(emCentimos(bd->valor(QStringLiteral("SELECT SUM(valor) FROM doc_pagamentos")).toDouble()),
             emCentimos(total.toDouble()));

    // The receipt's rows add up to its TOTAL.
    QCOMPARE(linhasDoRecibo(html), recibo);
    QVERIFY2(html.contains(QStringLiteral("TOTAL: €") + totalEcra), qPrintable(html));

    // The cash summary: the sale and the cash taken are the same amount.
    const int sessao = bd->db()->sessaoCaixaAberta(1);
    double esperado = 0;
    QString erro;
    QVERIFY(bd->db()->caixaFechar(GERENTE, 0, false, &esperado, nullptr, &erro));
    QCOMPARE(emCentimos(esperado), emCentimos(50 + total.toDouble()));
    const ResumoVendasPeriodo resumo = bd->db()->resumoFechoCaixa(sessao);
    QCOMPARE(resumo.nDocs, 1);
    QCOMPARE(emCentimos(resumo.totValor), emCentimos(total.toDouble()));
    QCOMPARE(resumo.porMetodo.size(), 1);
    QCOMPARE(emCentimos(resumo.porMetodo.first().total), emCentimos(total.toDouble()));
}

void TstUmaConta::quantidadeComFracao_data()
{
    QTest::addColumn<int>("artigo");
    QTest::addColumn<QString>("teclado");
    QTest::addColumn<QString>("naComanda");
    QTest::addColumn<QString>("noResumo");

    // Bife is counted in "un", Queijo weighed in kg (fiscal fixture).
    QTest::newRow("meia dose") << 3 << QStringLiteral("0,5") << QStringLiteral("0,5") << QStringLiteral("0,5");
    QTest::newRow("uma e meia") << 3 << QStringLiteral("1,5") << QStringLiteral("1,5") << QStringLiteral("1,5");
    QTest::newRow("um quarto") << 3 << QStringLiteral("0,25") << QStringLiteral("0,25") << QStringLiteral("0,25");
    QTest::newRow("inteira") << 3 << QStringLiteral("2") << QStringLiteral("2") << QStringLiteral("2");
    QTest::newRow("quilos") << 4 << QStringLiteral("0,375") << QStringLiteral("0,375") << QStringLiteral("0,375");
    QTest::newRow("quilo inteiro") << 4 << QStringLiteral("1") << QStringLiteral("1,000") << QStringLiteral("1");
}

void TstUmaConta::quantidadeComFracao()
{
    QFETCH(int, artigo);
    QFETCH(QString, teclado);
    QFETCH(QString, naComanda);
    QFETCH(QString, noResumo);

    Respostas r;
    w->carregarMesa(0, QStringLiteral("Balcão"), GERENTE, QString());
    w->adicionarArtigo(this->artigo(artigo));
    r.depois(teclar(teclado));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.size(), 1);
    QCOMPARE(labelDaRow(0, "quantidadeLinha")->text(), naComanda);

    PagamentoWidget pagamento(bd->db());
    ligarAoPagamento(pagamento, 0);
    botao("botaoPagar")->click();
    const QString resumo = procurarWidget<QLabel *>(&pagamento, QStringLiteral("lblResumo"))->text();
    QVERIFY2(resumo.contains(QStringLiteral(">") + noResumo + QStringLiteral("&times;")), qPrintable(resumo));
}

QTEST_MAIN(TstUmaConta)
#include "tst_umaconta.moc"
