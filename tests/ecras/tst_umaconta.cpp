// One bill, one total: what the order page shows, what it hands to the payment page, what
// that page asks for, the stored document and its payments, the receipt, its second copy
// and the cash summary are one figure, price x quantity added up and rounded to cents
// once, so half portions cost what the menu says. Each stored line keeps its own product
// rounded. And a quantity with a fraction shows it, on the order page and in the payment
// summary.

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
    " (18, 'SAL', 'Salada', 4.20, 23, 2, 'un', 'normal'),"
    " (19, 'QFR', 'Queijo fresco', 9.00, 23, 2, 'kg', 'normal'),"
    " (20, 'FIA', 'Fiambre', 7.00, 23, 2, 'kg', 'normal'),"
    " (21, 'CAL', 'Caldo verde', 3.05, 23, 2, 'un', 'normal'),"
    " (22, 'SUM', 'Sumo natural', 1.85, 23, 1, 'un', 'normal')";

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

// The receipt's article rows as "quantity description unit-price total".
QStringList linhasDoRecibo(const QString &html)
{
    static const QRegularExpression linha(QStringLiteral(
        "<tr><td style=\"text-align:center\">([^<]*)</td><td>([^<]*)</td><td style=\"text-align:right\">([^<]*)</td>"
        "<td style=\"text-align:center\">[^<]*</td><td style=\"text-align:right\">([^<]*)</td></tr>"));
    QStringList r;
    auto it = linha.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        r << QStringList{m.captured(1), m.captured(2), m.captured(3), m.captured(4)}.join(QLatin1Char(' '));
    }
    return r;
}

