// A second copy prints what its original printed: the rows, the TOTAL, the payments, the
// VAT table, the hash characters, the ATCUD and the QR text. The store holds documents as
// the build before the bill's single rounding wrote them (each line's amount rounded on
// its own, rows and VAT buckets made of those amounts), with the figures that build
// stored and printed worked out by hand, and documents issued by today's sale.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "printing/qrcodigo.h"
#include "printing/receiptdialog.h"
#include "printing/segundavia.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/roteiromodal.h"
#include "support/textoimpresso.h"
#include "support/vendasteste.h"
#include "ui/management/gestaowidget.h"

#include <QDate>
#include <QDateEdit>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

namespace {

const char *const NIF_LOJA = "501234567";
const char *const DIA_ANTIGO = "2025-11-20";

// One line as the older build stored it: `valor` is price x quantity rounded to cents on
// its own.
struct LinhaAntiga {
    const char *codigo;
    const char *designacao;
    double quantidade;
    double preco;
    double iva;
    double valor;
};

// One document as the older build stored it, its figures worked out by hand from its
// lines: each VAT bucket is its lines' rounded amounts added up, its base those amounts
// divided by 1 + rate, added up and rounded, its VAT the rest; the total is the lines'
// rounded amounts added up. Paid in full by card.
struct DocAntigo {
    const char *docType;
    int numero;
    const char *hora;
    const char *keyChrs;
    QList<LinhaAntiga> linhas;
    double total;
    double liquido;
    double iva;
    QList<ResumoTaxaIva> faixas; // the four VAT slots, defaults included
};

DocAntigo cemMeiasDoses()
{
    // 100 half portions at 7.25: each line 3.625, stored 3.63; 363.00 / 1.13 = 321.2389.
    DocAntigo d { "FR", 3, "13:05:00", "Kp70", {}, 363.00, 321.24, 41.76,
        { { 13, 321.24, 41.76 }, { 13, 0, 0 }, { 6, 0, 0 }, { 0, 0, 0 } } };
    for (int i = 0; i < 100; ++i)
        d.linhas.append({ "B1", "Bitoque", 0.5, 7.25, 13, 3.63 });
    return d;
}

DocAntigo seteLinhas()
{
    // 6 %: 3.48 + 1.05 = 4.53, base 4.2736; 13 %: 1.58 + 3.63 + 1.58 = 6.79, base 6.0088;
    // 23 %: 1.80 + 4.23 = 6.03, base 4.9024. Price x quantity added up is 17.325.
    return { "FS", 4, "13:20:00", "Zx40",
        { { "S1", "Sopa", 0.5, 3.15, 13, 1.58 }, { "B1", "Bitoque", 0.5, 7.25, 13, 3.63 },
            { "C1", "Imperial", 1, 1.80, 23, 1.80 }, { "Q1", "Queijo", 0.25, 13.90, 6, 3.48 },
            { "S1", "Sopa", 0.5, 3.15, 13, 1.58 }, { "P1", "Pão", 3, 0.35, 6, 1.05 },
            { "V1", "Vinho", 0.5, 8.45, 23, 4.23 } },
        17.35, 15.18, 2.17, { { 6, 4.27, 0.26 }, { 13, 6.01, 0.78 }, { 23, 4.90, 1.13 }, { 0, 0, 0 } } };
}

DocAntigo inteiras()
{
    // Whole quantities: both rules give the same figures. 1.20 / 1.06 = 1.1321,
    // 1.60 / 1.23 = 1.3008.
    return { "FS", 5, "13:40:00", "Mm20", { { "K1", "Bica", 2, 0.80, 23, 1.60 }, { "A1", "Água", 1, 1.20, 6, 1.20 } },
        2.80, 2.43, 0.37, { { 6, 1.13, 0.07 }, { 23, 1.30, 0.30 }, { 6, 0, 0 }, { 0, 0, 0 } } };
}

QString referencia(const DocAntigo &d)
{
    return QStringLiteral("%1 251120A/%2").arg(QLatin1String(d.docType)).arg(d.numero);
}

// Writes the document, its lines and its payment row; returns its id (0 on failure).
int inserirDocAntigo(BdTeste &t, const DocAntigo &d)
{
    const int tipo = QLatin1String(d.docType) == QLatin1String("FR") ? 2 : 1;
    const QString dia = QLatin1String(DIA_ANTIGO);
    QVariantList valores { tipo, d.numero, dia, QLatin1String(d.hora), dia, dia,
        QStringLiteral("M:|MB %1|R:%1|T:0.00").arg(d.total, 0, 'f', 2), d.liquido, d.liquido, d.iva, d.total };
    for (const ResumoTaxaIva &s : d.faixas)
        valores << s.taxa << s.base << s.valor;
    valores << d.total << d.total << QLatin1String(d.keyChrs) << QLatin1String(d.docType)
            << QStringLiteral("ABCD1234-%1").arg(d.numero);
    QVariant id;
    if (!t.sql(QStringLiteral(
                   "INSERT INTO docs (tipo_doc, posto, numero, emitido, d_doc, h_doc, d_venc, d_sys, num_operador, "
                   "num_cf, nome_cf, contribuinte, num_form_pag, des_form_pag, nr_parcelas, n_dec, tot_material, "
                   "tot_desconto, tot_liquido, tot_iva, tot_valor, suj_taxa1, suj_valor1, suj_iva1, suj_taxa2, "
                   "suj_valor2, suj_iva2, suj_taxa3, suj_valor3, suj_iva3, suj_taxa4, suj_valor4, suj_iva4, "
                   "recebido, pago, pendente, key_bin, key_chrs, key_version, nr_cert, doc_serie, doc_type, atcud) "
                   "VALUES (?, 1, ?, 1, ?, ?, ?, ?, 1, 0, 'Consumidor Final', '999999990', 1, ?, 1, 2, ?, 0, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, x'00', ?, 1, 0, '251120A', ?, ?)"),
            valores, &id))
        return 0;
    const int docId = id.toInt();
    int linhaF = 5;
    for (const LinhaAntiga &l : d.linhas) {
        if (!t.sql(QStringLiteral("INSERT INTO doc_linhas (doc_id, tipo_doc, posto, numero, linha_f, codigo, "
                                  "designacao, unidade, quantidade, com_iva, preco_unit, iva, valor, opr) "
                                  "VALUES (?, ?, 1, ?, ?, ?, ?, 'un', ?, 1, ?, ?, ?, 1)"),
                { docId, tipo, d.numero, linhaF, QLatin1String(l.codigo), QString::fromUtf8(l.designacao), l.quantidade,
                    l.preco, l.iva, l.valor }))
            return 0;
        linhaF += 5;
    }
    if (!t.sql(QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor, criado_em) "
                              "VALUES (?, 1, 'MB', ?, ?)"),
            { docId, d.total, QStringLiteral("%1 %2").arg(QLatin1String(DIA_ANTIGO), QLatin1String(d.hora)) }))
        return 0;
    return docId;
}

