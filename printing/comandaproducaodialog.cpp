/*
 * Shows production tickets as HTML cards in a modal window with its own header bar. The
 * constructor copies the tickets and then builds the widgets, which in turn has the page
 * generated: one table cell per ticket, the cells of a group joined in a row, the groups joined in
 * the body. The finished page is kept as a string beside the browser that displays it. Nothing
 * regenerates it afterwards, so the members that the page reads must be set before the widgets are
 * built.
 */
#include "printing/comandaproducaodialog.h"

#include "app/i18n.h"
#include "printing/comandaproducao.h"
#include "ui/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace cor = tema::cor;
namespace medida = tema::medida;

namespace {

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

} // namespace

// The time is read once here, so every card of the page carries the same minute, however long the
// dialog stays open.
ComandaProducaoDialog::ComandaProducaoDialog(const QList<ComandaProducao> &novas_,
                                             const QList<ComandaProducao> &anuladas_,
                                             const QString &mesa_, const QString &operador_,
                                             QWidget *parent)
    : QDialog(parent)
    , novas(novas_)
    , anuladas(anuladas_)
    , mesa(mesa_)
    , operador(operador_)
    , dataHora(dataHoraProducao())
{
    setObjectName(QStringLiteral("ComandaProducaoDialog"));
    // Without a window frame there is no system close button; the header built in construirUi
    // supplies one.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setMinimumSize(680, 560);
    construirUi();
}

QString ComandaProducaoDialog::html() const
{
    // The markup as generated, not the browser's toHtml(), which would return Qt's own rewriting
    // of it.
    return paginaHtml;
}

void ComandaProducaoDialog::construirUi()
{
    setStyleSheet(QStringLiteral("background: %1;").arg(cor::controlo));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto *cabecalho = new QWidget(this);
    cabecalho->setFixedHeight(medida::alturaBarra);
    cabecalho->setStyleSheet(tema::estiloBarraPrevisao());
    auto *linhaCab = new QHBoxLayout(cabecalho);
    linhaCab->setContentsMargins(16, 0, 16, 0);

    // The title's own text begins with its icon.
    auto *titulo = new QLabel(t("comanda.producao_titulo"), cabecalho);
    titulo->setObjectName(QStringLiteral("tituloProducao"));
    titulo->setStyleSheet(QStringLiteral(
        "font-size: 17px; font-weight: bold; color: %1; background: transparent;")
                              .arg(cor::textoBrilhante));
    linhaCab->addWidget(titulo);
    linhaCab->addStretch();

    auto *fechar = new QPushButton(t("comum.fechar"), cabecalho);
    fechar->setObjectName(QStringLiteral("botaoFecharProducao"));
    fechar->setFocusPolicy(Qt::NoFocus);
    fechar->setFixedHeight(medida::alturaBotaoBarra);
    fechar->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; border: none; color: %2; border-radius: 6px; "
        "font-size: 13px; font-weight: bold; padding: 0 22px; min-height: 0; }"
        "QPushButton:hover { background: %3; }")
                              .arg(cor::fecharProducao, cor::textoSobreCor, cor::destaqueEscuro));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    linhaCab->addWidget(fechar);
    raiz->addWidget(cabecalho);

    pagina = new QTextBrowser(this);
    pagina->setObjectName(QStringLiteral("paginaProducao"));
    // A link in the page can neither replace the cards nor open another program.
    pagina->setOpenLinks(false);
    pagina->setOpenExternalLinks(false);
    pagina->setStyleSheet(QStringLiteral("QTextBrowser { background: %1; border: none; }").arg(cor::fundoProducao));
    paginaHtml = gerarHtml();
    pagina->setHtml(paginaHtml);
    // The stretch factor gives the page all the height that the fixed header leaves.
    raiz->addWidget(pagina, 1);
}

QString ComandaProducaoDialog::gerarHtml() const
{
    QString cartoesNovas;
    for (const ComandaProducao &c : novas)
        cartoesNovas += htmlCartao(c, false);
    QString cartoesAnuladas;
    for (const ComandaProducao &c : anuladas)
        cartoesAnuladas += htmlCartao(c, true);

    // A group of cards in one row under its heading, `margemTopo` pixels below what is above.
    const auto seccao = [](const QString &titulo, const QString &cartoes, QLatin1String corTitulo, int margemTopo) {
        // One arg() call with several strings fills the template in a single pass, so a "%1"
        // inside a card's text stays text; chained calls would replace it. That form takes only
        // strings, hence the margin's conversion.
        return QStringLiteral("<div style='color:%3;font-size:14px;font-weight:700;margin:%4px 0 4px 6px;'>%1</div>"
                              "<table style='border-collapse:collapse;'><tr>%2</tr></table>")
            .arg(titulo, cartoes, corTitulo, QString::number(margemTopo));
    };
    QString corpo;
    // A group without tickets leaves out its heading too; with both lists empty the body is blank.
    if (!cartoesNovas.isEmpty())
        corpo += seccao(t("comanda.producao_titulo"), cartoesNovas, cor::textoBrilhante, 6);
    if (!cartoesAnuladas.isEmpty())
        corpo += seccao(t("comanda.producao_anulacoes_titulo"), cartoesAnuladas, cor::tituloAnuladas, 14);

    return QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'></head>"
                          "<body style='font-family: \"Courier New\", Courier, monospace; "
                          "margin:14px; background:%2;'>%1</body></html>")
        .arg(corpo, cor::fundoProducao);
}

