// The three cash receipts: their pages (what prints, in which order, the money and
// quantity texts, escaping) and the preview dialog with its printing.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "cash/caixarecibodialog.h"
#include "cash/recibocaixa.h"
#include "support/bdteste.h"
#include "support/impressaopdf.h"
#include "support/roteiromodal.h"
#include "support/textoimpresso.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

// True when every fragment occurs in `html`, each after the previous one.
bool emOrdem(const QString &html, const QStringList &fragmentos)
{
    // Searching resumes behind the previous match, so the list has to follow page order and two
    // fragments can't share characters: "ab" then "b" fails on "ab" but passes on "abb". Taking
    // the earliest match leaves the most room for the rest. An empty list passes.
    qsizetype pos = 0;
    for (const QString &f : fragmentos) {
        const qsizetype i = html.indexOf(f, pos);
        if (i < 0) {
            // QVERIFY reports just that the result was false, so the fragment that stopped the
            // search is logged here.
            qWarning("em falta (ou fora de ordem): %s", qPrintable(f));
            return false;
        }
        pos = i + f.size();
    }
    return true;
}

// Closes the opening, movement and closing pages alike, and the tests expect it as the last
// printed line.
const QString RODAPE = QStringLiteral("Documento interno — sem valor fiscal");

// A closing worked out by hand: three documents sold, two cancelled, one order
// cancellation, a count 5.00 short.
FechoCaixaRecibo fechoDeExemplo()
{
    // The amounts agree where the page shows the same money twice: the methods give 42.40 + 15.00
    // = 57.40, and the articles give 4.40 + 0.75 + 52.25 = 57.40. Tests that alter the record work
    // on their own copy, since it is returned by value.
    FechoCaixaRecibo f;
    f.sessaoId = 7;
    f.abertaPor = QStringLiteral("Ana");
    f.dataAbertura = QStringLiteral("2025-03-14 09:00:00");
    f.fechadaPor = QStringLiteral("Rui");
    f.dataFecho = QStringLiteral("2025-03-14 18:30:05");
    ResumoVendasPeriodo &r = f.resumo;
    r.nDocs = 3;
    r.totLiquido = 51.0;
    r.totIva = 6.4;
    r.totValor = 57.4;
    r.porMetodo = {{QStringLiteral("CASH"), 2, 42.4}, {QStringLiteral("MB"), 1, 15.0}};
    // The 13.5 rate tells cutting from rounding: the page has to show 13%, where rounding would
    // give 14%.
    r.resumoIva = {{0, 2.0, 0}, {13.5, 20.0, 2.7}, {23, 15.0, 3.45}};
    // The quantities cover both text forms: a whole 4 prints as "4", while 0.5 prints as "0.50"
    // and 1.25 as "1.25", with a point although money uses a comma. AGUA has no description, so
    // its code is printed in that place.
    r.vendasArtigos = {{QStringLiteral("CAF"), QStringLiteral("Café"), 4, 4.4},
                       {QStringLiteral("AGUA"), QString(), 0.5, 0.75},
                       {QStringLiteral("VINHO"), QStringLiteral("Vinho"), 1.25, 52.25}};
    // No operator is set here, so the page shows a dash in that column. The two lines add up to
    // the document's value, 5.00 + 4.50 = 9.50.
    DocumentoAnulado comLinhas;
    comLinhas.doc_type = QStringLiteral("FS");
    comLinhas.doc_serie = QStringLiteral("250101A");
    comLinhas.numero = 12;
    // The seconds have to be dropped without rounding: 14:03:59 prints as 14:03.
    comLinhas.h_doc = QStringLiteral("14:03:59");
    comLinhas.tot_valor = 9.5;
    comLinhas.linhas = {{QStringLiteral("BOLO"), QString(), 2, 5.0}, {QStringLiteral("CHA"), QStringLiteral("Chá"), 1, 4.5}};
    // Having no lines is the point of this document: the page then prints "Sem linhas registadas."
    // under it instead of item rows.
    DocumentoAnulado semLinhas;
    semLinhas.doc_type = QStringLiteral("FR");
    semLinhas.doc_serie = QStringLiteral("250101A");
    semLinhas.numero = 3;
    // A time shorter than five characters has to come through whole, as 9:05.
    semLinhas.h_doc = QStringLiteral("9:05");
    semLinhas.tot_valor = 3;
    semLinhas.operador = QStringLiteral("Ana");
    r.anulacoes = {comLinhas, semLinhas};
    // Table, description and operator stay empty, so the row falls back to a dash, the code SUMO
    // and another dash.
    PedidoAnulado pedido;
    pedido.codigo = QStringLiteral("SUMO");
    // This field carries date and time together; the page takes the hour and minute out of the
    // middle, 12:45.
    pedido.criado_em = QStringLiteral("2025-03-14 12:45:10");
    pedido.qtd = 1;
    r.pedidosAnulados = {pedido};
    f.saldoEsperado = 100;
    f.comContagem = true;
    f.saldoContado = 95;
    // Counted minus expected, 95 - 100 = -5. The value is stored in the record rather than worked
    // out from the two balances here, so whoever changes a balance has to change it too.
    f.diferenca = -5;
    return f;
}

} // namespace

