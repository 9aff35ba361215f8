// Re-translation of the console after a login or a change of the store's language: every
// fixed text is set again from its key in the current language, then the full refresh
// (which applies the operator rules too) runs, so the texts the pages make at run time
// follow too. Each text is set only when its widget exists.

#include "ui/management/gestaowidget.h"

#include "app/i18n.h"
#include "ui/management/gestaoauxiliar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <utility>

namespace {

using gestao::retraduzirCabecalhos;
using gestao::t;
using gestao::traduzir;

// The titles of a tab widget's tabs by index.
void traduzirTabs(QTabWidget *tabs, std::initializer_list<const char *> chaves)
{
    if (!tabs)
        return;
    int indice = 0;
    for (const char *chave : chaves) {
        if (indice < tabs->count())
            tabs->setTabText(indice, t(chave));
        ++indice;
    }
}

} // namespace

void GestaoWidget::aplicarIdioma()
{
    // Header, dashboard tab and bottom bar.
    traduzir(btnVoltar, "gestao.voltar");
    traduzir(btnTitulo, "gestao.titulo");
    traduzir(btnAtualizar, "gestao.atualizar");
    traduzirTabs(abasDashboard, { "gestao.tab_dashboard" });
    traduzir(navDocumentos, "gestao.tab_documentos");
    traduzir(navTabelas, "nav.tabelas");
    traduzir(navSincronismo, "gestao.tab_sincronismo");
    traduzir(navConfiguracoes, "gestao.tab_configuracoes");
    traduzir(navRelatorios, "gestao.tab_relatorios");

    // Reports: the kind buttons are registered below; the table is drawn again from the
    // report already loaded.
    traduzir(relRotuloDe, "gestao.rel_de");
    traduzir(relRotuloAte, "gestao.rel_ate");
    traduzir(relBotaoImprimir, "gestao.rel_imprimir");
    traduzir(relResumido, "gestao.rel_resumido");
    if (relTabela)
        mostrarRelatorio();

    // The configuration page's tab titles, by their fixed indexes.
    traduzirTabs(tabsConfiguracoes,
        { "gestao.config_tab_geral", "gestao.config_tab_loja", "gestao.config_tab_perifericos",
            "gestao.config_tab_zonas_mesas", "gestao.config_tab_utilitarios" });
    traduzirTabs(tabsPerifericos,
        { "gestao.config_tab_seccoes", "gestao.config_tab_dispositivos", "gestao.config_tab_impressoras" });
    traduzirTabs(tabsZonasMesas, { "gestao.config_tab_zonas", "gestao.config_tab_mesas" });

    // Labels and buttons that carry their own key (the general, store-link, utilities
    // and list tabs, the report kinds).
    for (QLabel *rotulo : std::as_const(rotulosI18n))
        rotulo->setText(I18n::t(rotulo->property("i18nKey").toString()));
    for (QPushButton *botao : std::as_const(botoesI18n))
        botao->setText(I18n::t(botao->property("i18nKey").toString()));
    traduzir(botaoGuardarGeral, "gestao.config_geral_guardar");
    traduzir(lojaBotaoImportar, "gestao.sync_importar_config");
    // The credentials line is worded again too rather than wait for the next sync run.
    atualizarEstadoCredenciaisAt();

    // Dashboard.
    traduzir(tituloKpiVendasHoje, "gestao.kpi_vendas_hoje");
    traduzir(tituloKpiDocsHoje, "gestao.kpi_docs_hoje");
    traduzir(tituloKpiVendasMes, "gestao.kpi_vendas_mes");
    traduzir(tituloKpiMesasAbertas, "gestao.kpi_mesas_abertas");
    traduzir(tituloKpiArtigosAtivos, "gestao.kpi_artigos_ativos");
    traduzir(tituloRecebimentos, "gestao.recebimentos_hoje");

    // Issued documents.
    traduzir(lblDataDocumentos, "gestao.data_label");
    traduzir(btnVerDetalhe, "gestao.ver_detalhe");
    traduzir(btnSegundaVia, "gestao.segunda_via");
    retraduzirCabecalhos(tabelaDocumentos);

    // Sync page.
    traduzir(syncTitulo, "gestao.sync_titulo");
    traduzir(syncRotuloEstado, "gestao.sync_estado");
    traduzir(syncRotuloUltima, "gestao.sync_ultima");
    traduzir(syncRotuloPorEnviar, "gestao.sync_por_enviar");
    traduzir(syncRotuloSerie, "gestao.sync_serie_atual");
    traduzir(syncBotaoAgora, "gestao.sync_agora");
    traduzir(syncBotaoImagens, "gestao.sync_imagens_agora");
    traduzir(syncBotaoDesbloquear, "gestao.sync_desbloquear_botao");
    traduzir(syncTabelasTitulo, "gestao.sync_tabelas_titulo");
    traduzir(syncDocsTitulo, "gestao.sync_ultimos_docs");
    retraduzirCabecalhos(syncTabelaTabelas);
    retraduzirCabecalhos(syncTabelaDocs);

    // Devices: the lists are filled again from the devices last found, without asking the
    // system for them.
    mostrarDispositivos();
    traduzir(rotuloInfoDispositivos, gestao::CHAVE_DISPOSITIVOS_INFO);
    traduzir(botaoAtualizarDispositivos, "gestao.config_atualizar_dispositivos");
    traduzir(rotuloPortasCom, gestao::CHAVE_PORTAS_TITULO);
    traduzir(botaoTestarDestino, "gestao.config_testar_botao");
    if (campoTesteDestino)
        campoTesteDestino->setPlaceholderText(t(gestao::CHAVE_TESTAR_PLACEHOLDER));
    retraduzirCabecalhos(tabelaPortasCom);

    // Sections, printers, zones and tables: their notices and buttons are registered
    // above.
    for (QTableWidget *tabela : { tabelaSeccoes, tabelaImpressoras, tabelaZonas, tabelaMesas })
        retraduzirCabecalhos(tabela);

    // The refresh applies the operator rules, which word the restore button, the
    // super-user tooltips and the blocked notice, and remakes the texts inside the pages.
    atualizarTudo();
}
