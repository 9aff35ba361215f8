// The console's reports page: the sales of a period by VAT rate, payment method, article
// or operator, as a table with a summary line, printed as HTML for the whole period or
// day by day.

#include "ui/management/gestaowidget.h"

#include "app/databasemanager.h"
#include "printing/molduraprevisaorecibo.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cor = tema::cor;
namespace medida = tema::medida;

namespace {

using gestao::t;

// The four report kinds, by id: the kind button's key and name, the list of the report
// map it shows and its column headers.
struct TipoRelatorio {
    // Translation key of the button's text, used again as the title of the printout.
    const char *botao;
    // Object name of the button; it is not shown to the user.
    const char *nomeBotao;
    // Key in the report map whose value is the list of rows for this kind.
    const char *lista;
    // Must have as many titles as celulas gives texts for the kind, in the same order: the table
    // takes its column count from here, and a cell beyond it would have no column.
    QList<const char *> colunas;
};

// Sizes the table of kinds and the button array, and bounds tipoValido. A fifth kind needs an
// entry in tipo, a case in celulas and a button member as well.
const int NUMERO_TIPOS = 4;

// The id is used as an index without a check, so callers pass it through tipoValido first or, like
// the loop that makes the buttons, stay below NUMERO_TIPOS.
const TipoRelatorio &tipo(int id)
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const TipoRelatorio tipos[NUMERO_TIPOS] = {
        { "gestao.rel_iva", "relBotaoIva", "resumoIva",
            { "gestao.rel_col_taxa", "gestao.rel_col_base", "gestao.rel_col_iva", "gestao.rel_col_total" } },
        { "gestao.rel_pagamento", "relBotaoPagamento", "porMetodo",
            { "gestao.rel_col_metodo", "gestao.rel_col_ndocs", "gestao.rel_col_total" } },
        { "gestao.rel_artigos", "relBotaoArtigos", "vendasArtigos",
            { "gestao.rel_col_codigo", "gestao.col_artigo", "gestao.rel_col_qtd", "gestao.rel_col_total" } },
        { "gestao.rel_operador", "relBotaoOperador", "vendasOperador",
            { "gestao.rel_col_operador", "gestao.rel_col_ndocs", "gestao.rel_col_total" } },
    };
    return tipos[id];
}

bool tipoValido(int id)
{
    return id >= 0 && id < NUMERO_TIPOS;
}

QStringList cabecalhos(int id)
{
    QStringList textos;
    if (tipoValido(id)) {
        // Translated at each call: the next redraw or printout follows the language in use then.
        for (const char *chave : tipo(id).colunas)
            textos << t(chave);
    }
    return textos;
}

QVariantList linhasDoTipo(int id, const QVariantMap &relatorio)
{
    // An unknown kind and a report without this list both give an empty list, which shows as a
    // table with no rows.
    return tipoValido(id) ? relatorio.value(QString::fromLatin1(tipo(id).lista)).toList() : QVariantList();
}

// The cells of one element of the kind's list, as the screen and the printout show them.
// Rates and quantities use a plain decimal point; money the console's text.
QStringList celulas(int id, const QVariantMap &e)
{
    // A key missing from the element reads as an empty text or as zero, so a partial row still
    // fills all its columns.
    auto texto = [&e](const char *chave) { return e.value(QString::fromLatin1(chave)).toString(); };
    auto numero = [&e](const char *chave) { return e.value(QString::fromLatin1(chave)).toDouble(); };
    auto dinheiro = [&numero](const char *chave) { return GestaoWidget::formatarValor(numero(chave)); };
    // The case numbers are the positions in tipo's table and have to move with them.
    switch (id) {
    case 0:
        // The rate is already a percentage and is only formatted. The list brings no total, so it
        // is added up here: a rate of 23, a base of 100 and a tax of 23 give "23.00%" and a total
        // of 123.
        return { QString::number(numero("taxa"), 'f', 2) + QLatin1Char('%'), dinheiro("base"), dinheiro("valor"),
            GestaoWidget::formatarValor(numero("base") + numero("valor")) };
    case 1:
        return { texto("metodo"), QString::number(e.value(QStringLiteral("n")).toInt()), dinheiro("total") };
    case 2:
        // Three decimals for quantities, so that fractions such as weights show: 1.5 becomes
        // "1.500".
        return { texto("codigo"), texto("designacao"), QString::number(numero("qtd"), 'f', 3), dinheiro("total") };
    case 3:
        return { texto("operador"), QString::number(e.value(QStringLiteral("n")).toInt()), dinheiro("total") };
    default:
        return {};
    }
}

