// The rules of a sale without a database: refusals and their order, the type by the
// amount limit, totals and VAT slots, the payment plan and the buyer's texts.
#include "app/i18n.h"
#include "sales/regrasvenda.h"
#include "support/textoteste.h"

#include <QTest>

#include <limits>

using Linhas = QList<QVariantList>;   // {preco_unit, quantidade, iva}
using Parcelas = QList<QVariantList>; // {metodo, valor, recebido}

// These tests feed hand-built sales to RegrasVenda::decidirVenda and compare the returned decision
// with figures worked out in advance, without opening a database. Qt Test pairs each slot with the
// slot of the same name ending in _data and runs it once per row, so the columns added there and
// the QFETCH names must match in name and type. Input amounts are doubles in currency units, while
// a decision holds whole cents; preencherDocumento turns the cents back into units, and two tests
// follow the data that far. The slots share only constants, so they can run in any order.
class TstRegrasVenda : public QObject
{
    Q_OBJECT

private slots:
    void recusas_data();
    void recusas();
    void tipoPeloLimite_data();
    void tipoPeloLimite();
    void planoDePagamento_data();
    void planoDePagamento();
    void totaisEFaixas_data();
    void totaisEFaixas();
    void comprador_data();
    void comprador();
    void codigoDoMetodo();
};

namespace {

// A NaN makes both x < 0 and x > limit false, so a plain range check lets it through; rows with it
// need an explicit test for finite numbers to be refused.
const double NAN_ = std::numeric_limits<double>::quiet_NaN();
const double INF_ = std::numeric_limits<double>::infinity();

QList<ItemComanda> linhas(const Linhas &l)
{
    QList<ItemComanda> itens;
    for (const QVariantList &v : l) {
        ItemComanda item;
        // The size is read before the append, so the codes run A1, A2 and so on, and lines of one
        // bill have different codes even at the same price and rate.
        item.codigo = QStringLiteral("A%1").arg(itens.size() + 1);
        item.designacao = QStringLiteral("Artigo");
        item.preco_unit = v.value(0).toDouble();
        item.quantidade = v.value(1).toDouble();
        item.iva = v.value(2).toDouble();
        itens.append(item);
    }
    return itens;
}

// The braces fill the part by position: method, amount, tendered. The method text goes through
// unchanged, so rows can send spellings such as "Cash" that the rules drop.
QList<ParcelaPagamento> parcelas(const Parcelas &l)
{
    QList<ParcelaPagamento> lista;
    for (const QVariantList &v : l)
        lista.append({v.value(0).toString(), v.value(1).toDouble(), v.value(2).toDouble()});
    return lista;
}

// The defaults describe a sale that can be accepted: open till, limit of 100. A row then has to
// state only what it varies. The buyer is left unset, and comprador() fills it in afterwards.
RegrasVenda::EntradaVenda entrada(const Linhas &l, const Parcelas &p, bool caixaAberta = true, double limite = 100)
{
    RegrasVenda::EntradaVenda e;
    e.itens = linhas(l);
    e.pagamentos = parcelas(p);
    e.caixaAberta = caixaAberta;
    e.limiteMaximo = limite;
    return e;
}

// The amounts are passed as text, not numbers, so the rows also pin how the message writes them:
// two decimals with a point, "2.00" and not "2".
QString somaErrada(const char *pago, const char *total)
{
    return I18n::t(QStringLiteral("erro.soma_pagamentos"),
                   {{QStringLiteral("pago"), QString::fromLatin1(pago)},
                    {QStringLiteral("total"), QString::fromLatin1(total)}});
}

// Chosen to split exactly: 1230 cents at 23 % is 1230 / 1.23 = 1000 net and 230 VAT, with no
// rounding to blur a result.
const Linhas UMA_LINHA{{12.30, 1, 23}};
const Parcelas PAGA{{QStringLiteral("mb"), 12.30, 12.30}};

} // namespace

