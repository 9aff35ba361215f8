/*
 * Assembles each receipt by joining small HTML fragments in print order and returns the page as
 * one string. The helpers share no state, but order matters: cabecalho opens the document and its
 * body, fim closes both, and everything between them relies on the style classes cabecalho
 * declares. Escaping is split between the helpers: dinheiro, ouTraco and designacaoOuCodigo return
 * text ready for markup, while titulo, linhaPequena and th insert what they get unchanged, so
 * their callers escape first. The closing receipt adds table sections built by looping over the
 * lists of its period summary.
 */
#include "cash/recibocaixa.h"

#include "app/appfiscal.h"
#include "app/dinheiro.h"

#include <cmath>

namespace {

const QString EM_DASH = QStringLiteral("—");

QString esc(const QString &texto)
{
    return texto.toHtmlEscaped();
}

// The currency symbol comes from the fiscal context, so the finished text is escaped as a whole
// before it enters the markup.
QString dinheiro(double valor)
{
    return esc(formatarValorReciboCaixa(valor));
}

// Quantities print without decimals when whole, else with two and a ".", unlike money.
QString quantidade(double q)
{
    // The test is on the exact value, not on the rounded one: 3 prints as "3" and 2.5 as "2.50",
    // while 2.999 is not whole and prints as "3.00".
    if (q == std::trunc(q))
        return QString::number(q, 'f', 0);
    return QString::number(q, 'f', 2);
}

// Keeps a table cell from looking blank when the value is missing. Only a truly empty text gets
// the dash; one made of blanks is printed as it is.
QString ouTraco(const QString &texto)
{
    return texto.isEmpty() ? EM_DASH : esc(texto);
}

// The choice is made on the raw texts and the chosen one is escaped once. With both empty the
// result is empty too, without a dash.
QString designacaoOuCodigo(const QString &designacao, const QString &codigo)
{
    return esc(designacao.isEmpty() ? codigo : designacao);
}

// Leaves the body element open for the fragments that follow, so a page is complete only once
// fim() has been appended. It already ends with a dashed rule, which is why the receipts go
// straight on to their title.
QString cabecalho(const QString &loja)
{
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>\n"
               "body { font-family: 'Courier New', Courier, monospace; font-size: 13px;"
               " margin: 0; padding: 20px 30px; color: #111; background: white; }\n"
               ".center { text-align: center; }\n"
               ".right { text-align: right; }\n"
               ".bold { font-weight: bold; }\n"
               ".small { font-size: 11px; color: #555; }\n"
               ".logo { font-size: 20px; font-weight: bold; letter-spacing: 4px; margin-bottom: 6px; }\n"
               "hr.dash { border: none; border-top: 1px dashed #999; margin: 10px 0; }\n"
               "table { width: 100%; border-collapse: collapse; }\n"
               "th { font-weight: bold; border-bottom: 1px solid #ccc; padding: 4px 2px; }\n"
               "td { padding: 3px 2px; }\n"
               ".total-row { font-weight: bold; font-size: 15px; }\n"
               ".assinatura-linha { border-top: 1px solid #333; margin-top: 55px; padding-top: 4px; }\n"
               "</style></head><body>\n")
        + QStringLiteral("<div class=\"center\"><div class=\"logo\">") + esc(loja)
        + QStringLiteral("</div></div>\n") + QStringLiteral("<hr class=\"dash\">\n");
}

// Inserts texto as markup. A caller with a variable text escapes it first, as
// htmlReciboCaixaMovimento does with tipoMov.
QString titulo(const QString &texto)
{
    return QStringLiteral("<div class=\"center bold\" style=\"font-size:15px;\">") + texto
        + QStringLiteral("</div>\n");
}

// Does not escape, because the closing receipt passes a "&middot;" entity between name and date;
// escaping here would print the entity's letters instead of the dot.
QString linhaPequena(const QString &texto)
{
    return QStringLiteral("<div class=\"small\">") + texto + QStringLiteral("</div>\n");
}

QString regra()
{
    return QStringLiteral("<hr class=\"dash\">\n");
}

