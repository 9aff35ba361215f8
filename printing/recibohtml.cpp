/*
 * Builds the receipt page as one HTML string and holds the rules for its rows, VAT, dates and
 * amounts. gerarHtmlRecibo works on a copy of the data, cleans the customer fields and appends the
 * blocks in printed order. Names and addresses are escaped where they enter the HTML, so the
 * functions that return shop details hand them out raw. The row, VAT and date functions prefer
 * what is stored in the document and calculate or take the current time only when it is absent.
 */
#include "printing/recibohtml.h"

#include "app/appfiscal.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "db/db_caixa.h"
#include "sales/fiscalmanager.h"

#include <QDate>
#include <QHash>
#include <QMap>

#include <cmath>

namespace {

QString esc(const QString &texto)
{
    return texto.toHtmlEscaped();
}

// Whole quantities print without decimals, others with 2 and "." (0.50, 1.25), or with
// the third a weighed quantity has (0.125 kg), so quantity x unit price reads as the row's
// total. Read to the thousandth a quantity is stored with, so lines of 0.2, 0.7 and 0.1
// joined print 1 (their sum in binary is a hair below it).
QString textoQuantidade(double q)
{
    // Three decimals decide the form: 0.5 reads 0.500 and prints 0.50, 0.125 keeps its third
    // digit, and 0.9999999999999999 reads 1.000 and prints 1.
    const QString milesimas = QString::number(q, 'f', 3);
    if (milesimas.endsWith(QLatin1String(".000")))
        return QString::number(q, 'f', 0);
    return milesimas.endsWith(QLatin1Char('0')) ? QString::number(q, 'f', 2) : milesimas;
}

// A VAT rate prints its integer part: 13.5 prints 13.
QString textoTaxa(double taxa)
{
    return QString::number(static_cast<qint64>(std::trunc(taxa)));
}

QString rotuloNif()
{
    // Serves the shop's number and the customer's alike; modules other than MZ get the NIF label.
    return AppFiscal::modulo() == QLatin1String("MZ") ? QStringLiteral("NUIT: ")
                                                       : QStringLiteral("NIF: ");
}

QString rotuloPagamento(const QString &metodo)
{
    static const QMap<QString, QString> rotulos{
        {QStringLiteral("mb"), QStringLiteral("Multibanco")},
        {QStringLiteral("cash"), QStringLiteral("Numerário")},
        {QStringLiteral("mbway"), QStringLiteral("MB Way")},
        {QStringLiteral("outros"), QStringLiteral("Outros")},
    };
    // A method not in the table prints as its own code. That code comes from the data, so
    // blocoPagamentos escapes the result.
    return rotulos.value(metodo, metodo);
}

// Escapes the pieces before they are joined: escaping the joined text would turn the HTML
// separator into visible source.
QStringList escapados(const QStringList &textos)
{
    QStringList r;
    r.reserve(textos.size());
    for (const QString &t : textos)
        r << esc(t);
    return r;
}

QString cabecaHtml()
{
    // Opens the html and body elements, which gerarHtmlRecibo closes after the last block.
    return QStringLiteral(
        "\n<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n"
        "body { font-family: 'Courier New', Courier, monospace; font-size: 13px; "
        "margin: 0; padding: 20px 30px; color: #111; background: white; }\n"
        ".center { text-align: center; }\n"
        ".right { text-align: right; }\n"
        ".bold { font-weight: bold; }\n"
        ".small { font-size: 11px; color: #555; }\n"
        ".logo { font-size: 22px; font-weight: bold; letter-spacing: 6px; margin-bottom: 6px; }\n"
        "hr.dash { border: none; border-top: 1px dashed #999; margin: 10px 0; }\n"
        "table { width: 100%; border-collapse: collapse; }\n"
        "th { font-weight: bold; border-bottom: 1px solid #ccc; padding: 4px 2px; }\n"
        "td { padding: 3px 2px; }\n"
        ".hash-box { display: inline-block; border: 1px solid #888; padding: 4px 14px; "
        "letter-spacing: 6px; font-size: 18px; font-weight: bold; margin: 8px 0; }\n"
        ".total-row { font-weight: bold; font-size: 15px; }\n"
        "</style></head><body>\n");
}

QString blocoSegundaVia(const DocumentoEmitido &doc)
{
    QString texto = QStringLiteral("2ª VIA");
    // With n_via 2 the banner reads "2ª VIA (Nº 2)"; with 0 it keeps the label alone.
    if (doc.n_via > 0)
        texto += QStringLiteral(" (Nº ") + QString::number(doc.n_via) + QLatin1Char(')');
    return QStringLiteral("<div class=\"center bold\" style=\"border:2px solid #111;padding:4px;"
                          "margin-bottom:8px;letter-spacing:2px;font-size:14px;\">")
        + texto + QStringLiteral("</div>\n");
}

// The bidirectional formatting characters: embeddings, overrides, isolates and marks.
bool controloDeDirecao(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F
        || u == 0x061C;
}

// Such a character is invisible but can change the order in which the text around it is displayed.
// Letters of right-to-left scripts are not in the set and stay.
QString semControlosDeDirecao(QString texto)
{
    texto.removeIf(controloDeDirecao);
    return texto;
}

// Prints the shop, then the document, then the customer. Optional fields that are empty add no
// element, so they leave no blank line.
QString blocoCabecalho(const DadosRecibo &d)
{
    const DocumentoEmitido &doc = d.doc;
    QString h = QStringLiteral("<div class=\"center\">\n");
    h += QStringLiteral("<div class=\"logo\">") + esc(nomeLojaOuMarca()) + QStringLiteral("</div>\n");

    const QString nomeFiscal = AppFiscal::campoLoja(QStringLiteral("nome_fiscal"));
    if (!nomeFiscal.isEmpty())
        h += QStringLiteral("<div class=\"small\" style=\"font-weight:bold;\">") + esc(nomeFiscal)
            + QStringLiteral("</div>\n");
    const QString nif = AppFiscal::campoLoja(QStringLiteral("nif"));
    if (!nif.isEmpty())
        h += QStringLiteral("<div class=\"small\">") + rotuloNif() + esc(nif) + QStringLiteral("</div>\n");

    // Joining no parts gives an empty string, for which htmlDivPequena returns nothing.
    h += htmlDivPequena(escapados(partesEnderecoLoja()).join(QStringLiteral(" &middot; ")));
    const QString telefone = AppFiscal::campoLoja(QStringLiteral("telefone"));
    if (!telefone.isEmpty())
        h += htmlDivPequena(QStringLiteral("Tel: ") + esc(telefone));
    h += htmlDivPequena(escapados(partesWebLoja()).join(QStringLiteral(" &middot; ")));

    h += QStringLiteral("<hr class=\"dash\" style=\"margin:6px 0;\">\n");
    h += QStringLiteral("<div class=\"small\">Mesa: ") + esc(d.mesa) + QStringLiteral(" &middot; ")
        + esc(d.operador) + QStringLiteral("</div>\n");
    h += QStringLiteral("<div class=\"small\">") + esc(d.dataDoc) + QStringLiteral(", ")
        + esc(d.horaDoc) + QStringLiteral("</div>\n");
    // Type FT, series A and number 12 read "FT A/12".
    h += QStringLiteral("<div class=\"small\">")
        + esc(doc.doc_type + QLatin1Char(' ') + doc.doc_serie + QLatin1Char('/')
              + QString::number(doc.numero))
        + QStringLiteral("</div>\n");
    // A table consultation is not an invoice, and under the Portuguese rules its page
    // says so.
    if (doc.doc_type == QLatin1String("CM") && AppFiscal::modulo() == QLatin1String("PT"))
        h += QStringLiteral("<div class=\"small bold\">") + esc(I18n::t(QStringLiteral("receipt.consulta_nao_fatura")))
            + QStringLiteral("</div>\n");
    if (!doc.refs_cm.isEmpty())
        h += QStringLiteral("<div class=\"small\">Origem: ")
            + escapados(doc.refs_cm).join(QStringLiteral(", ")) + QStringLiteral("</div>\n");
    h += QStringLiteral("</div>\n");

    // temClienteRecibo tests the fields printed below. A new customer line needs its field added
    // there as well, or a document with only that field would skip the whole block.
    if (temClienteRecibo(doc)) {
        h += QStringLiteral("<div style=\"margin-top:6px;text-align:left;\">\n");
        if (!doc.adq_nome.isEmpty())
            h += QStringLiteral("<div class=\"small bold\">")
                + I18n::t(QStringLiteral("receipt.cliente_nome_label")) + QLatin1Char(' ')
                + esc(doc.adq_nome) + QStringLiteral("</div>\n");
        // The final consumer's number is left out, while a name or address stored beside it still
        // prints.
        if (nifAdquirenteConta(doc.adq_nif))
            h += QStringLiteral("<div class=\"small\">") + rotuloNif() + esc(doc.adq_nif)
                + QStringLiteral("</div>\n");
        if (!doc.adq_morada.isEmpty())
            h += QStringLiteral("<div class=\"small\">")
                + I18n::t(QStringLiteral("receipt.cliente_morada_label")) + QLatin1Char(' ')
                + esc(doc.adq_morada) + QStringLiteral("</div>\n");
        // Trimming drops the joining space when one half is missing, so a locality alone prints
        // without a leading blank and two empty halves print no line.
        const QString cpLocalidade =
            (doc.adq_cp + QLatin1Char(' ') + doc.adq_localidade).trimmed();
        if (!cpLocalidade.isEmpty())
            h += QStringLiteral("<div class=\"small\">") + esc(cpLocalidade)
                + QStringLiteral("</div>\n");
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("<hr class=\"dash\">\n");
    return h;
}

QString blocoLinhas(const DadosRecibo &d)
{
    // Qt's rich text ignores a style sheet's width on tables but honours the attribute:
    // without it the table shrinks to its cells and the header wraps.
    QString h = QStringLiteral(
        "<table width=\"100%\"><tr><th style=\"text-align:center\">Qtd</th>"
        "<th style=\"text-align:left\">Descrição</th>"
        "<th style=\"text-align:right\">Preço Unit.</th>"
        "<th style=\"text-align:center\">IVA</th>"
        "<th style=\"text-align:right\">Total</th></tr>\n");
    // Rows are articles, not bill lines: lines of the same article have been merged by now.
    const QList<ArtigoRecibo> artigos = artigosDoRecibo(d.itens, d.doc);
    for (const ArtigoRecibo &a : artigos) {
        h += QStringLiteral("<tr><td style=\"text-align:center\">") + textoQuantidade(a.quantidade)
            + QStringLiteral("</td><td>") + esc(a.designacao)
            + QStringLiteral("</td><td style=\"text-align:right\">") + formatarValorRecibo(a.precoUnit())
            + QStringLiteral("</td><td style=\"text-align:center\">") + textoTaxa(a.iva)
            + QStringLiteral("%</td><td style=\"text-align:right\">") + formatarValorRecibo(a.total)
            + QStringLiteral("</td></tr>\n");
    }
    h += QStringLiteral("</table>\n<hr class=\"dash\">\n");
    return h;
}

// One line per payment. The caller skips an empty list, which would otherwise leave an empty
// element on the page.
QString blocoPagamentos(const QList<ParcelaPagamento> &pagamentos)
{
    QStringList partes;
    for (const ParcelaPagamento &p : pagamentos)
        partes << esc(rotuloPagamento(p.metodo)) + QStringLiteral(": ") + formatarValorRecibo(p.valor);
    return QStringLiteral("<div class=\"right small\" style=\"margin-top:2px;line-height:1.6;\">")
        + partes.join(QStringLiteral("<br>")) + QStringLiteral("</div>\n");
}

// Prints the rows it is given without recalculating them; ReceiptDialog puts the same rows into
// the QR text, so the two agree.
QString blocoIva(const QList<ResumoTaxaIva> &ivas)
{
    QString h = QStringLiteral("<hr class=\"dash\">\n<table width=\"100%\">\n");
    for (const ResumoTaxaIva &r : ivas) {
        h += QStringLiteral("<tr><td>IVA ") + textoTaxa(r.taxa)
            + QStringLiteral("%</td><td class=\"center\">Base: ") + formatarValorRecibo(r.base)
            + QStringLiteral("</td><td class=\"right\">IVA: ") + formatarValorRecibo(r.valor)
            + QStringLiteral("</td></tr>\n");
    }
    h += QStringLiteral("</table>\n<hr class=\"dash\">\n");
    return h;
}

QString blocoRodape(const DadosRecibo &d)
{
    // Built first because both ways out of the function end with it.
    const QString obrigado = QStringLiteral(
        "<div class=\"center small\" style=\"margin-top: 10px; font-size: 13px;\">Obrigado!</div>\n");
    // The certification text, hash characters, ATCUD and QR code print under the PT module only;
    // elsewhere temQr has no effect.
    if (AppFiscal::modulo() != QLatin1String("PT"))
        return obrigado;

    // ReceiptDialog sets modoTeste when the certificate number is 0, so the page names the test
    // keys and not a certificate 0.
    const QString certificado = d.modoTeste
        ? QStringLiteral("Nº TESTE/AT (chaves de teste)")
        : QStringLiteral("Cert. AT nº ") + QString::number(d.doc.nr_cert);
    QString h = QStringLiteral("<div class=\"center small\">Processado por programa certificado</div>\n");
    h += QStringLiteral("<div class=\"center small\">") + certificado + QStringLiteral("</div>\n");
    h += QStringLiteral("<div class=\"center\" style=\"margin: 10px 0;\"><span class=\"hash-box\">")
        + esc(d.doc.key_chrs) + QStringLiteral("</span></div>\n");
    h += QStringLiteral("<div class=\"center small\">ATCUD: ") + esc(d.doc.atcud)
        + QStringLiteral("</div>\n");
    // The image tag only names the resource "qr"; whoever shows or prints the page must supply the
    // image under that name. The tag is left out when there is none.
    if (d.temQr)
        h += QStringLiteral("<div class=\"center\" style=\"margin-top: 12px;\">"
                            "<img src=\"qr\" width=\"150\" height=\"150\"></div>\n");
    h += obrigado;
    return h;
}

} // namespace

// Merges bill lines of the same article into one row, in order of first appearance. Each row keeps
// the indexes of its lines in `itens`, so they refer to that list in that order.
QList<ArtigoRecibo> agruparArtigosRecibo(const QList<ItemComanda> &itens)
{
    QList<ArtigoRecibo> artigos;
    // Article id to row index. Rows are only appended, so an index stays right as the list grows,
    // where a pointer to a row might not.
    QHash<int, int> posicaoDoArtigo;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const ItemComanda &item = itens.at(i);
        const double bruto = item.preco_unit * item.quantidade;
        // Lines without a positive id have nothing to be matched by, so each gets its own row even
        // when the names are equal.
        if (item.artigo_id > 0) {
            const auto it = posicaoDoArtigo.constFind(item.artigo_id);
            if (it != posicaoDoArtigo.constEnd()) {
                // Name and VAT rate stay those of the first line, while quantity and gross add up:
                // 2 at 1.00 and 1 at 1.50 give quantity 3 and gross 3.50.
                ArtigoRecibo &a = artigos[it.value()];
                a.quantidade += item.quantidade;
                a.bruto += bruto;
                a.linhas.append(i);
                continue;
            }
            // Taken before the append, when the size is still the index the new row will get.
            posicaoDoArtigo.insert(item.artigo_id, artigos.size());
        }
        // The total stays 0 until the loop below rounds the finished gross.
        artigos.append({item.designacao, item.iva, item.quantidade, 0, bruto, {i}});
    }
    // Rounded once per row, as the bill's total is: two half portions at 7.25 are 7.25.
    for (ArtigoRecibo &a : artigos)
        a.total = arredondarCentimos(a.bruto);
    return artigos;
}