// Each row expects one text even when several checks would fail, so reordering the checks in the
// rules shows up here. The order pinned is: no lines, no parts, unreadable or out-of-range
// numbers, closed till, no part accepted, wrong sum.
void TstRegrasVenda::recusas_data()
{
    QTest::addColumn<Linhas>("itens");
    QTest::addColumn<Parcelas>("pagamentos");
    QTest::addColumn<bool>("caixaAberta");
    QTest::addColumn<QString>("erro");
    // The refusal needs nothing but the lines and the parts: it comes before the till's.
    QTest::addColumn<bool>("antesDaCaixa");

    const QString vazia = tx("erro.conta_vazia");
    const QString falta = tx("erro.forma_pagamento_falta");
    const QString invalido = tx("pagamento.valor_insuficiente_titulo");
    const QString fechada = tx("erro.caixa_fechada_venda");
    // Five parts that are each dropped for a reason of their own: wrong letter case, unknown
    // method, zero, negative, and 0.004, which is above zero but rounds to 0 cents.
    const Parcelas caidas{{QStringLiteral("Cash"), 12.30, 0}, {QStringLiteral("dinheiro"), 12.30, 0},
                          {QStringLiteral("mb"), 0, 0}, {QStringLiteral("mb"), -1, 0},
                          {QStringLiteral("cash"), 0.004, 0}};

    // Several faults at once: the first in the order of the checks wins.
    QTest::newRow("tudo em falta") << Linhas() << Parcelas() << false << vazia << true;
    QTest::newRow("sem parcelas antes da linha ilegivel")
        << Linhas{{NAN_, 1, 23}} << Parcelas() << false << falta << true;
    QTest::newRow("linha ilegivel antes da parcela ilegivel")
        << Linhas{{12.30, INF_, 23}} << Parcelas{{QStringLiteral("mb"), NAN_, 0}} << false << invalido << true;
    // The rate must be at least 0 and below 100: -0.01 and 100 are refused, while a rate of 0 is
    // accepted in the row with five rates.
    QTest::newRow("taxa -0.01") << Linhas{{12.30, 1, -0.01}} << PAGA << true << invalido << true;
    QTest::newRow("taxa 100") << Linhas{{12.30, 1, 100}} << PAGA << true << invalido << true;
    // 1e300 is finite, so a test for NaN and infinity passes it, yet its cents do not fit a 64-bit
    // integer, which ends near 9.2e18. It has to be refused before the conversion.
    QTest::newRow("valor absurdo") << Linhas{{1e300, 1, 23}} << PAGA << true << invalido << true;
    // The amount is fine and just the tendered cash is infinite; that too is refused from the
    // input alone, ahead of the closed till.
    QTest::newRow("recebido infinito com a caixa fechada")
        << UMA_LINHA << Parcelas{{QStringLiteral("cash"), 12.30, INF_}} << false << invalido << true;
    // The list is not empty and its numbers are readable, so the input check passes it. Parts are
    // dropped after the till is checked, which is why the till's text wins.
    QTest::newRow("caixa fechada antes das parcelas caidas") << UMA_LINHA << caidas << false << fechada << false;
    QTest::newRow("caixa fechada antes da soma errada")
        << UMA_LINHA << Parcelas{{QStringLiteral("mb"), 1, 0}} << false << fechada << false;
    // The same parts with the till open. Once all are dropped the answer is the missing payment
    // text, as for an empty list, and not a wrong sum of 0.00.
    QTest::newRow("nenhuma parcela aceite") << UMA_LINHA << caidas << true << falta << false;
    // Two cents is the smallest difference refused: 1230 - 1228 = 2. A difference of one cent is
    // accepted and settled, as the payment plan rows show.
    QTest::newRow("soma dois centimos abaixo")
        << UMA_LINHA << Parcelas{{QStringLiteral("mb"), 12.28, 0}} << true << somaErrada("12.28", "12.30") << false;
    // The sum counts the amounts, not the cash tendered: 1000 + 232 = 1232, and the 5 handed over
    // plays no part in it.
    QTest::newRow("soma dois centimos acima")
        << UMA_LINHA << Parcelas{{QStringLiteral("mb"), 10, 0}, {QStringLiteral("cash"), 2.32, 5}} << true
        << somaErrada("12.32", "12.30") << false;
    // The parts add up only once rounded; the total is the lines' rounded values.
    QTest::newRow("soma arredondada de linhas com tres casas")
        << Linhas{{0.333, 3, 23}, {0.333, 3, 23}} << Parcelas{{QStringLiteral("mb"), 1.98, 0}} << true
        << somaErrada("1.98", "2.00") << false;
}