// Qt Test runs the private slots as tests in declaration order, with init and cleanup around each
// run. A slot ending in _data isn't a test itself: it fills the rows for the slot of the same
// name, which then runs once per row.
class TstReciboCaixa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void abertura();
    void movimento_data();
    void movimento();
    void fechoDeUmaSessao();
    void fechoSemVendasNemContagem();
    void valoresSaoEscapados();
    void moedaDoModulo();
    void nomeDaLoja_data();
    void nomeDaLoja();
    void previewPorTipo();
    void imprimirDuasVezesECancelar();
    void erroDeImpressoraMostrado();
    void capturaDoFecho();
};

void TstReciboCaixa::init()
{
    // The expected texts are Portuguese, so the language is set again before each run and doesn't
    // depend on what an earlier test left behind.
    I18n::definirIdiomaGlobal(nullptr, QStringLiteral("pt"));
}

void TstReciboCaixa::cleanup()
{
    // Runs after failed tests as well, so a window still open can't reach into the next one. The
    // list is a snapshot taken before the first window closes.
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->close();
}

void TstReciboCaixa::abertura()
{
    // The zero float checks that an amount of nothing still prints, as €0,00, and isn't left out.
    // The date is passed as text and has to appear exactly as given.
    const QString html = htmlReciboCaixaAbertura(QStringLiteral("Café Central"), 3, QStringLiteral("Ana"),
                                                 QStringLiteral("14/03/2025 09:00:00"), 0);
    QCOMPARE(linhasImpressas(html),
             QStringList({QStringLiteral("Café Central"), QStringLiteral("ABERTURA DE CAIXA #3"),
                          QStringLiteral("Aberta por: Ana"), QStringLiteral("Data/Hora: 14/03/2025 09:00:00"),
                          QStringLiteral("Fundo de maneio: €0,00"), RODAPE}));
    // The line comparison above sees text alone, so these checks add what it can't show: a
    // complete HTML document from doctype to closing tag, and the classes that carry font,
    // alignment and weight.
    QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(html.endsWith(QStringLiteral("</body></html>")));
    QVERIFY(emOrdem(html, {QStringLiteral("<meta charset=\"utf-8\">"),
                           QStringLiteral("font-family: 'Courier New', Courier, monospace;"),
                           QStringLiteral("<div class=\"center\"><div class=\"logo\">Café Central</div></div>"),
                           QStringLiteral("<hr class=\"dash\">"),
                           QStringLiteral("<div class=\"center bold\" style=\"font-size:15px;\">ABERTURA DE CAIXA #3</div>"),
                           QStringLiteral("<div class=\"small\">Aberta por: Ana</div>"),
                           QStringLiteral("<div class=\"right total-row\">Fundo de maneio: €0,00</div>"),
                           QStringLiteral("<div class=\"center small\" style=\"margin-top: 10px;\">")}));
}