QList<ArtigoRecibo> artigosDoRecibo(const QList<ItemComanda> &itens, const DocumentoEmitido &doc)
{
    QList<ArtigoRecibo> artigos = agruparArtigosRecibo(itens);
    // The totals belong to these rows only when there is one for each.
    if (doc.totais_artigos_guardados.size() == artigos.size()) {
        // Totals are matched by position, so they rely on the row order of agruparArtigosRecibo; a
        // change to the grouping would put them on other rows. If three lines merge into two rows,
        // two stored totals are used, but three would be ignored and the calculated ones kept.
        for (qsizetype i = 0; i < artigos.size(); ++i)
            artigos[i].total = doc.totais_artigos_guardados.at(i);
    }
    return artigos;
}

QList<ResumoTaxaIva> ivasDoRecibo(const QList<ItemComanda> &itens, const DocumentoEmitido &doc)
{
    // The rows stored with the document win; the bill lines are summed up only when there are
    // none.
    return doc.ivas_guardados.isEmpty() ? FiscalManager::resumoIva(itens) : doc.ivas_guardados;
}

DataHoraRecibo dataHoraRecibo(const DocumentoEmitido &doc, const QDateTime &agora)
{
    DataHoraRecibo r{agora.toString(QStringLiteral("dd/MM/yyyy")),
                     agora.toString(QStringLiteral("HH:mm:ss"))};
    // The stored time is read only together with a stored date. A document with a date but no time
    // keeps the time of `agora`. A date in another format parses as invalid and gives an empty
    // text.
    if (!doc.d_doc.isEmpty()) {
        r.data = QDate::fromString(doc.d_doc, QStringLiteral("yyyy-MM-dd"))
                     .toString(QStringLiteral("dd/MM/yyyy"));
        if (!doc.h_doc.isEmpty())
            r.hora = doc.h_doc;
    }
    return r;
}