void TstRegrasVenda::recusas()
{
    QFETCH(Linhas, itens);
    QFETCH(Parcelas, pagamentos);
    QFETCH(bool, caixaAberta);
    QFETCH(QString, erro);
    QFETCH(bool, antesDaCaixa);

    const RegrasVenda::DecisaoVenda d = RegrasVenda::decidirVenda(entrada(itens, pagamentos, caixaAberta));
    QVERIFY(!d.aceite());
    QCOMPARE(d.erro, erro);
    // recusaDaEntrada sees neither the till nor the limit. For refusals that depend on the till or
    // on the parts adding up it must return an empty text, otherwise a caller asking it early
    // would get an answer that belongs to a later check.
    QCOMPARE(RegrasVenda::recusaDaEntrada(linhas(itens), parcelas(pagamentos)), antesDaCaixa ? erro : QString());
}

// A total equal to the limit still gives FS; one cent more gives FR. A limit of zero or below
// falls back to 100. In the last row 50.005 becomes 5001 cents, equal to a total of 50.01, hence
// FS; comparing the raw doubles would give FR.
void TstRegrasVenda::tipoPeloLimite_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("limite");
    QTest::addColumn<QString>("tipo");

    QTest::newRow("igual ao limite") << 100.00 << 100.0 << "FS";
    QTest::newRow("um centimo acima") << 100.01 << 100.0 << "FR";
    QTest::newRow("limite proprio igual") << 50.00 << 50.0 << "FS";
    QTest::newRow("limite proprio acima") << 50.01 << 50.0 << "FR";
    QTest::newRow("limite zero vale 100") << 100.00 << 0.0 << "FS";
    QTest::newRow("limite zero, acima de 100") << 100.01 << 0.0 << "FR";
    QTest::newRow("limite negativo vale 100") << 99.99 << -5.0 << "FS";
    // The limit is compared in cents, rounded like any amount.
    QTest::newRow("limite com meio centimo") << 50.01 << 50.005 << "FS";
}

void TstRegrasVenda::tipoPeloLimite()
{
    QFETCH(double, total);
    QFETCH(double, limite);
    QFETCH(QString, tipo);

    // One card part of exactly the total keeps the sum check out of the way, so the limit alone
    // decides the outcome.
    const RegrasVenda::DecisaoVenda d = RegrasVenda::decidirVenda(
        entrada(Linhas{{total, 1, 23}}, Parcelas{{QStringLiteral("mb"), total, 0}}, true, limite));
    QVERIFY2(d.aceite(), qPrintable(d.erro));
    QCOMPARE(d.docType, tipo);
    // The numeric type must agree with the letters: 2 for FR, 1 for FS.
    QCOMPARE(d.tipoDoc, tipo == QLatin1String("FR") ? 2 : 1);
}