void TstReciboCaixa::movimento_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QStringList>("linhas");

    // Index 1 is left empty as the place of the title, the one line of the heading that differs
    // between the rows.
    const QStringList inicio = {QStringLiteral("Loja"), QString(), QStringLiteral("Operador: Rui"),
                                QStringLiteral("Data/Hora: 14/03/2025 11:00:00")};
    const QStringList fim = {QStringLiteral("Valor: €20,00"), QStringLiteral("Assinatura"), RODAPE};

    QStringList saida = inicio;
    // The title is the movement type in capitals, accents included: "Saída" becomes "SAÍDA DE
    // CAIXA #7".
    saida[1] = QStringLiteral("SAÍDA DE CAIXA #7");
    // The reason holds < and & because the expected lines are the text as read on paper, after the
    // entities in the markup have been decoded.
    QTest::newRow("saida com motivo") << QStringLiteral("Saída") << QStringLiteral("pão < 5 & leite")
                                      << saida + QStringList{QStringLiteral("Motivo: pão < 5 & leite")} + fim;
    QStringList sangria = inicio;
    sangria[1] = QStringLiteral("SANGRIA DE CAIXA #7");
    // With an empty reason the whole line goes: no "Motivo:" label is left between the date and
    // the value.
    QTest::newRow("sangria sem motivo") << QStringLiteral("Sangria") << QString() << sangria + fim;
}

void TstReciboCaixa::movimento()
{
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    QFETCH(QStringList, linhas);

    const QString html = htmlReciboCaixaMovimento(QStringLiteral("Loja"), 7, tipo, QStringLiteral("Rui"),
                                                  QStringLiteral("14/03/2025 11:00:00"), 20, motivo);
    QCOMPARE(linhasImpressas(html), linhas);
    // A movement slip shows the amount moved and must not reveal a drawer balance, not even in
    // markup that the line comparison would pass over.
    QVERIFY(!html.contains(QStringLiteral("Saldo")));
    QVERIFY(emOrdem(html, {QStringLiteral("<div class=\"right total-row\">Valor: €20,00</div>"),
                           QStringLiteral("<div style=\"margin-top: 10px;\"><div class=\"assinatura-linha\">"
                                          "Assinatura</div></div>")}));
}