// What a receipt printed, as the comparison reads it.
struct Impresso {
    QStringList linhas; // the cells of the lines table, row by row
    QStringList fecho; // TOTAL, change, payments and the VAT table
    QStringList fiscal; // hash characters and ATCUD
    QImage qr;
};

Impresso lerRecibo(ReceiptDialog *recibo)
{
    const QStringList todas = linhasImpressas(recibo->gerarHtml());
    Impresso r;
    const qsizetype cabecalho = todas.indexOf(QStringLiteral("Total"));
    qsizetype total = cabecalho;
    while (total < todas.size() && !todas.at(total).startsWith(QStringLiteral("TOTAL: ")))
        ++total;
    const qsizetype certificado = todas.indexOf(QStringLiteral("Processado por programa certificado"));
    if (cabecalho < 0 || certificado < total)
        return r;
    r.linhas = todas.mid(cabecalho + 1, total - cabecalho - 1);
    r.fecho = todas.mid(total, certificado - total);
    r.fiscal = todas.mid(certificado + 2, 2);
    auto *browser = recibo->findChild<QTextBrowser *>(QStringLiteral("previewRecibo"));
    if (browser)
        r.qr = browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("qr"))).value<QImage>();
    return r;
}

// The text of a QR image: read by a real reader when zbarimg is installed, else checked
// against the image the receipt makes of the expected text.
void verificarQr(const QImage &qr, const QString &esperado, const QTemporaryDir &pasta)
{
    QVERIFY(!qr.isNull());
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
        QCOMPARE(qr, imagemQrCode(esperado));
        return;
    }
    const QString ficheiro = pasta.filePath(QStringLiteral("qr.png"));
    QVERIFY(qr.save(ficheiro, "PNG"));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), { QStringLiteral("--quiet"), QStringLiteral("--raw"), ficheiro });
    QVERIFY(zbar.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), esperado);
}