// Starts from the printed date, so the code and the page carry the same day. A text that does not
// parse, such as an empty one, gives an empty string.
QString dataQrRecibo(const QString &dataImpressa)
{
    return QDate::fromString(dataImpressa, QStringLiteral("dd/MM/yyyy"))
        .toString(QStringLiteral("yyyyMMdd"));
}

// Returns only the parts that have text, unescaped: the caller must escape each one before it goes
// into HTML.
QStringList partesEnderecoLoja()
{
    QStringList partes;
    const QString morada = AppFiscal::campoLoja(QStringLiteral("morada"));
    if (!morada.isEmpty())
        partes << morada;
    const QString cpLocalidade = (AppFiscal::campoLoja(QStringLiteral("cp")) + QLatin1Char(' ')
                                  + AppFiscal::campoLoja(QStringLiteral("localidade")))
                                     .trimmed();
    if (!cpLocalidade.isEmpty())
        partes << cpLocalidade;
    const QString pais = AppFiscal::campoLoja(QStringLiteral("pais"));
    if (!pais.isEmpty())
        partes << pais;
    return partes;
}

// Email first, then site, unescaped like the address parts.
QStringList partesWebLoja()
{
    QStringList partes;
    for (const char *campo : {"email", "site"}) {
        const QString valor = AppFiscal::campoLoja(QString::fromLatin1(campo));
        if (!valor.isEmpty())
            partes << valor;
    }
    return partes;
}