void TstRegrasVenda::planoDePagamento_data()
{
    QTest::addColumn<Parcelas>("pagamentos");
    QTest::addColumn<QStringList>("aceites"); // "metodo valor recebido", in cents
    // 1 is mb, 2 is cash, 4 is outros, and 5 stands for more than one accepted part, whatever
    // their methods.
    QTest::addColumn<int>("forma");
    // After "M:|" come the accepted parts joined by "+", then R with the sum tendered and T with
    // the change, all with two decimals.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("recebido");
    QTest::addColumn<qint64>("troco");

    const QString mb = QStringLiteral("mb");
    const QString cash = QStringLiteral("cash");

    QTest::newRow("numerario com troco") << Parcelas{{cash, 12.30, 20}} << QStringList{"cash 1230 2000"} << 2
                                         << "M:|CASH 12.30|R:20.00|T:7.70" << qint64(2000) << qint64(770);
    // A card part counts as tendered in full, so R is 1000 + 500 = 1500 and the change is 1500 -
    // 1230 = 270.
    QTest::newRow("duas parcelas") << Parcelas{{mb, 10, 0}, {cash, 2.30, 5}}
                                   << QStringList{"mb 1000 1000", "cash 230 500"} << 5
                                   << "M:|MB 10.00+CASH 2.30|R:15.00|T:2.70" << qint64(1500) << qint64(270);
    QTest::newRow("mbway e outros") << Parcelas{{QStringLiteral("mbway"), 6.15, 0}, {QStringLiteral("outros"), 6.15, 0}}
                                    << QStringList{"mbway 615 615", "outros 615 615"} << 5
                                    << "M:|MBWAY 6.15+OUTROS 6.15|R:12.30|T:0.00" << qint64(1230) << qint64(0);
    // For a card the tendered figure is ignored: 50 was sent, but 1230 is kept, so a card payment
    // yields no change.
    QTest::newRow("cartao entrega o valor") << Parcelas{{mb, 12.30, 50}} << QStringList{"mb 1230 1230"} << 1
                                            << "M:|MB 12.30|R:12.30|T:0.00" << qint64(1230) << qint64(0);
    // Cash tendered below the part's amount is raised to it, 1000 to 1230, which keeps the change
    // from going negative.
    QTest::newRow("numerario abaixo do valor sobe") << Parcelas{{cash, 12.30, 10}} << QStringList{"cash 1230 1230"}
                                                    << 2 << "M:|CASH 12.30|R:12.30|T:0.00" << qint64(1230) << qint64(0);
    QTest::newRow("recebido negativo vale o valor") << Parcelas{{cash, 12.30, -5}} << QStringList{"cash 1230 1230"}
                                                    << 2 << "M:|CASH 12.30|R:12.30|T:0.00" << qint64(1230) << qint64(0);
    // Four of the six parts go and 615 + 615 = 1230 is left. The sum and the form code are both
    // taken after the dropping; counting the 5 and the 1 would refuse the sale.
    QTest::newRow("parcelas caidas, ordem mantida")
        << Parcelas{{QStringLiteral("Cash"), 5, 0}, {mb, 6.15, 0}, {QStringLiteral("dinheiro"), 1, 0}, {cash, 6.15, 10},
                    {mb, -1, 0}, {cash, 0.004, 0}}
        << QStringList{"mb 615 615", "cash 615 1000"} << 5 << "M:|MB 6.15+CASH 6.15|R:16.15|T:3.85" << qint64(1615)
        << qint64(385);
    // One part names the document's total. Parts a cent off it are accepted, and the last
    // part that stays above 0 takes the cent, so the parts settle the total; cash keeps
    // what was tendered.
    QTest::newRow("um centimo a mais") << Parcelas{{QStringLiteral("outros"), 12.31, 0}}
                                       << QStringList{"outros 1230 1230"} << 4 << "M:|OUTROS 12.30|R:12.30|T:0.00"
                                       << qint64(1230) << qint64(0);
    QTest::newRow("um centimo a menos") << Parcelas{{mb, 12.29, 0}} << QStringList{"mb 1230 1230"} << 1
                                        << "M:|MB 12.30|R:12.30|T:0.00" << qint64(1230) << qint64(0);
    // 1000 + 231 is a cent over, so the cash part falls to 230. The tendered 500 stays, and the
    // change becomes 270 instead of 269.
    QTest::newRow("um centimo a mais em numerario e troco")
        << Parcelas{{mb, 10, 0}, {cash, 2.31, 5}} << QStringList{"mb 1000 1000", "cash 230 500"} << 5
        << "M:|MB 10.00+CASH 2.30|R:15.00|T:2.70" << qint64(1500) << qint64(270);
    // The cash part rises from 229 to 230 and the tendered amount must rise with it; left at 229,
    // the change would be -1.
    QTest::newRow("um centimo a menos em numerario")
        << Parcelas{{mb, 10, 0}, {cash, 2.29, 2.29}} << QStringList{"mb 1000 1000", "cash 230 230"} << 5
        << "M:|MB 10.00+CASH 2.30|R:12.30|T:0.00" << qint64(1230) << qint64(0);
    // Taking the cent from the last part would leave it at 0, so the part before it gives way:
    // 1230 becomes 1229, and 1229 + 1 settles 1230.
    QTest::newRow("parte de um centimo nao fica a zero")
        << Parcelas{{mb, 12.30, 0}, {QStringLiteral("outros"), 0.01, 0}} << QStringList{"mb 1229 1229", "outros 1 1"}
        << 5 << "M:|MB 12.29+OUTROS 0.01|R:12.30|T:0.00" << qint64(1230) << qint64(0);
    QTest::newRow("meio centimo arredonda para cima") << Parcelas{{cash, 12.295, 0}} << QStringList{"cash 1230 1230"}
                                                      << 2 << "M:|CASH 12.30|R:12.30|T:0.00" << qint64(1230)
                                                      << qint64(0);
}