QString rodape()
{
    return QStringLiteral("<div class=\"center small\" style=\"margin-top: 10px;\">"
                          "Documento interno — sem valor fiscal</div>\n");
}

QString fim()
{
    return QStringLiteral("</body></html>");
}

// Header cell aligned by an inline style ("left", "center" or "right").
QString th(const char *alinhamento, const QString &texto)
{
    // The alignment is substituted before texto is appended, so a "%1" inside a heading would not
    // be taken for a placeholder.
    return QStringLiteral("<th style=\"text-align:%1\">").arg(QLatin1String(alinhamento)) + texto
        + QStringLiteral("</th>");
}

// Document rows and their detail rows share one table of four columns, so a change in the number
// of columns must be made in the heading, in both kinds of row and in the colspan below. The
// section brings its own closing rule.
QString seccaoDocumentosAnulados(const QList<DocumentoAnulado> &anulacoes)
{
    QString h = QStringLiteral("<div class=\"bold small\" style=\"margin-bottom:4px;\">"
                               "Anulações de Documentos</div>\n<table><tr>")
        + th("left", QStringLiteral("Doc")) + th("left", QStringLiteral("Hora"))
        + th("right", QStringLiteral("Valor")) + th("left", QStringLiteral("Operador"))
        + QStringLiteral("</tr>\n");
    for (const DocumentoAnulado &d : anulacoes) {
        // The time is cut to its first five characters: "14:35:20" prints as "14:35", and a
        // shorter text stays whole.
        h += QStringLiteral("<tr><td class=\"bold\">") + esc(d.doc_type) + QLatin1Char(' ')
            + esc(d.doc_serie) + QLatin1Char('/') + QString::number(d.numero)
            + QStringLiteral("</td><td>") + esc(d.h_doc.left(5))
            + QStringLiteral("</td><td class=\"right bold\">") + dinheiro(d.tot_valor)
            + QStringLiteral("</td><td>") + ouTraco(d.operador) + QStringLiteral("</td></tr>\n");
        // Detail rows borrow the document's columns: the quantity falls under "Hora", the amount
        // under "Valor", and an empty fourth cell completes the row.
        for (const LinhaAnulada &l : d.linhas) {
            h += QStringLiteral("<tr><td class=\"small\" style=\"color:#555;padding-left:14px;\">– ")
                + designacaoOuCodigo(l.designacao, l.codigo)
                + QStringLiteral("</td><td class=\"small center\" style=\"color:#555;\">")
                + quantidade(l.quantidade)
                + QStringLiteral("</td><td class=\"right small\" style=\"color:#555;\">")
                + dinheiro(l.valor) + QStringLiteral("</td><td></td></tr>\n");
        }
        if (d.linhas.isEmpty())
            h += QStringLiteral("<tr><td colspan=\"4\" class=\"small\" style=\"color:#999;padding-left:14px;\">"
                                "Sem linhas registadas.</td></tr>\n");
    }
    return h + QStringLiteral("</table>\n") + regra();
}

QString seccaoPedidosAnulados(const QList<PedidoAnulado> &pedidos)
{
    QString h = QStringLiteral("<div class=\"bold small\" style=\"margin-bottom:4px;\">"
                               "Artigos Anulados (pedidos)</div>\n<table><tr>")
        + th("left", QStringLiteral("Hora")) + th("left", QStringLiteral("Mesa"))
        + th("left", QStringLiteral("Artigo")) + th("center", QStringLiteral("Qtd"))
        + th("left", QStringLiteral("Operador")) + QStringLiteral("</tr>\n");
    for (const PedidoAnulado &p : pedidos) {
        // Skips the ten characters of a date and one separator, then takes five: "YYYY-MM-DD
        // 14:35:20" gives "14:35". A text of eleven characters or fewer gives an empty cell.
        h += QStringLiteral("<tr><td>") + esc(p.criado_em.mid(11, 5)) + QStringLiteral("</td><td>")
            + ouTraco(p.mesa_nome) + QStringLiteral("</td><td>")
            + designacaoOuCodigo(p.designacao, p.codigo) + QStringLiteral("</td><td class=\"center\">")
            + quantidade(p.qtd) + QStringLiteral("</td><td>") + ouTraco(p.operador)
            + QStringLiteral("</td></tr>\n");
    }
    return h + QStringLiteral("</table>\n") + regra();
}

} // namespace