void limparDadosClienteRecibo(DocumentoEmitido &doc)
{
    // Pointers let the loop rewrite the fields in place. A field made up only of these characters
    // becomes empty, and since this runs before the page is built, it prints no line. A new
    // customer field has to be listed here to be cleaned.
    for (QString *texto : {&doc.adq_nome, &doc.adq_nif, &doc.adq_morada, &doc.adq_cp, &doc.adq_localidade})
        *texto = semControlosDeDirecao(*texto);
}

// The final consumer's number stands for no identified customer and counts the same as an empty
// one.
bool nifAdquirenteConta(const QString &nif)
{
    return !nif.isEmpty() && nif != QLatin1String(FiscalManager::NIF_CONSUMIDOR_FINAL);
}

bool temClienteRecibo(const DocumentoEmitido &doc)
{
    return nifAdquirenteConta(doc.adq_nif) || !doc.adq_nome.isEmpty() || !doc.adq_morada.isEmpty()
        || !doc.adq_cp.isEmpty() || !doc.adq_localidade.isEmpty();
}

// Both arguments go into the HTML as they are, so the caller escapes the text first. It may hold
// markup, as the joined address does.
QString htmlDivPequena(const QString &texto, const QString &atributos)
{
    if (texto.isEmpty())
        return QString();
    return QStringLiteral("<div class=\"small\"") + (atributos.isEmpty() ? QString() : QLatin1Char(' ') + atributos)
        + QLatin1Char('>') + texto + QStringLiteral("</div>\n");
}