void TstRegrasVenda::planoDePagamento()
{
    QFETCH(Parcelas, pagamentos);
    QFETCH(QStringList, aceites);
    QFETCH(int, forma);
    QFETCH(QString, texto);
    QFETCH(qint64, recebido);
    QFETCH(qint64, troco);

    const RegrasVenda::DecisaoVenda d = RegrasVenda::decidirVenda(entrada(UMA_LINHA, pagamentos));
    QVERIFY2(d.aceite(), qPrintable(d.erro));
    // The accepted parts are flattened to text so that one comparison covers number, order and
    // contents.
    QStringList obtidas;
    for (const RegrasVenda::ParcelaAceite &p : d.parcelas)
        obtidas << QStringLiteral("%1 %2 %3").arg(p.metodo).arg(p.valor).arg(p.recebido);
    QCOMPARE(obtidas, aceites);
    QCOMPARE(d.numFormPag, forma);
    QCOMPARE(d.desFormPag, texto);
    QCOMPARE(d.recebido, recebido);
    QCOMPARE(d.troco, troco);

    // The result carries the same parts, the total and the change in currency units.
    DocumentoEmitido doc;
    RegrasVenda::preencherDocumento(d, &doc);
    QCOMPARE(doc.total, 12.30);
    QCOMPARE(doc.troco, double(troco) / 100.0);
    // QCOMPARE leaves the test function on failure, so this size check keeps the indexing of
    // d.parcelas below within range.
    QCOMPARE(doc.pagamentos.size(), d.parcelas.size());
    for (int i = 0; i < doc.pagamentos.size(); ++i) {
        QCOMPARE(doc.pagamentos.at(i).metodo, d.parcelas.at(i).metodo);
        QCOMPARE(doc.pagamentos.at(i).valor, double(d.parcelas.at(i).valor) / 100.0);
        QCOMPARE(doc.pagamentos.at(i).recebido, double(d.parcelas.at(i).recebido) / 100.0);
    }
}