void TstReciboCaixa::fechoDeUmaSessao()
{
    const QString html = htmlReciboCaixaFecho(QStringLiteral("Loja"), fechoDeExemplo());
    // Each table cell counts as a printed line of its own, and empty cells give none. The item
    // rows under a cancelled document therefore have three entries, although their markup has a
    // fourth, empty cell. As the lists must be equal, an extra or missing line fails too.
    const QStringList esperado = {
        QStringLiteral("Loja"),
        QStringLiteral("FECHO DE CAIXA #7"),
        QStringLiteral("Aberta por: Ana · 2025-03-14 09:00:00"),
        QStringLiteral("Fechada por: Rui · 2025-03-14 18:30:05"),
        // VAT by rate: the rate's integer part.
        QStringLiteral("IVA"), QStringLiteral("Base"), QStringLiteral("Valor"),
        QStringLiteral("0%"), QStringLiteral("€2,00"), QStringLiteral("€0,00"),
        QStringLiteral("13%"), QStringLiteral("€20,00"), QStringLiteral("€2,70"),
        QStringLiteral("23%"), QStringLiteral("€15,00"), QStringLiteral("€3,45"),
        QStringLiteral("TOTAL VENDAS: €57,40"),
        QStringLiteral("3 documento(s)"),
        QStringLiteral("Método"), QStringLiteral("Nº"), QStringLiteral("Total"),
        QStringLiteral("CASH"), QStringLiteral("2"), QStringLiteral("€42,40"),
        QStringLiteral("MB"), QStringLiteral("1"), QStringLiteral("€15,00"),
        QStringLiteral("Vendas por Artigo"),
        QStringLiteral("Artigo"), QStringLiteral("Qtd"), QStringLiteral("Total"),
        QStringLiteral("Café"), QStringLiteral("4"), QStringLiteral("€4,40"),
        QStringLiteral("AGUA"), QStringLiteral("0.50"), QStringLiteral("€0,75"),
        QStringLiteral("Vinho"), QStringLiteral("1.25"), QStringLiteral("€52,25"),
        QStringLiteral("Anulações de Documentos"),
        QStringLiteral("Doc"), QStringLiteral("Hora"), QStringLiteral("Valor"), QStringLiteral("Operador"),
        QStringLiteral("FS 250101A/12"), QStringLiteral("14:03"), QStringLiteral("€9,50"), QStringLiteral("—"),
        QStringLiteral("– BOLO"), QStringLiteral("2"), QStringLiteral("€5,00"),
        QStringLiteral("– Chá"), QStringLiteral("1"), QStringLiteral("€4,50"),
        QStringLiteral("FR 250101A/3"), QStringLiteral("9:05"), QStringLiteral("€3,00"), QStringLiteral("Ana"),
        QStringLiteral("Sem linhas registadas."),
        QStringLiteral("Artigos Anulados (pedidos)"),
        QStringLiteral("Hora"), QStringLiteral("Mesa"), QStringLiteral("Artigo"), QStringLiteral("Qtd"),
        QStringLiteral("Operador"),
        QStringLiteral("12:45"), QStringLiteral("—"), QStringLiteral("SUMO"), QStringLiteral("1"), QStringLiteral("—"),
        QStringLiteral("Saldo esperado: €100,00"),
        QStringLiteral("Saldo contado: €95,00"),
        QStringLiteral("Diferença: €-5,00"),
        RODAPE,
    };
    QCOMPARE(linhasImpressas(html), esperado);

    // The markup that carries alignment and emphasis.
    QVERIFY(emOrdem(html, {
        QStringLiteral("<div class=\"small\">Aberta por: Ana &middot; 2025-03-14 09:00:00</div>"),
        QStringLiteral("<th style=\"text-align:left\">IVA</th><th style=\"text-align:right\">Base</th>"
                       "<th style=\"text-align:right\">Valor</th>"),
        QStringLiteral("<tr><td>13%</td><td class=\"right\">€20,00</td><td class=\"right\">€2,70</td></tr>"),
        QStringLiteral("<div class=\"right total-row\">TOTAL VENDAS: €57,40</div>"),
        QStringLiteral("<div class=\"right small\">3 documento(s)</div>"),
        QStringLiteral("<th style=\"text-align:center\">Nº</th>"),
        QStringLiteral("<td class=\"center\">2</td><td class=\"right\">€42,40</td>"),
        QStringLiteral("<div class=\"bold small\" style=\"margin-bottom:4px;\">Vendas por Artigo</div>"),
        QStringLiteral("<td>AGUA</td><td class=\"center\">0.50</td>"),
        QStringLiteral("<div class=\"bold small\" style=\"margin-bottom:4px;\">Anulações de Documentos</div>"),
        QStringLiteral("<td class=\"bold\">FS 250101A/12</td><td>14:03</td><td class=\"right bold\">€9,50</td><td>—</td>"),
        QStringLiteral("<td class=\"small\" style=\"color:#555;padding-left:14px;\">– BOLO</td>"
                       "<td class=\"small center\" style=\"color:#555;\">2</td>"
                       "<td class=\"right small\" style=\"color:#555;\">€5,00</td><td></td>"),
        QStringLiteral("<td colspan=\"4\" class=\"small\" style=\"color:#999;padding-left:14px;\">Sem linhas registadas.</td>"),
        QStringLiteral("<div class=\"bold small\" style=\"margin-bottom:4px;\">Artigos Anulados (pedidos)</div>"),
        QStringLiteral("<div class=\"right\">Saldo esperado: €100,00</div>"),
        QStringLiteral("<div class=\"right\">Saldo contado: €95,00</div>"),
        QStringLiteral("<div class=\"right bold\">Diferença: €-5,00</div>"),
    }));
}

void TstReciboCaixa::fechoSemVendasNemContagem()
{
    // The summary and the count flag keep their defaults, which makes this a session with nothing
    // sold and no count made.
    FechoCaixaRecibo f;
    f.sessaoId = 2;
    f.abertaPor = QStringLiteral("Ana");
    f.dataAbertura = QStringLiteral("2025-03-14 09:00:00");
    f.fechadaPor = QStringLiteral("Ana");
    f.dataFecho = QStringLiteral("2025-03-14 09:10:00");
    f.saldoEsperado = 50;
    f.saldoContado = 50; // not printed without a count
    const QString html = htmlReciboCaixaFecho(QStringLiteral("Loja"), f);
    // The empty tables behave differently: VAT and payment methods keep their headings without
    // rows, while the article table is replaced by a sentence. Without a count, both the counted
    // balance and the difference are left out.
    QCOMPARE(linhasImpressas(html),
             QStringList({QStringLiteral("Loja"), QStringLiteral("FECHO DE CAIXA #2"),
                          QStringLiteral("Aberta por: Ana · 2025-03-14 09:00:00"),
                          QStringLiteral("Fechada por: Ana · 2025-03-14 09:10:00"), QStringLiteral("IVA"),
                          QStringLiteral("Base"), QStringLiteral("Valor"), QStringLiteral("TOTAL VENDAS: €0,00"),
                          QStringLiteral("0 documento(s)"), QStringLiteral("Método"), QStringLiteral("Nº"),
                          QStringLiteral("Total"), QStringLiteral("Vendas por Artigo"),
                          QStringLiteral("Sem vendas no período."), QStringLiteral("Saldo esperado: €50,00"), RODAPE}));
    QVERIFY(html.contains(QStringLiteral("<div class=\"center small\" style=\"color:#777;\">Sem vendas no período.</div>")));
    // The cancellation sections must vanish with their headings when their lists are empty.
    QVERIFY(!html.contains(QStringLiteral("Anulações")));
    QVERIFY(!html.contains(QStringLiteral("Artigos Anulados")));
}