// Returns a bare table cell, valid only inside the row that gerarHtml puts around a group. A
// cancelled ticket differs by its thicker border, its colour, its badge and the minus before each
// quantity.
QString ComandaProducaoDialog::htmlCartao(const ComandaProducao &comanda, bool anulada) const
{
    const QString borda = anulada ? QStringLiteral("2px solid %1").arg(tema::cor::talaoAnulado)
                                  : QStringLiteral("1px solid %1").arg(tema::cor::talaoBorda);
    const QString cor = anulada ? tema::cor::talaoAnulado : tema::cor::talaoTinta;
    const QString prefixo = anulada ? QStringLiteral("&minus;") : QString();

    QString linhas;
    for (const LinhaProducao &l : comanda.linhas) {
        QString comentario;
        // Upper case comes before escaping: the other way round "&amp;" would become "&AMP;" and
        // the entities would be damaged. A comment of blanks alone adds no line.
        if (!l.comentarios.trimmed().isEmpty())
            comentario = QStringLiteral("<br><span style='font-style:italic;font-weight:700;font-size:16px;'>💬 %1</span>")
                             .arg(l.comentarios.toUpper().toHtmlEscaped());
        // A quantity of 2 reads "2×" on a new ticket and "−2×" on a cancelled one. The name is
        // escaped here; the comment is already markup and goes in as it is.
        linhas += QStringLiteral(
                      "<tr><td style='padding:5px 0;border-bottom:1px dashed %6;font-weight:800;color:%1;"
                      "width:46px;vertical-align:top;'>%2%3&times;</td>"
                      "<td style='padding:5px 0;border-bottom:1px dashed %6;color:%1;'>%4%5</td></tr>")
                      .arg(cor, prefixo, textoQuantidadeProducao(l.qtd), l.designacao.toHtmlEscaped(),
                           comentario, tema::cor::talaoPicotado);
    }

    const QString selo = anulada
        ? QStringLiteral("<div style='text-align:center;font-weight:800;font-size:12px;color:%2;"
                         "letter-spacing:1px;padding-bottom:6px;'>%1</div>")
              .arg(t("comanda.producao_anulacao_badge"), tema::cor::talaoAnulado)
        : QString();

    // A screen route gets a translated suffix after its name. Both parts are escaped together when
    // the card is filled in.
    QString impressora = comanda.rota.impressora;
    if (comanda.rota.tipo == QLatin1String("ecra"))
        impressora += QStringLiteral(" · ") + t("gestao.tipo_ecra_curto");

    // Arguments match the placeholders by number, %1 to %13, not by their place in the markup: the
    // paper and ink colours come last in the list but are used first. The single pass matters here
    // as well, since the rows at %10 hold item names that may contain a percent sign and a digit.
    // The badge and the rows are finished markup; the section key, printer, table and operator are
    // plain text and are escaped.
    return QStringLiteral(
               "<td style='vertical-align:top;padding:10px;'><div style='background:%11;color:%12;"
               "border-radius:8px;padding:14px 16px;width:250px;border:%1;'>%2"
               "<div style='text-align:center;font-weight:800;font-size:16px;border-bottom:2px solid %3;"
               "padding-bottom:6px;margin-bottom:8px;color:%3;'>%4</div>"
               "<div style='font-size:11px;color:%13;margin-bottom:8px;line-height:1.5;'>🖨️ %5<br>"
               "%6: <b>%7</b> · %8<br>%9</div>"
               "<table style='width:100%;border-collapse:collapse;font-size:15px;'>%10</table></div></td>")
        .arg(borda, selo, cor, comanda.chave.toHtmlEscaped(), impressora.toHtmlEscaped(),
             t("comanda.mesa_label"), mesa.toHtmlEscaped(), operador.toHtmlEscaped(), dataHora, linhas,
             tema::cor::papel, tema::cor::talaoTinta, tema::cor::talaoDetalhe);
}