// Slots are filled in ascending rate order, whatever the order of the lines. An unused slot keeps
// the default rate of its position, 23, 13, 6 or 0, with zero amounts; that is why 6 appears twice
// in the first row.
void TstRegrasVenda::totaisEFaixas_data()
{
    QTest::addColumn<Linhas>("itens");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("liquido");
    QTest::addColumn<qint64>("iva");
    QTest::addColumn<QList<QVariantList>>("faixas"); // {taxa, base, iva}, cents

    // Each rate is split on its own: 1000 / 1.23 gives 813 and 187, 120 / 1.06 gives 113 and 7.
    // The totals add these up: 813 + 113 = 926 and 187 + 7 = 194.
    QTest::newRow("23 e 6") << Linhas{{5.00, 2, 23}, {1.20, 1, 6}} << qint64(1120) << qint64(926) << qint64(194)
                            << QList<QVariantList>{{6.0, 113, 7}, {23.0, 813, 187}, {6.0, 0, 0}, {0.0, 0, 0}};
    QTest::newRow("so 23") << UMA_LINHA << qint64(1230) << qint64(1000) << qint64(230)
                           << QList<QVariantList>{{23.0, 1000, 230}, {13.0, 0, 0}, {6.0, 0, 0}, {0.0, 0, 0}};
    // The fifth rate has no slot but counts in the totals.
    QTest::newRow("cinco taxas") << Linhas{{10, 1, 30}, {10, 1, 6}, {10, 1, 23}, {10, 1, 0}, {10, 1, 13}}
                                 << qint64(5000) << qint64(4410) << qint64(590)
                                 << QList<QVariantList>{{0.0, 1000, 0}, {6.0, 943, 57}, {13.0, 885, 115},
                                                        {23.0, 813, 187}};
    // Lines of one rate are added before the split: 1000 - 500 = 500, and 500 / 1.23 = 406.5
    // rounds to 407. Splitting each line first would give 813 - 407 = 406.
    QTest::newRow("linha negativa") << Linhas{{5.00, 2, 23}, {5.00, -1, 23}} << qint64(500) << qint64(407)
                                    << qint64(93)
                                    << QList<QVariantList>{{23.0, 407, 93}, {13.0, 0, 0}, {6.0, 0, 0}, {0.0, 0, 0}};
}

void TstRegrasVenda::totaisEFaixas()
{
    QFETCH(Linhas, itens);
    QFETCH(qint64, total);
    QFETCH(qint64, liquido);
    QFETCH(qint64, iva);
    QFETCH(QList<QVariantList>, faixas);

    const RegrasVenda::DecisaoVenda d = RegrasVenda::decidirVenda(
        entrada(itens, Parcelas{{QStringLiteral("mb"), double(total) / 100.0, 0}}));
    QVERIFY2(d.aceite(), qPrintable(d.erro));
    QCOMPARE(d.totais.total, total);
    QCOMPARE(d.totais.liquido, liquido);
    QCOMPARE(d.totais.iva, iva);
    // Four slots are expected however many rates the bill has, and the loop below indexes on that.
    QCOMPARE(d.faixas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(d.faixas.at(i).taxa, faixas.at(i).at(0).toDouble());
        QCOMPARE(d.faixas.at(i).base, faixas.at(i).at(1).toLongLong());
        QCOMPARE(d.faixas.at(i).iva, faixas.at(i).at(2).toLongLong());
    }
    // A consultation of the same lines has the same totals.
    const RegrasVenda::TotaisDocumento consulta = RegrasVenda::totaisDocumento(linhas(itens));
    QCOMPARE(consulta.total, total);
    QCOMPARE(consulta.liquido, liquido);
    QCOMPARE(consulta.iva, iva);
}