// Names, dates, labels and codes come from users and the database: none may inject
// markup, and a "%1" inside them is never taken for a placeholder.
void TstReciboCaixa::valoresSaoEscapados()
{
    // One value tries three things at once: a tag, a bare ampersand, and a %1 that chained
    // QString::arg calls would replace if the value were inserted before a later argument. The
    // accented letter matters for the capitals checked at the end.
    const QString mau = QStringLiteral("<b>Zé</b> & %1");
    const QString abertura = htmlReciboCaixaAbertura(mau, 1, mau, mau, 1);
    const QString movimento = htmlReciboCaixaMovimento(mau, 1, mau, mau, mau, 1, mau);
    FechoCaixaRecibo f = fechoDeExemplo();
    f.abertaPor = f.fechadaPor = f.dataAbertura = f.dataFecho = mau;
    f.resumo.porMetodo[0].metodo = mau;
    f.resumo.vendasArtigos[0].designacao = mau;
    f.resumo.anulacoes[0].operador = mau;
    f.resumo.anulacoes[0].doc_serie = mau;
    // This line has no description, so its code is what gets printed; a hostile code on a line
    // with a description would not reach the page.
    f.resumo.anulacoes[0].linhas[0].codigo = mau;
    f.resumo.pedidosAnulados[0].mesa_nome = mau;
    f.resumo.pedidosAnulados[0].designacao = mau;
    f.resumo.pedidosAnulados[0].operador = mau;
    const QString fecho = htmlReciboCaixaFecho(mau, f);

    const QString escapado = QStringLiteral("&lt;b&gt;Zé&lt;/b&gt; &amp; %1");
    for (const QString &html : {abertura, movimento, fecho}) {
        // The page's own markup makes text bold through classes, so a literal <b> can only come
        // from an unescaped value. The third check decodes the page and finds the original text
        // again, which rules out escaping it twice or dropping part of it.
        QVERIFY(!html.contains(QStringLiteral("<b>")));
        QVERIFY(html.contains(escapado));
        QVERIFY(linhasImpressas(html).join(QLatin1Char('\n')).contains(mau));
    }
    // One for the shop name, four for the people and dates of the session, one method, one
    // article, three in the cancelled document (series, operator, item code) and three in the
    // cancelled order (table, description, operator): 1 + 4 + 1 + 1 + 3 + 3 = 13. A new printed
    // field filled with this value changes the count.
    QCOMPARE(fecho.count(escapado), 13);
    // The type has to be put in capitals before it is escaped. The other way round the entities
    // would become &LT; and &GT;, while here they stay in lower case around a capital B.
    QVERIFY(movimento.contains(QStringLiteral("&lt;B&gt;ZÉ&lt;/B&gt; &amp; %1 DE CAIXA #1")));
}

void TstReciboCaixa::moedaDoModulo()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("MZ")));
    // Storing the setting isn't enough: the formatting functions get no database, so the module
    // has to be loaded before the pages are built.
    AppFiscal::carregar(t.db());
    const QString fecho = htmlReciboCaixaFecho(QStringLiteral("Loja"), fechoDeExemplo());
    const QString abertura = htmlReciboCaixaAbertura(QStringLiteral("Loja"), 1, QStringLiteral("Ana"),
                                                     QString(), 1234567.891);
    // The Portuguese module is put back before the page checks, because a failing check returns at
    // once and would leave the other currency in force for later tests. The pages are finished
    // strings by now and keep the currency they were built with.
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));
    AppFiscal::carregar(t.db());

    QVERIFY(fecho.contains(QStringLiteral("Diferença: MT -5,00")));
    QVERIFY(fecho.contains(QStringLiteral("TOTAL VENDAS: MT 57,40")));
    // Large amounts have no thousands separator and are rounded to two decimals: 1234567.891 gives
    // 1234567,89. This currency is followed by a space, the euro sign is not.
    QVERIFY(abertura.contains(QStringLiteral("Fundo de maneio: MT 1234567,89")));
    QCOMPARE(formatarValorReciboCaixa(-5), QStringLiteral("€-5,00"));
}