QString formatarValorRecibo(double valor)
{
    // Works in whole cents and takes the sign off first, because -5 / 100 is 0 and would lose it.
    // -0.05 becomes -5 cents and prints "-0,05" after the currency text; 1234.5 prints 1234,50
    // without a thousands separator.
    const qint64 centimos = emCentimos(valor);
    const qint64 absoluto = centimos < 0 ? -centimos : centimos;
    return AppFiscal::moeda() + (centimos < 0 ? QStringLiteral("-") : QString())
        + QString::number(absoluto / 100) + QLatin1Char(',')
        + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

QString gerarHtmlRecibo(const DadosRecibo &dadosRecebidos)
{
    // The cleaning below changes the document, so it works on a copy and leaves the caller's data
    // alone.
    DadosRecibo dados = dadosRecebidos;
    limparDadosClienteRecibo(dados.doc);
    QString html = cabecaHtml();
    if (dados.doc.segunda_via)
        html += blocoSegundaVia(dados.doc);
    html += blocoCabecalho(dados);
    html += blocoLinhas(dados);
    // The total is the document's own, not a sum of the rows above it.
    html += QStringLiteral("<div class=\"right total-row\">TOTAL: ") + formatarValorRecibo(dados.doc.total)
        + QStringLiteral("</div>\n");
    // Printed even when the change is zero.
    html += QStringLiteral("<div class=\"right small\">Troco: ") + formatarValorRecibo(dados.doc.troco)
        + QStringLiteral("</div>\n");
    if (!dados.doc.pagamentos.isEmpty())
        html += blocoPagamentos(dados.doc.pagamentos);
    html += blocoIva(dados.ivas);
    html += blocoRodape(dados);
    // Comes after the footer under every fiscal module.
    const QString slogan = AppFiscal::campoLoja(QStringLiteral("slogan"));
    if (!slogan.isEmpty())
        html += QStringLiteral("<div class=\"center small\" style=\"font-style:italic; margin-top: 6px;\">")
            + esc(slogan) + QStringLiteral("</div>\n");
    html += QStringLiteral("</body></html>");
    return html;
}