// Each row follows the five buyer fields through two stages: the texts to be stored, then those of
// the issued document, which differ in trimming and in the default name.
void TstRegrasVenda::comprador_data()
{
    QTest::addColumn<QStringList>("entrada");   // nome, contribuinte, morada, codigo postal, localidade
    QTest::addColumn<QStringList>("documento"); // as stored: nome_cf, contribuinte, morada, cp, localidade
    QTest::addColumn<QStringList>("resultado"); // adq_nome, adq_nif, adq_morada, adq_cp, adq_localidade

    const QString cf = QStringLiteral("Consumidor Final");
    const QString nif = QStringLiteral("999999990");
    const QString x120(120, QLatin1Char('x'));
    const QString a119(119, QLatin1Char('a'));
    const QString riso = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units

    // The default name is stored, but the issued document leaves the name empty while still
    // carrying the default tax number.
    QTest::newRow("sem dados") << QStringList{"", "", "", "", ""} << QStringList{cf, nif, "", "", ""}
                               << QStringList{"", nif, "", "", ""};
    // Blank name and number count as missing. The address has no default, so its single space is
    // stored as typed and trimmed away in the issued document.
    QTest::newRow("so espacos") << QStringList{"  ", " ", " ", "", ""} << QStringList{cf, nif, " ", "", ""}
                                << QStringList{"", nif, "", "", ""};
    // Stored texts keep their outer spaces. The issued document trims name, address and town, but
    // the tax number keeps its trailing space.
    QTest::newRow("como foram escritos")
        << QStringList{" Ana ", "123456789 ", " Rua 1", "1000-001", "Lisboa "}
        << QStringList{" Ana ", "123456789 ", " Rua 1", "1000-001", "Lisboa "}
        << QStringList{"Ana", "123456789 ", "Rua 1", "1000-001", "Lisboa"};
    // The limits are 120, 20, 150, 20 and 80 characters, in field order, and longer texts are cut
    // instead of refused. The trailing "yz" shows that the start of the name is what stays.
    QTest::newRow("cortados as colunas")
        << QStringList{x120 + "yz", QString(25, QLatin1Char('9')), QString(160, QLatin1Char('m')),
                       QString(30, QLatin1Char('c')), QString(90, QLatin1Char('l'))}
        << QStringList{x120, QString(20, QLatin1Char('9')), QString(150, QLatin1Char('m')),
                       QString(20, QLatin1Char('c')), QString(80, QLatin1Char('l'))}
        << QStringList{x120, QString(20, QLatin1Char('9')), QString(150, QLatin1Char('m')),
                       QString(20, QLatin1Char('c')), QString(80, QLatin1Char('l'))};
    // A character of two units on the column's edge goes whole.
    QTest::newRow("caracter de duas unidades na fronteira")
        << QStringList{a119 + riso, "", "", "", ""} << QStringList{a119, nif, "", "", ""}
        << QStringList{a119, nif, "", "", ""};
}

void TstRegrasVenda::comprador()
{
    QFETCH(QStringList, entrada);
    QFETCH(QStringList, documento);
    QFETCH(QStringList, resultado);

    // The leading :: is needed because QFETCH has just declared a local list called entrada, which
    // hides the helper function.
    RegrasVenda::EntradaVenda e = ::entrada(UMA_LINHA, PAGA);
    e.comprador = {entrada.at(0), entrada.at(1), entrada.at(2), entrada.at(3), entrada.at(4)};
    const RegrasVenda::DecisaoVenda d = RegrasVenda::decidirVenda(e);
    QVERIFY2(d.aceite(), qPrintable(d.erro));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QStringList{d.nomeDocumento, d.nifDocumento, d.comprador.morada, d.comprador.codPostal,
                          d.comprador.localidade}),
             documento);

    DocumentoEmitido doc;
    RegrasVenda::preencherDocumento(d, &doc);
    QCOMPARE((QStringList{doc.adq_nome, doc.adq_nif, doc.adq_morada, doc.adq_cp, doc.adq_localidade}), resultado);
}

// Numbers 1 to 4 map to a method code. 0 is below the range, and 5, used on a sale for several
// parts, names no single method; both give an empty text.
void TstRegrasVenda::codigoDoMetodo()
{
    const QStringList esperados{"", "mb", "cash", "mbway", "outros", ""};
    for (int numero = 0; numero < esperados.size(); ++numero)
        QCOMPARE(RegrasVenda::codigoMetodoPagamento(numero), esperados.at(numero));
}

// Runs under a QCoreApplication, so tests added here must not create widgets.
QTEST_GUILESS_MAIN(TstRegrasVenda)
#include "tst_regrasvenda.moc"