void TstReciboCaixa::nomeDaLoja_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cabecalho");

    QTest::newRow("nome da loja") << QStringLiteral("Tasca do Zé") << QStringLiteral("Tasca do Zé");
    // Just a truly empty name brings in the built-in heading; the next row shows that a name made
    // of spaces counts as a name and is printed untrimmed.
    QTest::newRow("vazio: marca") << QString() << QStringLiteral("Corvalinte");
    QTest::newRow("so espacos ficam") << QStringLiteral("   ") << QStringLiteral("   ");
}

void TstReciboCaixa::nomeDaLoja()
{
    QFETCH(QString, nome);
    QFETCH(QString, cabecalho);

    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.db()->configSet(QStringLiteral("loja_nome"), nome));
    AppFiscal::carregar(t.db());
    CaixaReciboDialog recibo(4, QStringLiteral("Ana"), QStringLiteral("14/03/2025 09:00:00"), 10, nullptr);
    // The page is kept as a string first, so the setting can be cleared and loaded again before
    // the check below has a chance to end the test.
    const QString html = recibo.gerarHtml();
    QVERIFY(t.db()->configSet(QStringLiteral("loja_nome"), QString()));
    AppFiscal::carregar(t.db());

    // The heading is searched together with its surrounding tags, as three spaces alone could
    // match any indentation in the page.
    QVERIFY(html.contains(QStringLiteral("<div class=\"logo\">") + cabecalho + QStringLiteral("</div>")));
}