QString formatarValorReciboCaixa(double valor)
{
    // Built from whole cents: the amount is rounded as the decimal it stands for and a
    // value that rounds to zero never prints as "-0,00".
    const qint64 centimos = emCentimos(valor);
    // The digits are taken from the magnitude because a C++ remainder keeps the sign: for -507
    // cents, -507 % 100 would be -7. With 507 the parts are 5 and 7.
    const qint64 absoluto = centimos < 0 ? -centimos : centimos;
    // The sign comes from the cents, not from the integer part, so -50 cents still prints "-0,50".
    // Padding turns a remainder of 7 into "07"; without it 5,07 would read as 5,7.
    return AppFiscal::moeda() + (centimos < 0 ? QStringLiteral("-") : QString())
        + QString::number(absoluto / 100) + QLatin1Char(',')
        + QString::number(absoluto % 100).rightJustified(2, QLatin1Char('0'));
}

// The operator and the date are escaped here because linhaPequena does not do it; the session
// number is an int and needs no escaping. An empty operator leaves the label with nothing after
// it, since ouTraco is not used.
QString htmlReciboCaixaAbertura(const QString &loja, int sessaoId, const QString &operador,
                                const QString &dataHora, double fundo)
{
    return cabecalho(loja) + titulo(QStringLiteral("ABERTURA DE CAIXA #") + QString::number(sessaoId))
        + regra() + linhaPequena(QStringLiteral("Aberta por: ") + esc(operador))
        + linhaPequena(QStringLiteral("Data/Hora: ") + esc(dataHora)) + regra()
        + QStringLiteral("<div class=\"right total-row\">Fundo de maneio: ") + dinheiro(fundo)
        + QStringLiteral("</div>\n") + regra() + rodape() + fim();
}

QString htmlReciboCaixaMovimento(const QString &loja, int sessaoId, const QString &tipoMov,
                                 const QString &operador, const QString &dataHora, double valor,
                                 const QString &motivo)
{
    // Uppercasing comes before escaping so that the entities stay as esc writes them: "a&b"
    // becomes "A&amp;B", not "A&AMP;B".
    QString h = cabecalho(loja)
        + titulo(esc(tipoMov.toUpper()) + QStringLiteral(" DE CAIXA #") + QString::number(sessaoId))
        + regra() + linhaPequena(QStringLiteral("Operador: ") + esc(operador))
        + linhaPequena(QStringLiteral("Data/Hora: ") + esc(dataHora));
    // Without a reason the whole line is left out, label included.
    if (!motivo.isEmpty())
        h += linhaPequena(QStringLiteral("Motivo: ") + esc(motivo));
    h += regra() + QStringLiteral("<div class=\"right total-row\">Valor: ") + dinheiro(valor)
        + QStringLiteral("</div>\n") + regra()
        + QStringLiteral("<div style=\"margin-top: 10px;\"><div class=\"assinatura-linha\">Assinatura</div></div>\n")
        + rodape() + fim();
    return h;
}

