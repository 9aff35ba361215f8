// The console's dashboard: five figure cards (sales today against yesterday, documents
// today, sales this month, open tables, active articles) and today's takings per payment
// method; and the console's money text.

#include "ui/management/gestaowidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace cor = tema::cor;

namespace {

using gestao::criarSeparador;
using gestao::t;

} // namespace

// Turns an amount into display text for the cards, the comparison line and the payment rows. The
// number format is fixed to Portugal's, independent of the machine's locale, and the QLocale is
// built once because this runs for each figure on each refresh.
QString GestaoWidget::formatarValor(double valor)
{
    // Rounded to cents first (halves away from zero), as every amount of the program is.
    static const QLocale local(QLocale::Portuguese, QLocale::Portugal);
    // The currency text goes in front with no space added here; two decimals are forced, so 12.5
    // reads 12,50 after the currency.
    return AppFiscal::moeda() + local.toString(arredondarCentimos(valor), 'f', 2);
}

// Builds one card and hands its labels back through the pointer arguments, so a refresh can
// rewrite them without rebuilding the card. valor and rotuloTitulo are written unconditionally and
// must not be null; a null subtitulo means a card without a third line. The labels are children of
// the card and live only as long as it does, while the card itself has no parent until the caller
// places it in a layout.
QWidget *GestaoWidget::criarCartaoKpi(const QString &titulo, QLabel **valor, QLabel **subtitulo, QLabel **rotuloTitulo)
{
    auto *cartao = new QWidget;
    cartao->setStyleSheet(gestao::estiloCartao);
    auto *layout = new QVBoxLayout(cartao);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(6);

    auto *rotulo = new QLabel(titulo, cartao);
    rotulo->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: bold; letter-spacing: .5px; "
                                         "background: transparent; border: none;")
                              .arg(cor::textoSecundario));
    layout->addWidget(rotulo);
    *rotuloTitulo = rotulo;

    // The dash stands until atualizarDashboard writes the first figure.
    auto *numero = new QLabel(QStringLiteral("—"), cartao);
    numero->setStyleSheet(
        QStringLiteral("color: %1; font-size: 26px; font-weight: bold; background: transparent; border: none;")
            .arg(cor::textoForte));
    layout->addWidget(numero);
    *valor = numero;

    if (subtitulo) {
        auto *sub = new QLabel(cartao);
        sub->setStyleSheet(
            QStringLiteral("color: %1; font-size: 11px; background: transparent; border: none;")
                .arg(cor::textoApagado));
        layout->addWidget(sub);
        *subtitulo = sub;
    }
    return cartao;
}

// Builds the page without reading the database; the figures and payment rows appear only when
// atualizarDashboard runs. The page is returned without a parent, so the caller has to place it.
QWidget *GestaoWidget::criarPaginaDashboard()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaDashboard"));
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);

    auto *cartoes = new QHBoxLayout;
    cartoes->setSpacing(14);
    // The one card with a subtitle: its third line holds the comparison with yesterday. The others
    // pass nullptr there.
    cartoes->addWidget(
        criarCartaoKpi(t("gestao.kpi_vendas_hoje"), &kpiVendasHoje, &kpiComparacaoOntem, &tituloKpiVendasHoje));
    cartoes->addWidget(criarCartaoKpi(t("gestao.kpi_docs_hoje"), &kpiDocsHoje, nullptr, &tituloKpiDocsHoje));
    cartoes->addWidget(criarCartaoKpi(t("gestao.kpi_vendas_mes"), &kpiVendasMes, nullptr, &tituloKpiVendasMes));
    cartoes->addWidget(
        criarCartaoKpi(t("gestao.kpi_mesas_abertas"), &kpiMesasAbertas, nullptr, &tituloKpiMesasAbertas));
    cartoes->addWidget(
        criarCartaoKpi(t("gestao.kpi_artigos_ativos"), &kpiArtigosAtivos, nullptr, &tituloKpiArtigosAtivos));
    layout->addLayout(cartoes);
    // These names can be set only after the calls above, because criarCartaoKpi is what fills the
    // member pointers.
    kpiVendasHoje->setObjectName(QStringLiteral("kpiVendasHoje"));
    kpiComparacaoOntem->setObjectName(QStringLiteral("kpiComparacaoOntem"));
    kpiDocsHoje->setObjectName(QStringLiteral("kpiDocsHoje"));
    kpiVendasMes->setObjectName(QStringLiteral("kpiVendasMes"));
    kpiMesasAbertas->setObjectName(QStringLiteral("kpiMesasAbertas"));
    kpiArtigosAtivos->setObjectName(QStringLiteral("kpiArtigosAtivos"));

    painelRecebimentos = new QWidget(pagina);
    painelRecebimentos->setObjectName(QStringLiteral("painelRecebimentos"));
    tituloRecebimentos = new QLabel(t("gestao.recebimentos_hoje"), painelRecebimentos);
    QVBoxLayout *painel = gestao::montarCartao(painelRecebimentos, QMargins(18, 14, 18, 14), 8, tituloRecebimentos);
    // The payment rows get a container of their own inside the panel, so a refresh can empty
    // listaRecebimentos completely without touching the panel's title.
    auto *contentor = new QWidget(painelRecebimentos);
    contentor->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    listaRecebimentos = new QVBoxLayout(contentor);
    listaRecebimentos->setContentsMargins(0, 0, 0, 0);
    listaRecebimentos->setSpacing(0);
    painel->addWidget(contentor);
    layout->addWidget(painelRecebimentos);

    layout->addStretch(1);
    return pagina;
}