// The articles today's sales are made of.
struct ArtigoHoje {
    const char *codigo;
    const char *designacao;
    double preco;
    double iva;
};
const ArtigoHoje CATALOGO_HOJE[] = { { "S1", "Sopa", 3.15, 13 }, { "B1", "Bitoque", 7.25, 13 },
    { "C1", "Imperial", 1.80, 23 }, { "Q1", "Queijo", 13.90, 6 }, { "P1", "Pão", 0.35, 6 }, { "V1", "Vinho", 8.45, 23 },
    { "F1", "Fiambre", 1.99, 13 } };

// A bill of today: (position in CATALOGO_HOJE, quantity) per line.
using LinhasHoje = QList<QPair<int, double>>;

qint64 emCentimosTeste(const QVariant &v)
{
    return qRound64(v.toDouble() * 100);
}

QStringList celulas(const QList<QStringList> &linhas)
{
    QStringList r;
    for (const QStringList &l : linhas)
        r << l;
    return r;
}

} // namespace

class TstSegundaVia : public QObject
{
    Q_OBJECT

private:
    BdTeste *bd = nullptr;
    QTemporaryDir pasta;
    GestaoWidget *gestao = nullptr;
    QList<int> idsArtigos; // of CATALOGO_HOJE, in its order

    // The second copy of a document of the older build's day, through the documents page.
    Impresso segundaViaPelaPagina(const QString &ref)
    {
        auto *tabela = filho<QTableWidget>(gestao, "tabelaDocumentos");
        for (int i = 0; i < tabela->rowCount(); ++i) {
            if (tabela->item(i, 0)->text() == ref)
                tabela->selectRow(i);
        }
        Impresso impresso;
        RoteiroModal roteiro({ [&impresso](QDialog *dlg) {
            if (auto *recibo = qobject_cast<ReceiptDialog *>(dlg))
                impresso = lerRecibo(recibo);
            return int(QDialog::Accepted);
        } });
        filho<QPushButton>(gestao, "botaoSegundaVia")->click();
        return impresso;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pasta.isValid());
        bd = new BdTeste;
        QVERIFY(bd->ok());
        QVERIFY(bd->db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));
        QVERIFY(bd->db()->configSet(QStringLiteral("loja_nif"), QLatin1String(NIF_LOJA)));
        AppFiscal::carregar(bd->db());
        for (const DocAntigo &d : { cemMeiasDoses(), seteLinhas(), inteiras() })
            QVERIFY(inserirDocAntigo(*bd, d));
        // Today's sales: the catalogue of documentoDeHoje and an open till.
        for (const ArtigoHoje &a : CATALOGO_HOJE) {
            idsArtigos << criarArtigoTeste(
                *bd, QLatin1String(a.codigo), QString::fromUtf8(a.designacao), a.preco, a.iva, false, 0);
            QVERIFY(idsArtigos.last() > 0);
        }
        QVERIFY(abrirCaixaTeste(*bd));
        gestao = new GestaoWidget(bd->db());
        gestao->atualizarTudo();
        filho<QDateEdit>(gestao, "dataDocumentos")->setDate(QDate::fromString(QLatin1String(DIA_ANTIGO), Qt::ISODate));
        QCOMPARE(filho<QTableWidget>(gestao, "tabelaDocumentos")->rowCount(), 3);
    }

    void cleanupTestCase()
    {
        delete gestao;
        delete bd;
    }

    void documentoAnterior_data()
    {
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("fecho");
        QTest::addColumn<QString>("qr");

        QTest::newRow("cem meias doses")
            << referencia(cemMeiasDoses()) << QStringList { "50", "Bitoque", "€7,25", "13%", "€363,00" }
            << QStringList { "TOTAL: €363,00", "Troco: €0,00", "Multibanco: €363,00", "IVA 13%", "Base: €321,24",
                   "IVA: €41,76" }
            << QStringLiteral("A:501234567*B:999999990*C:PT*D:FR*E:N*F:20251120*G:FR 251120A/3*H:ABCD1234-3*I1:PT*"
                              "I5:321.24*I6:41.76*N:41.76*O:363.00*Q:Kp70*R:9999");
        QTest::newRow("sete linhas a tres taxas")
            << referencia(seteLinhas())
            << celulas({ { "1", "Sopa", "€3,15", "13%", "€3,16" }, { "0.50", "Bitoque", "€7,25", "13%", "€3,63" },
                   { "1", "Imperial", "€1,80", "23%", "€1,80" }, { "0.25", "Queijo", "€13,90", "6%", "€3,48" },
                   { "3", "Pão", "€0,35", "6%", "€1,05" }, { "0.50", "Vinho", "€8,45", "23%", "€4,23" } })
            << QStringList { "TOTAL: €17,35", "Troco: €0,00", "Multibanco: €17,35", "IVA 6%", "Base: €4,27",
                   "IVA: €0,26", "IVA 13%", "Base: €6,01", "IVA: €0,78", "IVA 23%", "Base: €4,90", "IVA: €1,13" }
            << QStringLiteral("A:501234567*B:999999990*C:PT*D:FS*E:N*F:20251120*G:FS 251120A/4*H:ABCD1234-4*I1:PT*"
                              "I3:4.27*I4:0.26*I5:6.01*I6:0.78*I7:4.90*I8:1.13*N:2.17*O:17.35*Q:Zx40*R:9999");
        QTest::newRow("quantidades inteiras")
            << referencia(inteiras())
            << celulas({ { "2", "Bica", "€0,80", "23%", "€1,60" }, { "1", "Água", "€1,20", "6%", "€1,20" } })
            << QStringList { "TOTAL: €2,80", "Troco: €0,00", "Multibanco: €2,80", "IVA 6%", "Base: €1,13", "IVA: €0,07",
                   "IVA 23%", "Base: €1,30", "IVA: €0,30" }
            << QStringLiteral("A:501234567*B:999999990*C:PT*D:FS*E:N*F:20251120*G:FS 251120A/5*H:ABCD1234-5*I1:PT*"
                              "I3:1.13*I4:0.07*I7:1.30*I8:0.30*N:0.37*O:2.80*Q:Mm20*R:9999");
    }

    // The copy of a document the older build issued prints, field by field, what that
    // build printed: rows of the lines' stored amounts, the stored total, and the VAT
    // table and QR fields of the stored slots.
    void documentoAnterior()
    {
        QFETCH(QString, ref);
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, fecho);
        QFETCH(QString, qr);

        const Impresso copia = segundaViaPelaPagina(ref);
        QCOMPARE(copia.linhas, linhas);
        QCOMPARE(copia.fecho, fecho);
        const QString numero = ref.section(QLatin1Char('/'), 1);
        const QString chaves = qr.section(QStringLiteral("*Q:"), 1).left(4);
        QCOMPARE(copia.fiscal, (QStringList { chaves, QStringLiteral("ATCUD: ABCD1234-") + numero }));
        verificarQr(copia.qr, qr, pasta);

        // The receipt map made of the scriptable copy holds the same figures.
        const int id = bd->valor(QStringLiteral("SELECT id FROM docs WHERE doc_type || ' ' || doc_serie || '/' || "
                                                "numero = '%1'")
                                     .arg(ref))
                           .toInt();
        const QVariantMap reimpressao = bd->db()->prepararReimpressaoQml(id);
        const QVariantMap mapa = bd->db()->prepararReciboQml(reimpressao.value(QStringLiteral("mesaNome")).toString(),
            QString(), reimpressao.value(QStringLiteral("itens")).toList(),
            reimpressao.value(QStringLiteral("pagamentos")).toList(),
            reimpressao.value(QStringLiteral("venda")).toMap());
        QStringList totaisMapa;
        for (const QVariant &a : mapa.value(QStringLiteral("itens")).toList())
            totaisMapa << QStringLiteral("€")
                    + QString::number(a.toMap().value(QStringLiteral("total")).toDouble(), 'f', 2)
                          .replace(QLatin1Char('.'), QLatin1Char(','));
        QStringList totaisImpressos;
        for (qsizetype i = 4; i < linhas.size(); i += 5)
            totaisImpressos << linhas.at(i);
        QCOMPARE(totaisMapa, totaisImpressos);
        QStringList ivaMapa;
        for (const QVariant &v : mapa.value(QStringLiteral("ivaBreakdown")).toList()) {
            const QVariantMap m = v.toMap();
            ivaMapa << QStringLiteral("%1|%2|%3")
                           .arg(m.value(QStringLiteral("taxa")).toDouble())
                           .arg(m.value(QStringLiteral("base")).toDouble(), 0, 'f', 2)
                           .arg(m.value(QStringLiteral("valor")).toDouble(), 0, 'f', 2);
        }
        QStringList ivaImpresso;
        for (qsizetype i = 3; i + 2 < fecho.size(); i += 3)
            ivaImpresso << QStringLiteral("%1|%2|%3")
                               .arg(fecho.at(i).mid(4).chopped(1),
                                   fecho.at(i + 1).mid(7).replace(QLatin1Char(','), QLatin1Char('.')),
                                   fecho.at(i + 2).mid(6).replace(QLatin1Char(','), QLatin1Char('.')));
        QCOMPARE(ivaMapa, ivaImpresso);
    }

    // The other places that show a stored document show its stored figures: the list
    // its total, the detail its lines' stored amounts, the report its VAT slots and lines,
    // the push to the central server its columns as they are.
    void outrosLugaresMostramOGuardado()
    {
        auto *tabela = filho<QTableWidget>(gestao, "tabelaDocumentos");
        QStringList totais;
        for (int i = 0; i < tabela->rowCount(); ++i)
            totais << linhaTabela(tabela, i).at(0) + QLatin1Char('=') + linhaTabela(tabela, i).at(5);
        QCOMPARE(totais,
            (QStringList { referencia(inteiras()) + "=" + GestaoWidget::formatarValor(2.80),
                referencia(seteLinhas()) + "=" + GestaoWidget::formatarValor(17.35),
                referencia(cemMeiasDoses()) + "=" + GestaoWidget::formatarValor(363.00) }));

        for (int i = 0; i < tabela->rowCount(); ++i) {
            if (tabela->item(i, 0)->text() == referencia(seteLinhas()))
                tabela->selectRow(i);
        }
        QStringList detalhe;
        RoteiroModal roteiro({ [&detalhe](QDialog *dlg) {
            if (auto *linhas = dlg->findChild<QTableWidget *>(QStringLiteral("tabelaLinhasDocumento"))) {
                for (int i = 0; i < linhas->rowCount(); ++i)
                    detalhe << linhaTabela(linhas, i).join(QLatin1Char('|'));
            }
            return int(QDialog::Accepted);
        } });
        filho<QPushButton>(gestao, "botaoVerDetalhe")->click();
        const auto fv = [](double v) { return GestaoWidget::formatarValor(v); };
        QCOMPARE(detalhe,
            (QStringList { "Sopa|0,5|" + fv(3.15) + "|" + fv(1.58), "Bitoque|0,5|" + fv(7.25) + "|" + fv(3.63),
                "Imperial|1|" + fv(1.80) + "|" + fv(1.80), "Queijo|0,25|" + fv(13.90) + "|" + fv(3.48),
                "Sopa|0,5|" + fv(3.15) + "|" + fv(1.58), "Pão|3|" + fv(0.35) + "|" + fv(1.05),
                "Vinho|0,5|" + fv(8.45) + "|" + fv(4.23) }));

        // The day's report: the three documents' stored totals and slots added up.
        const QString dia = QLatin1String(DIA_ANTIGO);
        const QVariantMap relatorio = bd->db()->relatorioVendasQml(dia, dia);
        QCOMPARE(emCentimosTeste(relatorio.value(QStringLiteral("totValor"))), 38315);
        QStringList iva;
        for (const QVariant &v : relatorio.value(QStringLiteral("resumoIva")).toList()) {
            const QVariantMap m = v.toMap();
            if (emCentimosTeste(m.value(QStringLiteral("base"))) != 0)
                iva << QStringLiteral("%1 %2 %3")
                           .arg(m.value(QStringLiteral("taxa")).toDouble())
                           .arg(emCentimosTeste(m.value(QStringLiteral("base"))))
                           .arg(emCentimosTeste(m.value(QStringLiteral("valor"))));
        }
        iva.sort();
        QCOMPARE(iva, (QStringList { "13 32725 4254", "23 620 143", "6 540 33" }));
        QStringList artigos;
        for (const QVariant &v : relatorio.value(QStringLiteral("vendasArtigos")).toList()) {
            const QVariantMap m = v.toMap();
            artigos << m.value(QStringLiteral("designacao")).toString() + QLatin1Char(' ')
                    + QString::number(emCentimosTeste(m.value(QStringLiteral("total"))));
        }
        QVERIFY2(artigos.contains(QStringLiteral("Bitoque 36663")), qPrintable(artigos.join(QLatin1Char(','))));
        QVERIFY2(artigos.contains(QStringLiteral("Sopa 316")), qPrintable(artigos.join(QLatin1Char(','))));

        // The push carries the rows as stored.
        const QJsonArray docs = bd->db()->syncRecolherPendentes(100, false).value(QStringLiteral("docs")).toArray();
        QJsonObject sete;
        for (const QJsonValue &d : docs) {
            if (d.toObject().value(QStringLiteral("numero")).toInt() == seteLinhas().numero)
                sete = d.toObject();
        }
        QCOMPARE(sete.value(QStringLiteral("tot_valor")).toDouble(), 17.35);
        QCOMPARE(sete.value(QStringLiteral("suj_valor2")).toDouble(), 6.01);
        QCOMPARE(sete.value(QStringLiteral("suj_iva3")).toDouble(), 1.13);
        QStringList valores;
        for (const QJsonValue &l : sete.value(QStringLiteral("linhas")).toArray())
            valores << QString::number(l.toObject().value(QStringLiteral("valor")).toDouble(), 'f', 2);
        QCOMPARE(valores, (QStringList { "1.58", "3.63", "1.80", "3.48", "1.58", "1.05", "4.23" }));
    }

    // The stored figures straight from the calculation: a fifth rate, which has no slot,
    // worked out by the rule the document was issued under; a slot printed as stored even
    // where no rule gives it; a slot whose rate is not its row's left out.
    void figurasDeUmDocumentoGuardado()
    {
        const auto linha = [](int artigo, double quantidade, double preco, double iva) {
            return linhaTeste(artigo, QString(), QStringLiteral("A%1").arg(artigo), preco, iva, quantidade);
        };
        const auto texto = [](const QList<ResumoTaxaIva> &ivas) {
            QStringList r;
            for (const ResumoTaxaIva &i : ivas)
                r << QStringLiteral("%1 %2 %3").arg(i.taxa).arg(i.base, 0, 'f', 2).arg(i.valor, 0, 'f', 2);
            return r;
        };

        // Each line rounded on its own: 2.00, 0.58, 3.63, 1.80, 1.03 and 1.03 (10.07; price x
        // quantity added up is 10.05). The 30 % bucket: 2.06, base 2.06 / 1.30 = 1.5846.
        DocumentoGuardado cincoTaxas;
        cincoTaxas.itens = { linha(1, 1, 2.00, 0), linha(2, 0.5, 1.15, 6), linha(3, 0.5, 7.25, 13),
            linha(4, 1, 1.80, 23), linha(5, 0.5, 2.05, 30), linha(5, 0.5, 2.05, 30) };
        cincoTaxas.valores = { 2.00, 0.58, 3.63, 1.80, 1.03, 1.03 };
        cincoTaxas.total = 10.07;
        cincoTaxas.faixas = { { 0, 2.00, 0 }, { 6, 0.55, 0.03 }, { 13, 3.21, 0.42 }, { 23, 1.46, 0.34 } };
        QVERIFY(emitidoLinhaALinha(cincoTaxas));
        FigurasImpressas f = figurasImpressas(cincoTaxas);
        QCOMPARE(texto(f.ivas),
            (QStringList { "0 2.00 0.00", "6 0.55 0.03", "13 3.21 0.42", "23 1.46 0.34", "30 1.58 0.48" }));
        QCOMPARE(f.totaisArtigos, (QList<double> { 2.00, 0.58, 3.63, 1.80, 2.06 }));

        // A slot is printed as stored.
        DocumentoGuardado guardado = cincoTaxas;
        guardado.faixas[2] = { 13, 3.20, 0.43 };
        QCOMPARE(texto(figurasImpressas(guardado).ivas).at(2), QStringLiteral("13 3.20 0.43"));

        // Slots of other rates than the lines' (none stored for them): the lines' figures.
        DocumentoGuardado outrasTaxas;
        outrasTaxas.itens = { linha(1, 0.5, 7.25, 13), linha(1, 0.5, 7.25, 13) };
        outrasTaxas.valores = { 3.63, 3.63 };
        outrasTaxas.total = 7.26;
        outrasTaxas.faixas = { { 23, 5.90, 1.36 } };
        f = figurasImpressas(outrasTaxas);
        QCOMPARE(texto(f.ivas), QStringList { "13 6.42 0.84" });
        QCOMPARE(f.totaisArtigos, QList<double> { 7.26 });
    }

    void documentoDeHoje_data()
    {
        QTest::addColumn<LinhasHoje>("linhas");
        QTest::addColumn<QStringList>("impressas");
        QTest::addColumn<QStringList>("fecho");

        // Price x quantity added up: 17.325; by rate, 4.525, 6.775 and 6.025, each rate's
        // amount rounded where the running sum is (4.53, 11.30, 17.33).
        QTest::newRow("sete linhas a tres taxas")
            << LinhasHoje { { 0, 0.5 }, { 1, 0.5 }, { 2, 1 }, { 3, 0.25 }, { 0, 0.5 }, { 4, 3 }, { 5, 0.5 } }
            << celulas({ { "1", "Sopa", "€3,15", "13%", "€3,15" }, { "0.50", "Bitoque", "€7,25", "13%", "€3,63" },
                   { "1", "Imperial", "€1,80", "23%", "€1,80" }, { "0.25", "Queijo", "€13,90", "6%", "€3,48" },
                   { "3", "Pão", "€0,35", "6%", "€1,05" }, { "0.50", "Vinho", "€8,45", "23%", "€4,23" } })
            << QStringList { "TOTAL: €17,33", "Troco: €0,00", "Multibanco: €17,33", "IVA 6%", "Base: €4,27",
                   "IVA: €0,26", "IVA 13%", "Base: €5,99", "IVA: €0,78", "IVA 23%", "Base: €4,90", "IVA: €1,13" };
        // The lines' own rounded amounts add up to the total here (3.63 + 3.63 + 3 x 0.66 =
        // 9.24 = 9.23801 rounded) and give the same VAT, yet the rows differ: 7.26 and
        // 1.98 line by line, 7.25 and 1.99 rounded once.
        QTest::newRow("arredondamentos que se compensam")
            << LinhasHoje { { 1, 0.5 }, { 6, 0.333 }, { 1, 0.5 }, { 6, 0.333 }, { 6, 0.333 } }
            << celulas({ { "1", "Bitoque", "€7,25", "13%", "€7,25" }, { "0.999", "Fiambre", "€1,99", "13%", "€1,99" } })
            << QStringList { "TOTAL: €9,24", "Troco: €0,00", "Multibanco: €9,24", "IVA 13%", "Base: €8,18",
                   "IVA: €1,06" };
    }

    // A document of today's sale: its copy prints what its receipt printed.
    void documentoDeHoje()
    {
        QFETCH(LinhasHoje, linhas);
        QFETCH(QStringList, impressas);
        QFETCH(QStringList, fecho);

        QList<ItemComanda> itens;
        for (const auto &[artigo, quantidade] : linhas) {
            const ArtigoHoje &a = CATALOGO_HOJE[artigo];
            itens << linhaTeste(idsArtigos.at(artigo), QLatin1String(a.codigo), QString::fromUtf8(a.designacao),
                a.preco, a.iva, quantidade);
        }
        const QString total = fecho.first().mid(8).replace(QLatin1Char(','), QLatin1Char('.'));
        const DocumentoEmitido doc
            = bd->db()->registarVendaReal(0, itens, { parcelaTeste(QStringLiteral("mb"), total.toDouble()) }, 1, {},
                QString(), QString(), QString(), QString(), QString());
        QVERIFY2(doc.ok, qPrintable(doc.erro));

        ReceiptDialog original(QStringLiteral("Balcão"), QStringLiteral("Ana"), itens, doc);
        const Impresso impresso = lerRecibo(&original);
        QCOMPARE(impresso.linhas, impressas);
        QCOMPARE(impresso.fecho, fecho);

        QList<ItemComanda> itensCopia;
        QString mesa;
        QString erro;
        const DocumentoEmitido copia = bd->db()->prepararReimpressao(int(doc.doc_id), itensCopia, mesa, erro);
        QVERIFY2(copia.ok, qPrintable(erro));
        ReceiptDialog segunda(mesa, QString(), itensCopia, copia);
        const Impresso reimpresso = lerRecibo(&segunda);
        QCOMPARE(reimpresso.linhas, impressas);
        QCOMPARE(reimpresso.fecho, fecho);
        QCOMPARE(reimpresso.fiscal, impresso.fiscal);
        QVERIFY(!reimpresso.qr.isNull());
        QCOMPARE(reimpresso.qr, impresso.qr);
    }
};

QTEST_MAIN(TstSegundaVia)
#include "tst_segundavia.moc"
