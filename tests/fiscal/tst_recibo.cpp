// The customer receipt's page for each document kind and fiscal module (header, buyer,
// lines, amounts, date and time, the QR text) and the receipt data map. The QR image, the
// preview dialog and printing: tst_recibo_dialogo.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "printing/qrcodigo.h"
#include "printing/recibohtml.h"
#include "reciboteste.h"
#include "sales/fiscalmanager.h"
#include "support/bdteste.h"

#include <QTest>

namespace {

// Removes the line breaks that the page puts between its tags, so the expected strings can be
// written as one run of text. The parameter is a copy because remove changes the string it is
// called on.
QString semQuebras(QString s)
{
    return s.remove(QLatin1Char('\n'));
}

// Returns what follows "<body>", which is 6 characters long, without line breaks. If the tag is
// missing the result is empty, so the comparison fails instead of matching some other part of the
// page.
QString corpo(const QString &html)
{
    const int i = html.indexOf(QStringLiteral("<body>"));
    return i < 0 ? QString() : semQuebras(html.mid(i + 6));
}

} // namespace

// Lets DadosRecibo be a column of a data table; it has to stand before the slots that use the type
// with addColumn and QFETCH.
Q_DECLARE_METATYPE(DadosRecibo)

class TesteRecibo : public TesteReciboLoja
{
    Q_OBJECT

private Q_SLOTS:
    // The shop is opened once for the whole run and shared by the slots.
    void initTestCase() { abrirLoja(); }
    // Runs before every slot and every data row, so a row that switches the module or empties the
    // store fields leaves nothing behind for the next one.
    void init() { configurarLoja(lojaCompleta()); }
    // The language is set globally by mapaPorModuloEIdioma, so it is put back after each row, also
    // when that row failed.
    void cleanup() { reporIdioma(); }

    // ---- Page ---------------------------------------------------------------------

    void paginaCompletaDeUmaFaturaSimplificada()
    {
        const QString html = gerarHtmlRecibo(dadosBase());
        // The page starts with a line break before the doctype. Of the head only selected pieces
        // are checked, while the body below is compared as a whole.
        QVERIFY(html.startsWith(QStringLiteral("\n<!DOCTYPE html>")));
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(QStringLiteral("font-family: 'Courier New', Courier, monospace; font-size: 13px;")));
        QVERIFY(html.contains(QStringLiteral("hr.dash { border: none; border-top: 1px dashed #999; margin: 10px 0; }")));
        QVERIFY(html.contains(QStringLiteral("</style></head><body>")));