QString resumo(const QVariantMap &relatorio)
{
    // The count and the total come from the report's own fields, not from adding up the rows, so
    // the line is the same whichever kind is shown. An empty report gives zeros.
    return t("gestao.rel_resumo",
        { { QStringLiteral("n"), QString::number(relatorio.value(QStringLiteral("nDocs")).toInt()) },
            { QStringLiteral("total"),
                GestaoWidget::formatarValor(relatorio.value(QStringLiteral("totValor")).toDouble()) } });
}

const QString ESTILO_ROTULO = QStringLiteral("color: %1; background: transparent; font-size: 13px;").arg(cor::texto);

// Used both to ask the database for a period and to read back the day of each daily report, so the
// two directions must agree.
const QString FORMATO_BD = QStringLiteral("yyyy-MM-dd");
const QString FORMATO_ECRA = QStringLiteral("dd/MM/yyyy");

} // namespace

QWidget *GestaoWidget::criarPaginaRelatorios()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaRelatorios"));
    QVBoxLayout *layout = gestao::layoutDePagina(pagina);

    auto *periodo = new QHBoxLayout;
    const QDate hoje = QDate::currentDate();
    relRotuloDe = new QLabel(t("gestao.rel_de"), pagina);
    relRotuloDe->setStyleSheet(ESTILO_ROTULO);
    // The period starts as the current month so far: opened on the 17th, it runs from the 1st to
    // the 17th.
    relDataDe = gestao::criarCampoData(QDate(hoje.year(), hoje.month(), 1), "relDataDe", pagina);
    relRotuloAte = new QLabel(t("gestao.rel_ate"), pagina);
    relRotuloAte->setStyleSheet(ESTILO_ROTULO);
    relDataAte = gestao::criarCampoData(hoje, "relDataAte", pagina);
    periodo->addWidget(relRotuloDe);
    periodo->addWidget(relDataDe);
    periodo->addWidget(relRotuloAte);
    periodo->addWidget(relDataAte);
    periodo->addStretch(1);
    layout->addLayout(periodo);
    // Connected after both fields have their dates, so building the page runs no query. From then
    // on each change of either date reads the report again.
    connect(relDataDe, &QDateEdit::dateChanged, this, [this] { carregarRelatorio(); });
    connect(relDataAte, &QDateEdit::dateChanged, this, [this] { carregarRelatorio(); });

    auto *tipos = new QHBoxLayout;
    // Exclusive, so one kind at a time is checked. The group shows nothing itself; it only turns a
    // click into a kind's id.
    relGrupoTipo = new QButtonGroup(this);
    relGrupoTipo->setExclusive(true);
    // Listed in the order of tipo's table, as the loop pairs member and kind by the same index.
    QPushButton **membros[NUMERO_TIPOS] = { &relBotaoIva, &relBotaoPagamento, &relBotaoArtigos, &relBotaoOperador };
    for (int id = 0; id < NUMERO_TIPOS; ++id) {
        QPushButton *b = criarBotaoFiltro(tipo(id).botao);
        b->setObjectName(QString::fromLatin1(tipo(id).nomeBotao));
        *membros[id] = b;
        tipos->addWidget(b);
        // The button's id in the group is the kind's id, which idClicked later hands to
        // definirTipoRelatorio.
        relGrupoTipo->addButton(b, id);
    }
    tipos->addStretch(1);
    // Checking by code does not emit idClicked, which answers only to clicks, so nothing is drawn
    // while the table does not exist yet.
    relBotaoIva->setChecked(true);
    layout->addLayout(tipos);
    connect(relGrupoTipo, &QButtonGroup::idClicked, this, &GestaoWidget::definirTipoRelatorio);

    auto *acoes = new QHBoxLayout;
    relResumo = new QLabel(pagina);
    relResumo->setObjectName(QStringLiteral("relResumo"));
    relResumo->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; font-size: 13px; font-weight: bold;").arg(cor::destaque));
    relResumido = new QCheckBox(t("gestao.rel_resumido"), pagina);
    relResumido->setObjectName(QStringLiteral("relResumido"));
    // Starts checked: the printout is one table for the whole period unless the user asks for the
    // days.
    relResumido->setChecked(true);
    relResumido->setStyleSheet(ESTILO_ROTULO);
    relBotaoImprimir = new QPushButton(t("gestao.rel_imprimir"), pagina);
    relBotaoImprimir->setObjectName(QStringLiteral("relBotaoImprimir"));
    relBotaoImprimir->setStyleSheet(estiloBotao);
    acoes->addWidget(relResumo);
    acoes->addStretch(1);
    acoes->addWidget(relResumido);
    acoes->addWidget(relBotaoImprimir);
    layout->addLayout(acoes);
    connect(relBotaoImprimir, &QPushButton::clicked, this, &GestaoWidget::imprimirRelatorio);

    relTabela = new QTableWidget(pagina);
    relTabela->setObjectName(QStringLiteral("relTabela"));
    relTabela->setStyleSheet(estiloTabela);
    relTabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    relTabela->setSelectionMode(QAbstractItemView::NoSelection);
    relTabela->verticalHeader()->hide();
    layout->addWidget(relTabela, 1);
    return pagina;
}