// Lays out figures that were already worked out: no total, balance or difference is calculated or
// compared here, so the caller must supply values that agree with one another.
QString htmlReciboCaixaFecho(const QString &loja, const FechoCaixaRecibo &f)
{
    const ResumoVendasPeriodo &r = f.resumo;
    QString h = cabecalho(loja)
        + titulo(QStringLiteral("FECHO DE CAIXA #") + QString::number(f.sessaoId)) + regra()
        + linhaPequena(QStringLiteral("Aberta por: ") + esc(f.abertaPor) + QStringLiteral(" &middot; ")
                       + esc(f.dataAbertura))
        + linhaPequena(QStringLiteral("Fechada por: ") + esc(f.fechadaPor) + QStringLiteral(" &middot; ")
                       + esc(f.dataFecho))
        + regra();

    h += QStringLiteral("<table><tr>") + th("left", QStringLiteral("IVA")) + th("right", QStringLiteral("Base"))
        + th("right", QStringLiteral("Valor")) + QStringLiteral("</tr>\n");
    for (const ResumoTaxaIva &iva : r.resumoIva) {
        // The rate's integer part, truncated toward zero: 13.5 prints as 13%.
        h += QStringLiteral("<tr><td>") + QString::number(static_cast<qint64>(std::trunc(iva.taxa)))
            + QStringLiteral("%</td><td class=\"right\">") + dinheiro(iva.base)
            + QStringLiteral("</td><td class=\"right\">") + dinheiro(iva.valor)
            + QStringLiteral("</td></tr>\n");
    }
    h += QStringLiteral("</table>\n") + regra();

    // This is the summary's own total, not a sum of the VAT rows printed above it.
    h += QStringLiteral("<div class=\"right total-row\">TOTAL VENDAS: ") + dinheiro(r.totValor)
        + QStringLiteral("</div>\n<div class=\"right small\">") + QString::number(r.nDocs)
        + QStringLiteral(" documento(s)</div>\n") + regra();

    h += QStringLiteral("<table><tr>") + th("left", QStringLiteral("Método"))
        + th("center", QStringLiteral("Nº")) + th("right", QStringLiteral("Total"))
        + QStringLiteral("</tr>\n");
    for (const VendaPorMetodo &m : r.porMetodo) {
        h += QStringLiteral("<tr><td>") + esc(m.metodo) + QStringLiteral("</td><td class=\"center\">")
            + QString::number(m.n) + QStringLiteral("</td><td class=\"right\">") + dinheiro(m.total)
            + QStringLiteral("</td></tr>\n");
    }
    h += QStringLiteral("</table>\n") + regra();

    h += QStringLiteral("<div class=\"bold small\" style=\"margin-bottom:4px;\">Vendas por Artigo</div>\n");
    // An empty article list gets a sentence in place of the table, whereas the VAT and payment
    // tables keep their headings even without rows.
    if (r.vendasArtigos.isEmpty()) {
        h += QStringLiteral("<div class=\"center small\" style=\"color:#777;\">Sem vendas no período.</div>\n");
    } else {
        h += QStringLiteral("<table><tr>") + th("left", QStringLiteral("Artigo"))
            + th("center", QStringLiteral("Qtd")) + th("right", QStringLiteral("Total"))
            + QStringLiteral("</tr>\n");
        for (const VendaArtigo &a : r.vendasArtigos) {
            h += QStringLiteral("<tr><td>") + designacaoOuCodigo(a.designacao, a.codigo)
                + QStringLiteral("</td><td class=\"center\">") + quantidade(a.qtd)
                + QStringLiteral("</td><td class=\"right\">") + dinheiro(a.total)
                + QStringLiteral("</td></tr>\n");
        }
        h += QStringLiteral("</table>\n");
    }
    h += regra();

    // Both cancellation sections are optional and end with their own rule, so leaving one out does
    // not put two dashed lines together.
    if (!r.anulacoes.isEmpty())
        h += seccaoDocumentosAnulados(r.anulacoes);
    if (!r.pedidosAnulados.isEmpty())
        h += seccaoPedidosAnulados(r.pedidosAnulados);

    h += QStringLiteral("<div class=\"right\">Saldo esperado: ") + dinheiro(f.saldoEsperado)
        + QStringLiteral("</div>\n");
    // Without a count, saldoContado and diferenca are ignored whatever they hold, so their zero
    // defaults do not appear as a counted balance of nothing.
    if (f.comContagem) {
        h += QStringLiteral("<div class=\"right\">Saldo contado: ") + dinheiro(f.saldoContado)
            + QStringLiteral("</div>\n<div class=\"right bold\">Diferença: ") + dinheiro(f.diferenca)
            + QStringLiteral("</div>\n");
    }
    return h + rodape() + fim();
}