        // The full body in order: header, document, lines, amounts, VAT, certification, QR image
        // and closing texts. The VAT row follows from the total: 4.80 / 1.23 = 3.902, base 3.90,
        // VAT 0.90. Any added, missing or moved element makes this comparison fail, so a change of
        // layout has to be made here as well.
        const QString esperado = QStringLiteral(
            "<div class=\"center\"><div class=\"logo\">Café Central</div>"
            "<div class=\"small\" style=\"font-weight:bold;\">Central Lda</div>"
            "<div class=\"small\">NIF: 501234567</div>"
            "<div class=\"small\">Rua A 1 &middot; 1000-001 Lisboa &middot; Portugal</div>"
            "<div class=\"small\">Tel: 213000000</div>"
            "<div class=\"small\">a@b.pt &middot; www.b.pt</div>"
            "<hr class=\"dash\" style=\"margin:6px 0;\">"
            "<div class=\"small\">Mesa: Mesa 4 &middot; Ana</div>"
            "<div class=\"small\">07/03/2024, 14:05:09</div>"
            "<div class=\"small\">FS A/7</div></div>"
            "<hr class=\"dash\">"
            "<table width=\"100%\"><tr><th style=\"text-align:center\">Qtd</th><th style=\"text-align:left\">Descrição</th>"
            "<th style=\"text-align:right\">Preço Unit.</th><th style=\"text-align:center\">IVA</th>"
            "<th style=\"text-align:right\">Total</th></tr>"
            "<tr><td style=\"text-align:center\">3</td><td>Café</td><td style=\"text-align:right\">€1,60</td>"
            "<td style=\"text-align:center\">23%</td><td style=\"text-align:right\">€4,80</td></tr>"
            "</table><hr class=\"dash\">"
            "<div class=\"right total-row\">TOTAL: €4,80</div>"
            "<div class=\"right small\">Troco: €0,20</div>"
            "<div class=\"right small\" style=\"margin-top:2px;line-height:1.6;\">Numerário: €4,80</div>"
            "<hr class=\"dash\"><table width=\"100%\"><tr><td>IVA 23%</td><td class=\"center\">Base: €3,90</td>"
            "<td class=\"right\">IVA: €0,90</td></tr></table><hr class=\"dash\">"
            "<div class=\"center small\">Processado por programa certificado</div>"
            "<div class=\"center small\">Cert. AT nº 56</div>"
            "<div class=\"center\" style=\"margin: 10px 0;\"><span class=\"hash-box\">xY3z</span></div>"
            "<div class=\"center small\">ATCUD: ABCD1234-7</div>"
            "<div class=\"center\" style=\"margin-top: 12px;\"><img src=\"qr\" width=\"150\" height=\"150\"></div>"
            "<div class=\"center small\" style=\"margin-top: 10px; font-size: 13px;\">Obrigado!</div>"
            "<div class=\"center small\" style=\"font-style:italic; margin-top: 6px;\">Volte sempre</div>"
            "</body></html>");
        QCOMPARE(corpo(html), esperado);
    }

    // Each document kind and module: what must and must not stand on the page.
    void paginaPorTipoEModulo_data()
    {
        // Each row gives a module, the receipt data, fragments that must be on the page and
        // fragments that must not. Some fragments include closing tags, which also fixes what
        // comes directly after them.
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<DadosRecibo>("dados");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");

        {
            DadosRecibo d = dadosBase();
            d.doc.doc_type = QStringLiteral("FR");
            // Two payments share one block, separated by <br>, each with the readable name of its
            // method: mb becomes Multibanco and mbway becomes MB Way.
            d.doc.pagamentos = {{QStringLiteral("mb"), 3.00, 3.00}, {QStringLiteral("mbway"), 1.80, 1.80}};
            // A change of zero is still printed, as "Troco: €0,00".
            d.doc.troco = 0;
            // With every buyer field filled the block shows name, tax number and address in this
            // order, with postal code and town on one line, and is closed by its own rule.
            d.doc.adq_nif = QStringLiteral("123456789");
            d.doc.adq_nome = QStringLiteral("Rui Lopes");
            d.doc.adq_morada = QStringLiteral("Av. B 2");
            d.doc.adq_cp = QStringLiteral("4000-001");
            d.doc.adq_localidade = QStringLiteral("Porto");
            QTest::newRow("FR PT com cliente e duas formas")
                << "PT" << d
                << QStringList{"<div class=\"small\">FR A/7</div>",
                               "Troco: €0,00",
                               "Multibanco: €3,00<br>MB Way: €1,80",
                               "<div style=\"margin-top:6px;text-align:left;\">"
                               "<div class=\"small bold\">Nome: Rui Lopes</div>"
                               "<div class=\"small\">NIF: 123456789</div>"
                               "<div class=\"small\">Morada: Av. B 2</div>"
                               "<div class=\"small\">4000-001 Porto</div></div><hr class=\"dash\">"}
                << QStringList{"2ª VIA"};
        }
        {
            DadosRecibo d = dadosBase();
            d.doc.doc_type = QStringLiteral("CM");
            d.doc.numero = 3;
            // Without payments the whole payment block disappears; "line-height:1.6" occurs in its
            // style and serves as the sign of it among the absent fragments.
            d.doc.pagamentos.clear();
            d.doc.troco = 0;
            d.doc.nr_cert = 0;
            // In test mode the line about test keys takes the place of the certificate number.
            d.modoTeste = true;
            QTest::newRow("CM PT sem pagamentos, chaves de teste")
                << "PT" << d
                << QStringList{"<div class=\"small\">CM A/3</div>"
                               "<div class=\"small bold\">Este documento não serve de fatura</div></div>",
                               "Troco: €0,00", "Nº TESTE/AT (chaves de teste)"}
                << QStringList{"line-height:1.6", "Cert. AT", "Origem:"};
            // The same data under MZ: the notice that the document is no invoice belongs to PT.
            // The two closing tags in the fragment show that nothing follows the document number
            // in the header.
            QTest::newRow("CM fora de PT") << "MZ" << d << QStringList{"<div class=\"small\">CM A/3</div></div>"}
                                           << QStringList{"não serve de fatura"};
        }
        {
            DadosRecibo d = dadosBase();
            // The source documents are listed on one line, separated by commas, as the last entry
            // of the header.
            d.doc.refs_cm = QStringList{"CM A/3", "CM A/4"};
            QTest::newRow("FS que consolida duas consultas")
                << "PT" << d << QStringList{"<div class=\"small\">Origem: CM A/3, CM A/4</div></div>"}
                << QStringList{"não serve de fatura"};
        }
        {
            DadosRecibo d = dadosBase();
            // The banner of a second copy stands first in the body, ahead of the logo, and carries
            // the copy number.
            d.doc.segunda_via = true;
            d.doc.n_via = 2;
            QTest::newRow("2ª via numerada")
                << "PT" << d
                << QStringList{"<body><div class=\"center bold\" style=\"border:2px solid #111;padding:4px;"
                               "margin-bottom:8px;letter-spacing:2px;font-size:14px;\">2ª VIA (Nº 2)</div>"
                               "<div class=\"center\"><div class=\"logo\">"}
                << QStringList{};
        }
        {
            DadosRecibo d = dadosBase();
            d.doc.segunda_via = true;
            // A copy number of 0 counts as unknown: the banner stays but the number in brackets is
            // left out.
            d.doc.n_via = 0;
            QTest::newRow("2ª via sem número")
                << "PT" << d << QStringList{"2ª VIA</div>"} << QStringList{"(Nº"};
        }
        {
            DadosRecibo d = dadosBase();
            // MZ labels the tax number NUIT for both the store and the buyer, and prints amounts
            // with "MT ". The certification lines, the short hash, the ATCUD and the QR image are
            // missing there, but the closing thanks stay.
            d.doc.adq_nif = QStringLiteral("400123456");
            d.doc.total = 12.5;
            QTest::newRow("MZ")
                << "MZ" << d
                << QStringList{"NUIT: 501234567", "NUIT: 400123456", "TOTAL: MT 12,50",
                               "<div class=\"center small\" style=\"margin-top: 10px; font-size: 13px;\">Obrigado!</div>"}
                << QStringList{"NIF:", "<img", "Processado por", "hash-box\">", "ATCUD:"};
        }
        // "pt" in small letters is not the PT module: like IE and NL it gets euro amounts and the
        // NIF label but none of the certification lines.
        for (const char *modulo : {"IE", "NL", "pt"}) {
            QTest::newRow(modulo) << modulo << dadosBase()
                                  << QStringList{"TOTAL: €4,80", "NIF: 501234567", "Obrigado!"}
                                  << QStringList{"<img", "Processado por", "ATCUD:", "Cert. AT"};
        }
    }

    void paginaPorTipoEModulo()
    {
        QFETCH(QString, modulo);
        QFETCH(DadosRecibo, dados);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        // The module is part of the shop's configuration, so it is written before the page is
        // built. This replaces what init had set for the row.
        Loja loja = lojaCompleta();
        loja.modulo = modulo;
        configurarLoja(loja);

        const QString html = semQuebras(gerarHtmlRecibo(dados));
        // The page is added to the message of a failed check, because a missing fragment alone
        // does not show what was printed instead.
        for (const QString &p : presentes)
            QVERIFY2(html.contains(p), qPrintable(QStringLiteral("missing: ") + p + QStringLiteral("\nin: ") + html));
        for (const QString &a : ausentes)
            QVERIFY2(!html.contains(a), qPrintable(QStringLiteral("unexpected: ") + a));
    }

    void cabecalhoDaLojaIncompleta()
    {
        Loja loja;
        // A postal code made of a single blank counts as empty: the expected page goes straight
        // from the logo to the web address, with no address line between them.
        loja.campos = {{QStringLiteral("cp"), QStringLiteral(" ")}, {QStringLiteral("site"), QStringLiteral("www.x.pt")}};
        configurarLoja(loja);
        const QString html = semQuebras(gerarHtmlRecibo(dadosBase()));
        // The brand stands in for the name; empty lines leave no div behind.
        QVERIFY(html.contains(QStringLiteral("<div class=\"center\"><div class=\"logo\">Corvalinte</div>"
                                             "<div class=\"small\">www.x.pt</div><hr class=\"dash\"")));
        QVERIFY(!html.contains(QStringLiteral("Tel:")));
        // Without a slogan its element is left out too, which the check for the italic style
        // confirms.
        QVERIFY(!html.contains(QStringLiteral("Volte sempre")));
        QVERIFY(!html.contains(QStringLiteral("font-style:italic")));
    }

    // Customer data and every other inserted text are escaped; "%" is never a placeholder.
    void clienteEEscape_data()
    {
        QTest::addColumn<DadosRecibo>("dados");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");

        DadosRecibo d = dadosBase();
        // 999999990 stands for a final consumer without a tax number. With no other data about the
        // buyer, the whole block is left out.
        d.doc.adq_nif = QStringLiteral("999999990");
        QTest::newRow("consumidor final sem mais dados")
            << d << QStringList{} << QStringList{"margin-top:6px;text-align:left", "999999990"};

        // The number from the row above is still set. A name is enough to bring the block back,
        // but the final consumer number stays hidden.
        d.doc.adq_nome = QStringLiteral("Rui");
        QTest::newRow("consumidor final com nome")
            << d << QStringList{"<div style=\"margin-top:6px;text-align:left;\"><div class=\"small bold\">Nome: Rui</div></div>"}
            << QStringList{"999999990"};

        d = dadosBase();
        // The number is compared and printed as stored: the leading blank is kept, which gives two
        // spaces after "NIF:".
        d.doc.adq_nif = QStringLiteral(" 123456789");
        QTest::newRow("NIF com espaço à frente conta")
            << d << QStringList{"<div class=\"small\">NIF:  123456789</div>"} << QStringList{};

        d = dadosBase();
        // These invisible characters change the direction in which the text after them is shown,
        // so a name or number could read differently from what is stored. They are removed and the
        // visible characters stay in their order.
        d.doc.adq_nome = QStringLiteral("Ana \u202Eavlis");
        d.doc.adq_nif = QStringLiteral("\u202E987654321");
        d.doc.adq_morada = QStringLiteral("Rua \u2067A\u2069 \u200F1");
        QTest::newRow("controlos de direcao fora")
            << d
            << QStringList{"Nome: Ana avlis</div>", "NIF: 987654321</div>", "Morada: Rua A 1</div>"}
            << QStringList{"\u202E", "\u2067", "\u2069", "\u200F"};

        d = dadosBase();
        // Markup in the data must come out as text. The expected "&lt;" and "&amp;" also show that
        // it is escaped once and not twice.
        d.doc.adq_nome = QStringLiteral("<b>Rui</b> & Filhos");
        d.doc.adq_localidade = QStringLiteral("<i>Faro</i>");
        d.itens = {linha(5, QStringLiteral("<b>Bife</b>"), 10, 1)};
        // "%1" and "%2" look like the placeholders of QString::arg. If the page filled in its
        // texts one after the other, the operator's name could land inside the table's name; here
        // both must be printed unchanged.
        d.mesa = QStringLiteral("Mesa %1 <3");
        d.operador = QStringLiteral("%2");
        QTest::newRow("texto com marcação")
            << d
            << QStringList{"Nome: &lt;b&gt;Rui&lt;/b&gt; &amp; Filhos", "&lt;i&gt;Faro&lt;/i&gt;",
                           "<td>&lt;b&gt;Bife&lt;/b&gt;</td>", "Mesa: Mesa %1 &lt;3 &middot; %2"}
            << QStringList{"<b>", "<i>"};
    }

    void clienteEEscape()
    {
        QFETCH(DadosRecibo, dados);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        // The module is the one that init configured, since these rows change just the receipt
        // data.
        const QString html = semQuebras(gerarHtmlRecibo(dados));
        for (const QString &p : presentes)
            QVERIFY2(html.contains(p), qPrintable(QStringLiteral("missing: ") + p + QStringLiteral("\nin: ") + html));
        for (const QString &a : ausentes)
            QVERIFY2(!html.contains(a), qPrintable(QStringLiteral("unexpected: ") + a));
    }

    // One row of the lines table for the given lines.
    void linhasDaTabela_data()
    {
        QTest::addColumn<QList<ItemComanda>>("itens");
        QTest::addColumn<QStringList>("linhas");

        // Builds the expected table row. The call of arg with all five values replaces them in one
        // pass, so a "%" inside a value is not taken for a placeholder, and the "%" after %4 is
        // the percent sign of the rate.
        const auto tr = [](const char *q, const char *desc, const char *preco, const char *iva, const char *total) {
            return QStringLiteral("<tr><td style=\"text-align:center\">%1</td><td>%2</td>"
                                  "<td style=\"text-align:right\">%3</td><td style=\"text-align:center\">%4%</td>"
                                  "<td style=\"text-align:right\">%5</td></tr>")
                .arg(QString::fromUtf8(q), QString::fromUtf8(desc), QString::fromUtf8(preco),
                     QString::fromUtf8(iva), QString::fromUtf8(total));
        };
        // Fractions are printed with two decimals and a point, while money uses a comma: 0.50 x
        // 4.00 = 2.00.
        QTest::newRow("meia dose") << QList<ItemComanda>{linha(2, "Sopa", 4.00, 0.5)}
                                   << QStringList{tr("0.50", "Sopa", "€4,00", "23", "€2,00")};
        QTest::newRow("fração") << QList<ItemComanda>{linha(2, "Queijo", 8.00, 1.25)}
                                << QStringList{tr("1.25", "Queijo", "€8,00", "23", "€10,00")};
        // A whole quantity loses its decimals: 3.0 is printed as 3.
        QTest::newRow("inteiro") << QList<ItemComanda>{linha(2, "Água", 1.00, 3.0, 6)}
                                 << QStringList{tr("3", "Água", "€1,00", "6", "€3,00")};
        // With a quantity of 0 the unit price is printed as 0 as well, not as the 1.00 of the
        // line; total divided by quantity would have no result here.
        QTest::newRow("quantidade zero") << QList<ItemComanda>{linha(2, "Pão", 1.00, 0)}
                                         << QStringList{tr("0", "Pão", "€0,00", "23", "€0,00")};
        QTest::newRow("taxa 13.5") << QList<ItemComanda>{linha(2, "Vinho", 10.00, 1, 13.5)}
                                   << QStringList{tr("1", "Vinho", "€10,00", "13", "€10,00"),
                                                  "<tr><td>IVA 13%</td>"};
        // Lines of the same article are joined at the place of the first one: 1 + 2 = 3 coffees at
        // 0.80 give 2.40, printed ahead of article 3. The two rows are checked as one string, so
        // their order is checked too.
        QTest::newRow("ordem da primeira ocorrência")
            << QList<ItemComanda>{linha(7, "Bica", 0.80, 1), linha(3, "Tosta", 3.00, 1), linha(7, "Bica", 0.80, 2)}
            << QStringList{tr("3", "Bica", "€0,80", "23", "€2,40") + tr("1", "Tosta", "€3,00", "23", "€3,00")};
        // Joined rows total the unrounded products, rounded once: 4 x 3.625 = 14.50, not
        // 4 x 3.63; each row reads quantity x unit price = total.
        QTest::newRow("meias doses juntas")
            << QList<ItemComanda>{linha(11, "Bitoque", 7.25, 0.5), linha(11, "Bitoque", 7.25, 0.5),
                                  linha(11, "Bitoque", 7.25, 0.5), linha(11, "Bitoque", 7.25, 0.5)}
            << QStringList{tr("2", "Bitoque", "€7,25", "23", "€14,50")};
        // A third decimal is printed when the quantity needs it: 0.125 shown as 0.13 would not
        // match the total. 0.125 x 9.00 = 1.125, rounded up to 1.13.
        QTest::newRow("peso com milésimas") << QList<ItemComanda>{linha(4, "Queijo fresco", 9.00, 0.125)}
                                            << QStringList{tr("0.125", "Queijo fresco", "€9,00", "23", "€1,13")};
        // Adding 0.2, 0.7 and 0.1 as doubles ends just below 1, so the joined quantity has to be
        // rounded before it is judged whole and printed as 1.
        QTest::newRow("frações que juntas dão um inteiro")
            << QList<ItemComanda>{linha(5, "Vinho a copo", 2.00, 0.2), linha(5, "Vinho a copo", 2.00, 0.7),
                                  linha(5, "Vinho a copo", 2.00, 0.1)}
            << QStringList{tr("1", "Vinho a copo", "€2,00", "23", "€2,00")};
        // Article number 0 means that the line has no article, so an equal number and description
        // do not join the two lines; here they even have different prices.
        QTest::newRow("linhas sem artigo não se juntam")
            << QList<ItemComanda>{linha(0, "Diversos", 2.00, 1), linha(0, "Diversos", 3.00, 1)}
            << QStringList{tr("1", "Diversos", "€2,00", "23", "€2,00") + tr("1", "Diversos", "€3,00", "23", "€3,00")};
    }

    void linhasDaTabela()
    {
        QFETCH(QList<ItemComanda>, itens);
        QFETCH(QStringList, linhas);
        DadosRecibo d = dadosBase();
        d.itens = itens;
        // The VAT table is worked out from the same lines, because the page takes it from ivas and
        // not from itens. Otherwise it would still show the figures of the base receipt.
        d.ivas = FiscalManager::resumoIva(itens);
        const QString html = semQuebras(gerarHtmlRecibo(d));
        for (const QString &l : linhas)
            QVERIFY2(html.contains(l), qPrintable(QStringLiteral("missing: ") + l + QStringLiteral("\nin: ") + html));
    }

    void valoresEmDinheiro_data()
    {
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("euro") << "PT" << 12.5 << "€12,50";
        // The space between symbol and amount comes from the currency symbol itself, so the euro
        // sign stands directly against the number.
        QTest::newRow("metical") << "MZ" << 12.5 << "MT 12,50";
        // The minus sign stands between the symbol and the digits.
        QTest::newRow("negativo") << "IE" << -5.0 << "€-5,00";
        // 2.675 as a double is slightly less than the half cent, and must still round up to 2.68
        // as in the signed text.
        QTest::newRow("meio cêntimo") << "PT" << 2.675 << "€2,68";
        // Thousands are not separated.
        QTest::newRow("sem milhares") << "NL" << 1234.5 << "€1234,50";
        // -0.004 rounds to zero, and the sign must go with it so that "-0,00" is never printed.
        QTest::newRow("quase zero negativo") << "PT" << -0.004 << "€0,00";
    }

    void valoresEmDinheiro()
    {
        QFETCH(QString, modulo);
        QFETCH(double, valor);
        QFETCH(QString, texto);
        Loja loja = lojaCompleta();
        loja.modulo = modulo;
        configurarLoja(loja);
        QCOMPARE(formatarValorRecibo(valor), texto);
    }

    void divPequena()
    {
        // Empty text gives no element at all; this is how the header drops lines without content.
        QCOMPARE(htmlDivPequena(QString()), QString());
        QCOMPARE(semQuebras(htmlDivPequena(QStringLiteral("x"))), QStringLiteral("<div class=\"small\">x</div>"));
        // The second argument is placed in the tag after the class, as plain attribute text.
        QCOMPARE(semQuebras(htmlDivPequena(QStringLiteral("x"), QStringLiteral("id=\"a\""))),
                 QStringLiteral("<div class=\"small\" id=\"a\">x</div>"));
    }

    // ---- Date and time --------------------------------------------------------------

    void dataEHoraImpressas_data()
    {
        QTest::addColumn<bool>("segundaVia");
        QTest::addColumn<QString>("dDoc");
        QTest::addColumn<QString>("hDoc");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("hora");
        // "agora" is 2025-12-31 23:59:58 below.
        QTest::newRow("2ª via com data e hora") << true << "2024-03-07" << "14:05:09" << "07/03/2024" << "14:05:09";
        // Without a stored date the stored time is ignored too, so a time from the document is not
        // printed beside today's date.
        QTest::newRow("2ª via sem data") << true << "" << "14:05:09" << "31/12/2025" << "23:59:58";
        // The other way round the date is kept and just the time comes from the clock.
        QTest::newRow("2ª via sem hora") << true << "2024-03-07" << "" << "07/03/2024" << "23:59:58";
        // A first print follows the same rule as a copy: stored values win over the clock.
        QTest::newRow("emissão imprime a data assinada") << false << "2024-03-07" << "14:05:09" << "07/03/2024" << "14:05:09";
        QTest::newRow("registo sem data") << false << "" << "" << "31/12/2025" << "23:59:58";
        // A date that is present but not in year-month-day form is printed as empty text. It does
        // not switch to the clock, and the stored time is still used.
        QTest::newRow("data ilegível") << true << "07-03-2024" << "14:05:09" << "" << "14:05:09";
    }

    void dataEHoraImpressas()
    {
        QFETCH(bool, segundaVia);
        QFETCH(QString, dDoc);
        QFETCH(QString, hDoc);
        QFETCH(QString, data);
        QFETCH(QString, hora);
        DocumentoEmitido doc;
        doc.segunda_via = segundaVia;
        doc.d_doc = dDoc;
        doc.h_doc = hDoc;
        // The current moment is passed in, so the expected fallback values are fixed and do not
        // depend on when the test runs.
        const DataHoraRecibo r = dataHoraRecibo(doc, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)));
        QCOMPARE(r.data, data);
        QCOMPARE(r.hora, hora);
        // Turns the printed form, day first, into the eight digits used by the date field of the
        // QR text.
        QCOMPARE(dataQrRecibo(QStringLiteral("07/03/2024")), QStringLiteral("20240307"));
    }

    // ---- Data map -------------------------------------------------------------------

    void mapaDoRecibo()
    {
        // Article 1 comes twice at different prices: 2 x 1.50 + 1 x 1.80 = 4.80 over 3 units, so
        // the joined row shows 1.60. The cake has neither quantity nor rate, to check the values
        // assumed for them, and brings the sum to 6.80.
        const QVariantList itens{
            QVariantMap{{"artigo_id", 1}, {"designacao", "Café"}, {"preco_unit", 1.50}, {"quantidade", 2}},
            QVariantMap{{"artigo_id", 1}, {"designacao", "Café duplo"}, {"preco_unit", 1.80}, {"quantidade", 1}},
            QVariantMap{{"artigo_id", 2}, {"designacao", "Bolo"}, {"preco_unit", 2.0}},
        };
        // "voucher" is not a method with a known name, so its label must be the code itself.
        const QVariantList pagamentos{QVariantMap{{"metodo", "cash"}, {"valor", 6.80}},
                                      QVariantMap{{"metodo", "voucher"}, {"valor", 0.5}}};
        QVariantMap venda = documentoParaMapa(faturaSimplificada());
        // The sample document is adjusted here to this sale. The same tax number and total are set
        // again further down, where the expected QR text is built.
        venda.insert(QStringLiteral("adq_nif"), QStringLiteral("999999990"));
        venda.insert(QStringLiteral("refs_cm"), QStringList{QStringLiteral("CM A/3")});
        venda.insert(QStringLiteral("total"), 6.80);

        QVariantMap m;
        // Calls the function by name through the meta-object, as QML does, so the test also fails
        // if it can no longer be invoked or its parameter types change.
        QVERIFY(QMetaObject::invokeMethod(bd.db(), "prepararReciboQml", Q_RETURN_ARG(QVariantMap, m),
                                          Q_ARG(QString, "Mesa 4"), Q_ARG(QString, "Ana"), Q_ARG(QVariantList, itens),
                                          Q_ARG(QVariantList, pagamentos), Q_ARG(QVariantMap, venda)));
        // Fixes the number of keys; a receipt without any data must have the same 33, so a new key
        // has to be counted in both tests.
        QCOMPARE(m.size(), 33);
        QCOMPARE(m.value("numDoc").toString(), QStringLiteral("FS A/7"));
        QCOMPARE(m.value("segundaVia").toBool(), false);
        QCOMPARE(m.value("refsCm").toStringList(), QStringList{QStringLiteral("CM A/3")});
        QCOMPARE(m.value("lojaNome").toString(), QStringLiteral("Café Central"));
        QCOMPARE(m.value("lojaNifLabel").toString(), QStringLiteral("NIF"));
        // The map uses the plain "·" character where the page writes the entity &middot;.
        QCOMPARE(m.value("lojaEndereco").toString(), QStringLiteral("Rua A 1 · 1000-001 Lisboa · Portugal"));
        QCOMPARE(m.value("lojaContactos").toString(), QStringLiteral("Tel: 213000000"));
        QCOMPARE(m.value("lojaWeb").toString(), QStringLiteral("a@b.pt · www.b.pt"));
        // The final consumer number does not make a known buyer, and it is not passed on either.
        QCOMPARE(m.value("temCliente").toBool(), false);
        QCOMPARE(m.value("clienteNif").toString(), QString());
        QCOMPARE(m.value("mesaNome").toString(), QStringLiteral("Mesa 4"));
        QCOMPARE(m.value("dataDoc").toString(), QStringLiteral("07/03/2024"));
        QCOMPARE(m.value("horaDoc").toString(), QStringLiteral("14:05:09"));
        QCOMPARE(m.value("modulo").toString(), QStringLiteral("PT"));
        QCOMPARE(m.value("modoTeste").toBool(), false);
        QCOMPARE(m.value("numAt").toString(), QStringLiteral("Cert. AT nº 56"));
        QCOMPARE(m.value("keyChrs").toString(), QStringLiteral("xY3z"));

        const QVariantList artigos = m.value("itens").toList();
        QCOMPARE(artigos.size(), 2);
        const QVariantMap cafe = artigos.at(0).toMap();
        // The joined row keeps the description of its first line, not "Café duplo".
        QCOMPARE(cafe.value("designacao").toString(), QStringLiteral("Café"));
        QCOMPARE(cafe.value("quantidade").toDouble(), 3.0);
        // The price is an average, 4.80 / 3, so it is compared with a small tolerance.
        QVERIFY(qAbs(cafe.value("precoUnit").toDouble() - 1.60) < 1e-9);
        QVERIFY(qAbs(cafe.value("total").toDouble() - 4.80) < 1e-9);
        const QVariantMap bolo = artigos.at(1).toMap();
        QCOMPARE(bolo.value("quantidade").toDouble(), 1.0); // missing quantity counts 1
        QCOMPARE(bolo.value("iva").toDouble(), 23.0);       // missing rate counts 23

        const QVariantList parcelas = m.value("pagamentos").toList();
        QCOMPARE(parcelas.size(), 2);
        QCOMPARE(parcelas.at(0).toMap().value("label").toString(), QStringLiteral("Numerário"));
        QCOMPARE(parcelas.at(1).toMap().value("label").toString(), QStringLiteral("voucher"));
        // The cake falls back to 23 as well, so all lines share a single VAT bucket.
        QCOMPARE(m.value("ivaBreakdown").toList().size(), 1);
        QCOMPARE(m.value("ivaBreakdown").toList().at(0).toMap().value("taxa").toDouble(), 23.0);

        // The data URL is a PNG of the document's QR text.
        const QString url = m.value("qrImagem").toString();
        QVERIFY(url.startsWith(QStringLiteral("data:image/png;base64,")));
        // The prefix "data:image/png;base64," is 22 characters long; the rest is the encoded
        // image.
        const QImage qr = QImage::fromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG");
        // An image that cannot be read would be 0 by 0 and pass here; the decoding below is what
        // proves the content.
        QCOMPARE(qr.width(), qr.height());
        // Everything before this point has already been checked when the skip is reached; just the
        // reading of the image depends on the tool.
        if (!temPrograma("zbarimg"))
            QSKIP("zbarimg (Debian package zbar-tools) is not installed: the QR image is not decoded");
        const QString ficheiro = pasta.filePath(QStringLiteral("mapa_qr.png"));
        QVERIFY(qr.save(ficheiro));
        // Builds the expected QR text separately from the map, with the same tax number and total
        // as the sale. Both values are part of that text, so they have to match the ones inserted
        // above.
        DocumentoEmitido doc = faturaSimplificada();
        doc.adq_nif = QStringLiteral("999999990");
        doc.total = 6.80;
        QList<ItemComanda> linhas;
        for (const QVariant &v : itens)
            linhas << itemDeMapa(v.toMap());
        QString falha;
        QCOMPARE(lerQr(ficheiro, &falha),
                 FiscalManager::conteudoQrCode(doc, FiscalManager::resumoIva(linhas), QStringLiteral("20240307")));
    }

    void mapaPorModuloEIdioma_data()
    {
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("rotuloNif");
        QTest::addColumn<bool>("temQr");
        QTest::addColumn<QString>("rotuloMb");
        // Module and language are varied separately: the tax number label and the QR image depend
        // on the module, the name of the payment method on the language.
        QTest::newRow("PT em inglês") << "PT" << "en" << "NIF" << true << "Card";
        QTest::newRow("IE") << "IE" << "pt" << "NIF" << false << "Multibanco";
        QTest::newRow("MZ") << "MZ" << "nl" << "NUIT" << false << "Bankkaart";
    }

    void mapaPorModuloEIdioma()
    {
        QFETCH(QString, modulo);
        QFETCH(QString, idioma);
        QFETCH(QString, rotuloNif);
        QFETCH(bool, temQr);
        QFETCH(QString, rotuloMb);
        Loja loja = lojaCompleta();
        loja.modulo = modulo;
        configurarLoja(loja);
        // The language is set after the shop is configured and before the map is built, because
        // the labels are already translated in the map.
        QVERIFY(I18n::definirIdiomaGlobal(bd.db(), idioma));

        // Certificate number 0 is what marks test mode here. There is no date, no total and no
        // buyer's name, so the map has to cope with missing entries; "123" is enough for a buyer,
        // since its validity is not checked.
        QVariantMap venda{{"doc_type", "FR"}, {"doc_serie", "B"}, {"numero", 2}, {"nr_cert", 0},
                          {"adq_nif", "123"}, {"segunda_via", true}, {"n_via", 1}};
        const QVariantMap m = bd.db()->prepararReciboQml(
            "Balcão", QString(), {QVariantMap{{"artigo_id", 3}, {"preco_unit", 2.5}}},
            {QVariantMap{{"metodo", "mb"}, {"valor", 2.5}}}, venda);
        QCOMPARE(m.value("lojaNifLabel").toString(), rotuloNif);
        // Only the PT row expects an image; for the other modules the entry is there but empty.
        QCOMPARE(m.value("qrImagem").toString().isEmpty(), !temQr);
        QCOMPARE(m.value("pagamentos").toList().at(0).toMap().value("label").toString(), rotuloMb);
        // This text is the same in all three languages, unlike the payment label above.
        QCOMPARE(m.value("numAt").toString(), QStringLiteral("Nº TESTE/AT (chaves de teste)"));
        QCOMPARE(m.value("modoTeste").toBool(), true);
        QCOMPARE(m.value("temCliente").toBool(), true);
        QCOMPARE(m.value("clienteNif").toString(), QStringLiteral("123"));
        QCOMPARE(m.value("segundaVia").toBool(), true);
        QCOMPARE(m.value("nVia").toInt(), 1);
        // No stored date: the clock's.
        QCOMPARE(m.value("dataDoc").toString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }

    void mapaSemDados()
    {
        // A default Loja sets no store fields and no module, so the name falls back to the brand
        // of PT.
        Loja vazia;
        configurarLoja(vazia);
        const QVariantMap m = bd.db()->prepararReciboQml(QString(), QString(), {}, {}, {});
        // No key is left out when there is nothing to put in it; the entries are there with empty
        // text, empty lists or false.
        QCOMPARE(m.size(), 33);
        QCOMPARE(m.value("lojaNome").toString(), QStringLiteral("Corvalinte"));
        QCOMPARE(m.value("lojaEndereco").toString(), QString());
        QCOMPARE(m.value("lojaContactos").toString(), QString());
        // The number is put together as type, blank, series, slash and number, so with nothing
        // given the blank, the slash and 0 remain.
        QCOMPARE(m.value("numDoc").toString(), QStringLiteral(" /0"));
        QVERIFY(m.value("pagamentos").toList().isEmpty());
        QVERIFY(m.value("itens").toList().isEmpty());
        // An empty tax number and no name mean no buyer, just like the final consumer number.
        QCOMPARE(m.value("temCliente").toBool(), false);
    }
};

// Unlike the two other tests this one starts a full application and not just a core one, because
// it works with images and the receipt's printing code.
QTEST_MAIN(TesteRecibo)
#include "tst_recibo.moc"