void TstReciboCaixa::previewPorTipo()
{
    // The constructor overload decides the receipt type, so the argument lists matter: an opening
    // has one person and one amount, a closing has two people and a summary, and a movement has
    // its type as the second argument.
    CaixaReciboDialog abertura(1, QStringLiteral("Ana"), QStringLiteral("14/03/2025 09:00:00"), 10, nullptr);
    CaixaReciboDialog fecho(1, QStringLiteral("Ana"), QString(), QStringLiteral("Rui"), QString(),
                            ResumoVendasPeriodo(), 10, false, 0, 0, nullptr);
    CaixaReciboDialog movimento(1, QStringLiteral("Sangria"), QStringLiteral("Rui"), QString(), 5, QString(), nullptr);
    const QList<QPair<CaixaReciboDialog *, QString>> casos = {{&abertura, QStringLiteral("Talão de Abertura")},
                                                              {&fecho, QStringLiteral("Talão de Fecho")},
                                                              {&movimento, QStringLiteral("Talão de Movimento")}};
    for (const auto &[recibo, titulo] : casos) {
        // The children are found by object name, so these names are part of what the dialog has to
        // keep.
        QCOMPARE(recibo->findChild<QLabel *>(QStringLiteral("tituloRecibo"))->text(), titulo);
        QVERIFY(recibo->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(recibo->isModal());
        QCOMPARE(recibo->minimumSize(), QSize(480, 680));
        auto *browser = recibo->findChild<QTextBrowser *>(QStringLiteral("previewRecibo"));
        // QTextBrowser writes its own HTML for what it was given, so the two strings differ even
        // when the content is the same; the printed lines are compared instead.
        QCOMPARE(linhasImpressas(browser->toHtml()), linhasImpressas(recibo->gerarHtml()));
    }
    QCOMPARE(abertura.tipoRecibo(), 0);
    QCOMPARE(fecho.tipoRecibo(), 1);
    QCOMPARE(movimento.tipoRecibo(), 2);

    // The dialog is shown first so that the later visibility check means something: a dialog that
    // was never shown would pass it without the button doing anything.
    movimento.show();
    movimento.findChild<QPushButton *>(QStringLiteral("botaoFechar"))->click();
    QCOMPARE(movimento.result(), int(QDialog::Accepted));
    QVERIFY(!movimento.isVisible());
}

void TstReciboCaixa::imprimirDuasVezesECancelar()
{
    QTemporaryDir pasta;
    CaixaReciboDialog recibo(1, QStringLiteral("Saída"), QStringLiteral("Rui"), QStringLiteral("14/03/2025 11:00:00"),
                             20, QStringLiteral("troco"), nullptr);
    recibo.show();
    // Set up before the first click so that it covers every print in this test; the last check
    // then shows that no message box came up.
    RoteiroModal roteiro;
    {
        // The inner scope ends this PDF redirection before the test installs a printer chooser of
        // its own further down.
        ImpressaoPdf pdf(pasta.filePath(QStringLiteral("1.pdf")));
        auto *imprimir = recibo.findChild<QPushButton *>(QStringLiteral("botaoImprimir"));
        imprimir->click();
        pdf.definirFicheiro(pasta.filePath(QStringLiteral("2.pdf")));
        imprimir->click();
        QCOMPARE(pdf.trabalhosImpressos(), 2);
    }
    const QFileInfo um(pasta.filePath(QStringLiteral("1.pdf")));
    const QFileInfo dois(pasta.filePath(QStringLiteral("2.pdf")));
    // QFileInfo gives size 0 for a missing file, so without this check two failed prints would
    // compare as equal. Equal sizes then show that the second print carries as much as the first.
    QVERIFY(um.exists() && um.size() > 0);
    QCOMPARE(dois.size(), um.size());

    // A cancelled print dialog prints nothing and the preview stays.
    int escolhas = 0;
    // The chooser's false stands for a cancelled dialog. The lambda holds a reference to the local
    // counter, so the previous chooser has to be put back before this function ends; that happens
    // ahead of the checks, which may return early.
    const EscolhaImpressora anterior = definirEscolhaImpressora([&escolhas](QPrinter *, QWidget *) {
        ++escolhas;
        return false;
    });
    recibo.findChild<QPushButton *>(QStringLiteral("botaoImprimir"))->click();
    definirEscolhaImpressora(anterior);
    QCOMPARE(escolhas, 1);
    QVERIFY(recibo.isVisible());
    QVERIFY(roteiro.classes.isEmpty());
}

void TstReciboCaixa::erroDeImpressoraMostrado()
{
    CaixaReciboDialog recibo(1, QStringLiteral("Ana"), QStringLiteral("14/03/2025 09:00:00"), 10, nullptr);
    recibo.show();
    // The message box would hold up the click until somebody answers it, so the scripted OK has to
    // be in place beforehand.
    RoteiroModal roteiro({RoteiroModal::ok()});
    // The folder doesn't exist, so the output file can't be created and printing fails.
    ImpressaoPdf pdf(QStringLiteral("/pasta-que-nao-existe/sub/recibo.pdf"));
    recibo.findChild<QPushButton *>(QStringLiteral("botaoImprimir"))->click();
    QCOMPARE(roteiro.classes, QStringList({QStringLiteral("QMessageBox")}));
    // value(0) gives an empty string when nothing was recorded, which makes the check fail instead
    // of reading past the end of the list. The failed path has to be in the message, and the
    // preview stays open for another try.
    QVERIFY(roteiro.mensagens.value(0).startsWith(QStringLiteral("Caixa|")));
    QVERIFY(roteiro.mensagens.value(0).contains(QStringLiteral("/pasta-que-nao-existe/sub/recibo.pdf")));
    QVERIFY(recibo.isVisible());
}

// A picture of the closing receipt's preview for a look against its layout.
void TstReciboCaixa::capturaDoFecho()
{
    const FechoCaixaRecibo f = fechoDeExemplo();
    CaixaReciboDialog recibo(f.sessaoId, f.abertaPor, f.dataAbertura, f.fechadaPor, f.dataFecho, f.resumo,
                             f.saldoEsperado, f.comContagem, f.saldoContado, f.diferenca, nullptr);
    // Taller than the 680 minimum, so more of this long receipt fits into the picture without
    // scrolling.
    recibo.resize(480, 1100);
    recibo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&recibo));
    // Only the saving is checked, not how the picture looks: save returns false if the file can't
    // be written, for example when the folder is missing.
    QVERIFY(recibo.grab().save(pastaArtefactos() + QStringLiteral("/recibo_fecho_caixa.png")));
}

// Widgets need a QApplication, which this macro creates. The moc output is included below because
// the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstReciboCaixa)
#include "tst_recibocaixa.moc"