QPushButton *GestaoWidget::criarBotaoFiltro(const char *chave)
{
    QPushButton *botao = criarBotaoNav(t(chave));
    botao->setFixedHeight(medida::alturaBotaoBarra);
    // The key stays with the button, and the button joins botoesI18n, so its text can be looked up
    // again from the key.
    botao->setProperty("i18nKey", QString::fromLatin1(chave));
    botoesI18n.append(botao);
    return botao;
}

void GestaoWidget::definirTipoRelatorio(int id)
{
    tipoRelatorio = id;
    // No new query is needed: the report already loaded holds the lists of all four kinds, and
    // only another one of them is drawn.
    mostrarRelatorio();
}

void GestaoWidget::carregarRelatorio()
{
    if (!db || !relDataDe || !relDataAte)
        return;
    // Kept in relatorioAtual, which the screen, the change of kind and the whole-period printout
    // all share.
    relatorioAtual
        = db->relatorioVendasQml(relDataDe->date().toString(FORMATO_BD), relDataAte->date().toString(FORMATO_BD), 1);
    mostrarRelatorio();
}

// Draws relatorioAtual for the chosen kind without touching the database. Before the first load
// the map is empty, and the table then shows its titles and no rows.
void GestaoWidget::mostrarRelatorio()
{
    if (!relTabela)
        return;
    if (relResumo)
        relResumo->setText(resumo(relatorioAtual));
    if (!tipoValido(tipoRelatorio))
        return;

    const QStringList titulos = cabecalhos(tipoRelatorio);
    const QVariantList lista = linhasDoTipo(tipoRelatorio, relatorioAtual);
    // The order matters: titles can only be set on columns that exist, so the column count comes
    // before the labels, and the row count before the cells.
    relTabela->clearContents();
    relTabela->setColumnCount(int(titulos.size()));
    relTabela->setHorizontalHeaderLabels(titulos);
    relTabela->setRowCount(int(lista.size()));
    for (int linha = 0; linha < lista.size(); ++linha) {
        const QStringList textos = celulas(tipoRelatorio, lista.at(linha).toMap());
        for (int coluna = 0; coluna < textos.size(); ++coluna)
            relTabela->setItem(linha, coluna, new QTableWidgetItem(textos.at(coluna)));
    }

    // A column stretched for an earlier kind would keep its mode, and a column kept from
    // an earlier kind its width: every kind starts plain, with each column as wide as its
    // title and cells need, and the articles' designation or the operator takes the rest.
    QHeaderView *cabecalho = relTabela->horizontalHeader();
    cabecalho->setSectionResizeMode(QHeaderView::Interactive);
    relTabela->resizeColumnsToContents();
    // Stretching comes after the fit to contents. Column 1 of kind 2 is the designation, column 0
    // of kind 3 the operator; kinds 0 and 1 stretch nothing.
    if (tipoRelatorio == 2)
        cabecalho->setSectionResizeMode(1, QHeaderView::Stretch);
    else if (tipoRelatorio == 3)
        cabecalho->setSectionResizeMode(0, QHeaderView::Stretch);
}