// Redraws the whole dashboard from a single statistics result, and can be called as often as
// needed. Without the page or the database it returns at once; kpiVendasHoje stands for the whole
// page, since criarPaginaDashboard creates all the labels together.
void GestaoWidget::atualizarDashboard()
{
    if (!kpiVendasHoje || !db)
        return;
    const EstatisticasGestao e = db->gestaoEstatisticas();

    kpiVendasHoje->setText(formatarValor(e.vendas_hoje));
    kpiDocsHoje->setText(QString::number(e.docs_hoje));
    kpiVendasMes->setText(formatarValor(e.vendas_mes));
    kpiMesasAbertas->setText(QString::number(e.mesas_abertas));
    kpiArtigosAtivos->setText(QString::number(e.artigos_ativos));

    // Today against yesterday, in whole cents; the arrow carries the sign.
    const qint64 hojeCent = emCentimos(e.vendas_hoje);
    const qint64 ontemCent = emCentimos(e.vendas_ontem);
    // A percentage needs a base above zero. With nothing sold yesterday, or a negative total, the
    // else branch shows the "no data" text instead of dividing.
    if (ontemCent > 0) {
        // For example, 150.00 today against 120.00 yesterday gives (15000 - 12000) * 100 / 12000 =
        // 25, shown as ▲ and 25; 90.00 today gives -25, shown as ▼ and 25.
        const double pct = double(hojeCent - ontemCent) * 100.0 / double(ontemCent);
        // The direction comes from the unrounded percentage, so a fall of 0.3 % shows ▼ with 0.
        // Equal days count as a rise and show ▲ with 0.
        const bool subiu = pct >= 0;
        const long long p = std::llabs(std::llround(pct));
        kpiComparacaoOntem->setText(t("gestao.vs_ontem",
            { { QStringLiteral("seta"), subiu ? QStringLiteral("▲") : QStringLiteral("▼") },
                { QStringLiteral("pct"), p }, { QStringLiteral("valor"), formatarValor(e.vendas_ontem) } }));
        kpiComparacaoOntem->setStyleSheet(
            QStringLiteral("color: %1; font-size: 11px; font-weight: bold; background: transparent; border: none;")
                .arg(subiu ? cor::estadoOk : cor::estadoMau));
    } else {
        kpiComparacaoOntem->setText(t("gestao.sem_dados_ontem"));
        // The label is reused between refreshes, so this branch has to set the style too;
        // otherwise the bold green or red of an earlier comparison would remain.
        kpiComparacaoOntem->setStyleSheet(
            QStringLiteral("color: %1; font-size: 11px; background: transparent; border: none;")
                .arg(cor::textoApagado));
    }

    // takeAt gives null once the layout is empty, which ends the loop. It only detaches the layout
    // item: the widget still belongs to the container and would stay visible, so it is deleted
    // separately from its item.
    while (QLayoutItem *item = listaRecebimentos->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }

    QWidget *contentor = listaRecebimentos->parentWidget();
    if (e.por_metodo.isEmpty()) {
        auto *vazio = new QLabel(t("gestao.sem_vendas_hoje"), contentor);
        vazio->setObjectName(QStringLiteral("recebimentosVazio"));
        vazio->setStyleSheet(
            QStringLiteral("color: %1; font-size: 13px; background: transparent; border: none; padding: 8px 0;")
                .arg(cor::textoApagado));
        // The message goes into the same layout as the payment rows, so the next refresh removes
        // it with the same loop.
        listaRecebimentos->addWidget(vazio);
        return;
    }
    for (int i = 0; i < e.por_metodo.size(); ++i) {
        const ResumoMetodoPagamento &r = e.por_metodo.at(i);
        auto *linha = new QWidget(contentor);
        linha->setObjectName(QStringLiteral("linhaRecebimento"));
        linha->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        auto *h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 9, 0, 9);
        // A payment without a method name still gets its row, with a dash on the left, so its
        // amount is not hidden.
        auto *metodo = new QLabel(r.metodo.isEmpty() ? QStringLiteral("—") : r.metodo, linha);
        metodo->setObjectName(QStringLiteral("recebimentoMetodo"));
        metodo->setStyleSheet(
            QStringLiteral("color: %1; font-size: 14px; background: transparent; border: none;").arg(cor::texto));
        auto *valor = new QLabel(formatarValor(r.total) + QStringLiteral("   ·   ")
                + t("gestao.docs_count", { { QStringLiteral("n"), r.n } }),
            linha);
        valor->setObjectName(QStringLiteral("recebimentoValor"));
        valor->setStyleSheet(QStringLiteral(
            "color: %1; font-size: 14px; font-weight: bold; background: transparent; border: none;")
                                 .arg(cor::destaque));
        h->addWidget(metodo);
        h->addStretch(1);
        h->addWidget(valor);
        listaRecebimentos->addWidget(linha);
        // Lines go only between rows: three methods get two, after the first and the second. They
        // sit in listaRecebimentos as well, so the clearing loop takes them away with the rows.
        if (i + 1 < e.por_metodo.size()) {
            QFrame *entre = criarSeparador(tema::estiloLinha(cor::divisoriaCartao), contentor);
            entre->setObjectName(QStringLiteral("separadorRecebimento"));
            listaRecebimentos->addWidget(entre);
        }
    }
}