QString ecra(QString valor)
{
    return valor.replace(QLatin1Char('.'), QLatin1Char(','));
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
    QTest::addColumn<QStringList>("linhas");    // doc_linhas.valor, each its own product rounded
    QTest::addColumn<QStringList>("naComanda"); // the order list's amounts (stored lines count as sent)
    QTest::addColumn<QString>("artigos");       // the payment summary's count
    QTest::addColumn<QStringList>("recibo");    // the receipt's rows, the same on the second copy
    QTest::addColumn<QStringList>("pagar");     // "method amount" steps; none: cash, as shown
    QTest::addColumn<QStringList>("parcelas");  // doc_pagamentos
    QTest::addColumn<QString>("texto");         // des_form_pag
    QTest::addColumn<QString>("numerario");     // the cash the drawer takes

    // Paid in cash, exactly the amount the page shows.
    const auto conta = [](const char *nome, const char *c, const QString &total, const QStringList &linhas,
                          const QStringList &naComanda, const char *artigos, const QStringList &recibo) {
        QTest::newRow(nome) << QString::fromUtf8(c) << total << linhas << naComanda << QString::fromUtf8(artigos)
                            << recibo << QStringList() << QStringList{QStringLiteral("CASH ") + total}
                            << QStringLiteral("M:|CASH %1|R:%1|T:0.00").arg(total) << total;
    };

    // Two half portions of a 7.25 dish: 3.625 + 3.625 = 7.25 (each line alone is 3.63). The
    // receipt and the order list join them: 1 x 7.25 = 7.25.
    conta("duas meias doses", "11x0.5;11x0.5/Sem sal", QStringLiteral("7.25"), {"3.63", "3.63"}, {"7.25 €"}, "1",
          {"1 Bitoque €7,25 €7,25"});
    // 3.625 + 4.375 + 2.625 + 3.375 = 14.00; each row rounds its own half cent up, as its
    // stored line does (3.63 + 4.38 + 2.63 + 3.38 = 14.02).
    conta("quatro meias doses", "11x0.5;12x0.5;13x0.5;14x0.5", QStringLiteral("14.00"),
          {"3.63", "4.38", "2.63", "3.38"}, {"3.63 €", "4.38 €", "2.63 €", "3.38 €"}, "2",
          {"0.50 Bitoque €7,25 €3,63", "0.50 Febras €8,75 €4,38", "0.50 Prego €5,25 €2,63",
           "0.50 Entrecosto €6,75 €3,38"});
    // 2 x 0.5 x 1.25 = 1.25, one row of 1 x 1.25 (each line alone is 0.63).
    conta("duas meias do mesmo artigo", "15x0.5;15x0.5/Sem sal", QStringLiteral("1.25"), {"0.63", "0.63"},
          {"1.25 €"}, "1", {"1 Croquete €1,25 €1,25"});
    // 0.125 kg x 9.00 = 1.125 and 0.125 kg x 7.00 = 0.875: 2.00 (the lines 1.13 + 0.88).
    conta("dois pesados de um oitavo", "19x0.125;20x0.125", QStringLiteral("2.00"), {"1.13", "0.88"},
          {"1.13 €", "0.88 €"}, "0,25", {"0.125 Queijo fresco €9,00 €1,13", "0.125 Fiambre €7,00 €0,88"});
    // 4 x 0.5 x 7.25 = 14.50, 2 x 0.5 x 1.25 = 1.25 and 1.5 x 3.05 = 4.575: 20.325, 20.33
    // (the seven lines rounded add up to 20.36); 4,5 units on seven lines.
    conta("sete linhas", "11x0.5;11x0.5;11x0.5;11x0.5;15x0.5;15x0.5;21x1.5", QStringLiteral("20.33"),
          {"3.63", "3.63", "3.63", "3.63", "0.63", "0.63", "4.58"}, {"14.50 €", "1.25 €", "4.58 €"}, "4,5",
          {"2 Bitoque €7,25 €14,50", "1 Croquete €1,25 €1,25", "1.50 Caldo verde €3,05 €4,58"});
    // 12.90 x 0.375 kg = 4.8375 and 18.90 x 0.130 kg = 2.457: 7.2945, 7.29 (the lines
    // 4.84 + 2.46 = 7.30).
    conta("pesados, abaixo", "16x0.375;17x0.130", QStringLiteral("7.29"), {"4.84", "2.46"}, {"4.84 €", "2.46 €"},
          "0,505", {"0.375 Queijo da Serra €12,90 €4,84", "0.13 Presunto €18,90 €2,46"});
    // 12.90 x 1.235 kg = 15.9315 and 18.90 x 0.105 kg = 1.9845: 17.916, 17.92 (the lines
    // 15.93 + 1.98 = 17.91).
    conta("pesados, acima", "16x1.235;17x0.105", QStringLiteral("17.92"), {"15.93", "1.98"}, {"15.93 €", "1.98 €"},
          "1,34", {"1.235 Queijo da Serra €12,90 €15,93", "0.105 Presunto €18,90 €1,98"});
    // Café 3 x 0.80, Água 1.00 and one more café with a comment: 2.40 + 1.00 + 0.80.
    conta("artigos repetidos", "1x3;2x1;1x1/Sem sal", QStringLiteral("4.20"), {"2.40", "1.00", "0.80"},
          {"3.20 €", "1.00 €"}, "5", {"4 Café €0,80 €3,20", "1 Água €1,00 €1,00"});
    conta("cêntimos inteiros", "3x2;18x1", QStringLiteral("29.20"), {"25.00", "4.20"}, {"25.00 €", "4.20 €"}, "3",
          {"2 Bife €12,50 €25,00", "1 Salada €4,20 €4,20"});

    // Half portions paid in two parts: 3.625 + 0.925 = 4.55 (the lines 3.63 + 0.93 = 4.56).
    // 2.00 by card leaves 2.55, which 5.00 in cash pays with 2.45 change; the parts settle
    // the 4.55 stored.
    QTest::newRow("meias doses em duas partes")
        << QStringLiteral("11x0.5;22x0.5") << QStringLiteral("4.55") << QStringList{"3.63", "0.93"}
        << QStringList{"3.63 €", "0.93 €"} << QStringLiteral("1")
        << QStringList{"0.50 Bitoque €7,25 €3,63", "0.50 Sumo natural €1,85 €0,93"}
        << QStringList{"mb 2,00", "cash 5,00"} << QStringList{"MB 2.00", "CASH 2.55"}
        << QStringLiteral("M:|MB 2.00+CASH 2.55|R:7.00|T:2.45") << QStringLiteral("2.55");
}