void GestaoWidget::htmlLinhaTabela(QString &html, const QStringList &celulas)
{
    html += QStringLiteral("<tr>");
    // Every text is escaped, so an article name with an ampersand or an angle bracket prints as
    // written and cannot break the table.
    for (const QString &celula : celulas)
        html += QStringLiteral("<td>") + celula.toHtmlEscaped() + QStringLiteral("</td>");
    html += QStringLiteral("</tr>");
}

// Takes the report as an argument because it serves both the whole period and each single day,
// while the kind always comes from the current choice. Titles and cells come from the same helpers
// as the screen, so paper and table agree.
QString GestaoWidget::htmlTabelaRelatorio(const QVariantMap &relatorio) const
{
    QString html = QStringLiteral("<table width='100%' cellspacing='0' cellpadding='4' border='1' "
                                  "style='border-collapse:collapse;'><tr>");
    const QStringList titulos = cabecalhos(tipoRelatorio);
    for (const QString &titulo : titulos)
        html += QStringLiteral("<th align='left' style='background:#eee;'>") + titulo.toHtmlEscaped()
            + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    const QVariantList lista = linhasDoTipo(tipoRelatorio, relatorio);
    for (const QVariant &elemento : lista)
        htmlLinhaTabela(html, celulas(tipoRelatorio, elemento.toMap()));
    // The summary belongs to the report passed in: in a daily printout each day closes with its
    // own count and total.
    html += QStringLiteral("</table><div style='margin:4px 0 14px; font-weight:bold;'>")
        + resumo(relatorio).toHtmlEscaped() + QStringLiteral("</div>");
    return html;
}

QString GestaoWidget::htmlRelatorio() const
{
    const QString titulo = tipoValido(tipoRelatorio) ? t(tipo(tipoRelatorio).botao) : QString();
    const QString de = relDataDe ? relDataDe->date().toString(FORMATO_ECRA) : QString();
    const QString ate = relDataAte ? relDataAte->date().toString(FORMATO_ECRA) : QString();
    // The three values are replaced in a single call, so a percent sign and digit inside one of
    // them is not taken for another placeholder.
    QString html = QStringLiteral("<html><body style='font-family: sans-serif; font-size: 12px;'>"
                                  "<h2 style='margin-bottom:2px;'>%1</h2>"
                                  "<div style='color:#555; margin-bottom:10px;'>%2 — %3</div>")
                       .arg(titulo.toHtmlEscaped(), de.toHtmlEscaped(), ate.toHtmlEscaped());

    // Without the check box the summary form is used. It prints the report already loaded, the
    // same one the screen shows.
    if (!relResumido || relResumido->isChecked()) {
        html += htmlTabelaRelatorio(relatorioAtual);
    } else if (db) {
        // Day by day, read again now: the printout shows the database as it is.
        const QVariantList dias
            = db->relatorioVendasDiarioQml(relDataDe ? relDataDe->date().toString(FORMATO_BD) : QString(),
                relDataAte ? relDataAte->date().toString(FORMATO_BD) : QString(), 1);
        // Each day's map is read with the same keys as the period's report, plus "data" for its
        // date. The days print in the order received; with none, only the title and the period
        // come out.
        for (const QVariant &v : dias) {
            const QVariantMap dia = v.toMap();
            const QString texto = dia.value(QStringLiteral("data")).toString();
            const QDate data = QDate::fromString(texto, FORMATO_BD);
            // A date that cannot be read in the database format is printed as it came, so its
            // table never goes without a heading.
            html += QStringLiteral("<h3 style='margin:10px 0 2px;'>%1</h3>")
                        .arg((data.isValid() ? data.toString(FORMATO_ECRA) : texto).toHtmlEscaped());
            html += htmlTabelaRelatorio(dia);
        }
    }
    html += QStringLiteral("</body></html>");
    return html;
}

void GestaoWidget::imprimirRelatorio()
{
    // The page is built at the click, from the kind, the dates and the check box as they stand at
    // that moment.
    imprimirReciboComAviso(htmlRelatorio(), {}, this, t("gestao.rel_imprimir"));
}