void TstUmaConta::contaPagaComoMostrada()
{
    QFETCH(QString, conta);
    QFETCH(QString, total);
    QFETCH(QStringList, linhas);
    QFETCH(QStringList, naComanda);
    QFETCH(QString, artigos);
    QFETCH(QStringList, recibo);
    QFETCH(QStringList, pagar);
    QFETCH(QStringList, parcelas);
    QFETCH(QString, texto);
    QFETCH(QString, numerario);
    const qint64 centimos = emCentimos(total.toDouble());

    QVERIFY(bd->sql(QString::fromLatin1(ARTIGOS_CONTAS)));
    const QString json = jsonDaConta(conta, bd->db()->artigos(true));
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1, ?, 0)"), {json}));

    // The order page: its total, each row's amount, and the bill it stores.
    PagamentoWidget pagamento(bd->db());
    ligarAoPagamento(pagamento, MESA);
    QSignalSpy irPagar(w.get(), &ComandaWidget::irPagar);
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€") + total);
    QStringList valores;
    for (int row = 0; row < lista()->count(); ++row)
        valores << labelDaRow(row, "valorLinha")->text();
    QCOMPARE(valores, naComanda);
    QCOMPARE(emCentimos(bd->valor(QStringLiteral("SELECT total FROM contas_abertas")).toDouble()), centimos);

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
    QCOMPARE(irPagar.count(), 1);
    QCOMPARE(emCentimos(irPagar.at(0).at(2).toDouble()), centimos);

    // The payment page asks for that amount and counts what the bill holds.
    QCOMPARE(procurarWidget<QLabel *>(&pagamento, QStringLiteral("lblTotal"))->text(),
             QStringLiteral("€") + ecra(total));
    auto *campo = procurarWidget<QLineEdit *>(&pagamento, QStringLiteral("campoRecebido"));
    QCOMPARE(campo->text(), ecra(total));
    const QString resumo = procurarWidget<QLabel *>(&pagamento, QStringLiteral("lblResumoTotal"))->text();
    QVERIFY2(resumo.contains(QStringLiteral(">%1 artigo(s)<").arg(artigos)), qPrintable(resumo));
    QVERIFY2(resumo.contains(QStringLiteral("TOTAL: €") + ecra(total)), qPrintable(resumo));

    // Paying exactly what the page shows, in cash, or part by part: each part after the
    // first starts from the amount the page fills in.
    auto *confirmar = procurarWidget<QPushButton *>(&pagamento, QStringLiteral("btnConfirmar"));
    for (const QString &passo : std::as_const(pagar)) {
        const QStringList metodoValor = passo.split(QLatin1Char(' '));
        procurarWidget<QPushButton *>(&pagamento, QStringLiteral("btnMetodo_") + metodoValor.at(0))->click();
        campo->setText(metodoValor.at(1));
        confirmar->click();
    }
    if (pagar.isEmpty())
        confirmar->click();
    QCOMPARE(vistos, (QStringList{QStringLiteral("DadosClienteDialog"), QStringLiteral("ReceiptDialog")}));

    // The document, its lines and its payments.
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT printf('%.2f', tot_valor), des_form_pag FROM docs")),
             QStringList{total + QLatin1Char('|') + texto});
    QCOMPARE(emCentimos(bd->valor(QStringLiteral("SELECT tot_liquido + tot_iva FROM docs")).toDouble()), centimos);
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT printf('%.2f', valor) FROM doc_linhas ORDER BY linha_f")), linhas);
    QCOMPARE(bd->linhasTexto(
                 QStringLiteral("SELECT metodo_label || ' ' || printf('%.2f', valor) FROM doc_pagamentos ORDER BY id")),
             parcelas);

    // The receipt and its second copy print the same rows, joined the same way, and the
    // same TOTAL.
    QCOMPARE(linhasDoRecibo(html), recibo);
    QVERIFY2(html.contains(QStringLiteral("TOTAL: €") + ecra(total)), qPrintable(html));
    QList<ItemComanda> itensCopia;
    QString mesaCopia, erro;
    const DocumentoEmitido copia = bd->db()->prepararReimpressao(
        bd->valor(QStringLiteral("SELECT id FROM docs")).toInt(), itensCopia, mesaCopia, erro);
    QVERIFY2(copia.ok, qPrintable(erro));
    const QString htmlCopia = ReceiptDialog(mesaCopia, QString(), itensCopia, copia).gerarHtml();
    QCOMPARE(linhasDoRecibo(htmlCopia), recibo);
    QVERIFY2(htmlCopia.contains(QStringLiteral("TOTAL: €") + ecra(total)), qPrintable(htmlCopia));

    // The cash summary: the sale is the total, and the drawer holds its cash part.
    const int sessao = bd->db()->sessaoCaixaAberta(1);
    double esperado = 0;
    QVERIFY(bd->db()->caixaFechar(GERENTE, 0, false, &esperado, nullptr, &erro));
    QCOMPARE(emCentimos(esperado), emCentimos(50 + numerario.toDouble()));
    const ResumoVendasPeriodo r = bd->db()->resumoFechoCaixa(sessao);
    QCOMPARE(r.nDocs, 1);
    QCOMPARE(emCentimos(r.totValor), centimos);
    qint64 porMetodo = 0;
    for (const auto &m : r.porMetodo)
        porMetodo += emCentimos(m.total);
    QCOMPARE(porMetodo, centimos);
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
