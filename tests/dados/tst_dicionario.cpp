// The translation dictionaries: the same key set in the three languages, the placeholder
// names of every text, quoted texts, and every literal key that the program's code looks up.
#include "app/i18n.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

struct ChaveEsperada
{
    const char *chave;
    const char *marcadores; // placeholder names, comma-separated, empty when none
};

// Every key the dictionaries hold, by prefix, with the placeholder names its texts carry.
const ChaveEsperada chavesEsperadas[] = {
    // gestao. (405)
    {"gestao.a_enviar_imagem", ""},
    {"gestao.ativa_fem", ""},
    {"gestao.ativar_desativar", ""},
    {"gestao.atualizar", ""},
    {"gestao.campo_ativo", ""},
    {"gestao.campo_codigo", ""},
    {"gestao.campo_compra_se", ""},
    {"gestao.campo_controlar_stock", ""},
    {"gestao.campo_cor_hex", ""},
    {"gestao.campo_descricao", ""},
    {"gestao.campo_designacao", ""},
    {"gestao.campo_email", ""},
    {"gestao.campo_familia", ""},
    {"gestao.campo_gestor_pos", ""},
    {"gestao.campo_idioma", ""},
    {"gestao.campo_idioma_global", ""},
    {"gestao.campo_imagem", ""},
    {"gestao.campo_impressora", ""},
    {"gestao.campo_impressora_nenhuma", ""},
    {"gestao.campo_iva", ""},
    {"gestao.campo_iva_compra", ""},
    {"gestao.campo_lugares", ""},
    {"gestao.campo_multi_conta", ""},
    {"gestao.campo_nome", ""},
    {"gestao.campo_papel", ""},
    {"gestao.campo_pin", ""},
    {"gestao.campo_preco", ""},
    {"gestao.campo_seccao", ""},
    {"gestao.campo_stock", ""},
    {"gestao.campo_stock_inicial", ""},
    {"gestao.campo_stock_minimo", ""},
    {"gestao.campo_super_user", ""},
    {"gestao.campo_tipo", ""},
    {"gestao.campo_unidade", ""},
    {"gestao.campo_usa_pos", ""},
    {"gestao.campo_vende_se", ""},
    {"gestao.campo_zona", ""},
    {"gestao.campo_zona_nenhuma", ""},
    {"gestao.col_artigo", ""},
    {"gestao.col_ativos", ""},
    {"gestao.col_cliente", ""},
    {"gestao.col_codigo", ""},
    {"gestao.col_cor", ""},
    {"gestao.col_descricao", ""},
    {"gestao.col_designacao", ""},
    {"gestao.col_documento", ""},
    {"gestao.col_email", ""},
    {"gestao.col_estado", ""},
    {"gestao.col_familia", ""},
    {"gestao.col_gestor", ""},
    {"gestao.col_hora", ""},
    {"gestao.col_iva", ""},
    {"gestao.col_nif", ""},
    {"gestao.col_nome", ""},
    {"gestao.col_pagamento", ""},
    {"gestao.col_papel", ""},
    {"gestao.col_pin", ""},
    {"gestao.col_preco", ""},
    {"gestao.col_qtd", ""},
    {"gestao.col_super_user", ""},
    {"gestao.col_total", ""},
    {"gestao.col_total_maiusc", ""},
    {"gestao.config_atualizar_dispositivos", ""},
    {"gestao.config_col_descricao", ""},
    {"gestao.config_col_destino", ""},
    {"gestao.config_col_impressora", ""},
    {"gestao.config_col_lugares", ""},
    {"gestao.config_col_n_mesas", ""},
    {"gestao.config_col_ordem", ""},
    {"gestao.config_col_porta", ""},
    {"gestao.config_col_tipo", ""},
    {"gestao.config_col_velocidade", ""},
    {"gestao.config_col_zona", ""},
    {"gestao.config_com_baud", ""},
    {"gestao.config_com_botao", ""},
    {"gestao.config_com_paridade", ""},
    {"gestao.config_com_paridade_impar", ""},
    {"gestao.config_com_paridade_nenhuma", ""},
    {"gestao.config_com_paridade_par", ""},
    {"gestao.config_com_porta", ""},
    {"gestao.config_com_stopbits", ""},
    {"gestao.config_com_titulo", ""},
    {"gestao.config_dispositivos_info", ""},
    {"gestao.config_geral_cp", ""},
    {"gestao.config_geral_email", ""},
    {"gestao.config_geral_empresa_titulo", ""},
    {"gestao.config_geral_fiscal_aviso", ""},
    {"gestao.config_geral_fiscal_bloqueado", ""},
    {"gestao.config_geral_fiscal_confirmar", "de,para"},
    {"gestao.config_geral_fiscal_ok", ""},
    {"gestao.config_geral_fiscal_titulo", ""},
    {"gestao.config_geral_guardar", ""},
    {"gestao.config_geral_guardar_ok", ""},
    {"gestao.config_geral_idioma_aviso", ""},
    {"gestao.config_geral_idioma_titulo", ""},
    {"gestao.config_geral_localidade", ""},
    {"gestao.config_geral_morada", ""},
    {"gestao.config_geral_nif", ""},
    {"gestao.config_geral_nome", ""},
    {"gestao.config_geral_nome_fiscal", ""},
    {"gestao.config_geral_pais", ""},
    {"gestao.config_geral_site", ""},
    {"gestao.config_geral_slogan", ""},
    {"gestao.config_geral_sync_aviso", ""},
    {"gestao.config_geral_telefone", ""},
    {"gestao.config_impressoras_info", ""},
    {"gestao.config_loja_api_key", ""},
    {"gestao.config_loja_id", ""},
    {"gestao.config_loja_info", ""},
    {"gestao.config_loja_nome", ""},
    {"gestao.config_loja_servidor", ""},
    {"gestao.config_loja_titulo", ""},
    {"gestao.config_portas_com_titulo", ""},
    {"gestao.config_seccoes_info", ""},
    {"gestao.config_seccoes_titulo", ""},
    {"gestao.config_sem_impressoras_windows", ""},
    {"gestao.config_sem_portas_com", ""},
    {"gestao.config_sem_seccoes", ""},
    {"gestao.config_serialport_nao_compilado", ""},
    {"gestao.config_tab_dispositivos", ""},
    {"gestao.config_tab_geral", ""},
    {"gestao.config_tab_impressoras", ""},
    {"gestao.config_tab_loja", ""},
    {"gestao.config_tab_mesas", ""},
    {"gestao.config_tab_perifericos", ""},
    {"gestao.config_tab_seccoes", ""},
    {"gestao.config_tab_utilitarios", ""},
    {"gestao.config_tab_utilizadores", ""},
    {"gestao.config_tab_zonas", ""},
    {"gestao.config_tab_zonas_mesas", ""},
    {"gestao.config_testar_botao", ""},
    {"gestao.config_testar_placeholder", ""},
    {"gestao.config_testar_titulo", ""},
    {"gestao.config_teste_ok", ""},
    {"gestao.config_tipo_ecra", ""},
    {"gestao.config_tipo_fisica", ""},
    {"gestao.config_util_at_credenciais_falta", ""},
    {"gestao.config_util_at_credenciais_ok", "utilizador"},
    {"gestao.config_util_backup", ""},
    {"gestao.config_util_backup_botao", ""},
    {"gestao.config_util_backup_desc", ""},
    {"gestao.config_util_backup_nome_label", ""},
    {"gestao.config_util_backup_nome_titulo", ""},
    {"gestao.config_util_backup_ok", "caminho"},
    {"gestao.config_util_diagnostico", ""},
    {"gestao.config_util_diagnostico_desc", ""},
    {"gestao.config_util_em_breve", ""},
    {"gestao.config_util_nova_serie_desc", ""},
    {"gestao.config_util_recalc_stock", ""},
    {"gestao.config_util_recalc_stock_desc", ""},
    {"gestao.config_util_repor", ""},
    {"gestao.config_util_repor_bloqueado", ""},
    {"gestao.config_util_repor_botao", ""},
    {"gestao.config_util_repor_confirmar1", ""},
    {"gestao.config_util_repor_confirmar2", "ficheiro"},
    {"gestao.config_util_repor_desc", ""},
    {"gestao.config_util_repor_ok", ""},
    {"gestao.config_util_repor_sem_backups", ""},
    {"gestao.config_util_repor_titulo_dialogo", ""},
    {"gestao.config_util_series_at", ""},
    {"gestao.config_util_series_at_botao", ""},
    {"gestao.config_util_series_at_desc", ""},
    {"gestao.config_util_super_admin_aviso", ""},
    {"gestao.config_util_titulo", ""},
    {"gestao.config_utilizadores_info", ""},
    {"gestao.config_zonas_mesas_info", ""},
    {"gestao.consumidor_final", ""},
    {"gestao.cor_placeholder", ""},
    {"gestao.data_label", ""},
    {"gestao.destino_label", ""},
    {"gestao.detalhe_titulo", ""},
    {"gestao.doc_anulado", ""},
    {"gestao.doc_normal", ""},
    {"gestao.docs_count", "n"},
    {"gestao.documento_titulo", "ref"},
    {"gestao.editar", ""},
    {"gestao.editar_artigo_titulo", ""},
    {"gestao.editar_comentario_titulo", ""},
    {"gestao.editar_familia_titulo", ""},
    {"gestao.editar_impressora_titulo", ""},
    {"gestao.editar_mesa_titulo", ""},
    {"gestao.editar_seccao_titulo", ""},
    {"gestao.editar_utilizador_titulo", ""},
    {"gestao.editar_zona_titulo", ""},
    {"gestao.eliminar", ""},
    {"gestao.eliminar_artigo_msg", "nome"},
    {"gestao.eliminar_artigo_titulo", ""},
    {"gestao.eliminar_comentario_msg", "desc"},
    {"gestao.eliminar_comentario_titulo", ""},
    {"gestao.eliminar_familia_msg", "nome"},
    {"gestao.eliminar_familia_titulo", ""},
    {"gestao.eliminar_impressora_msg", "nome"},
    {"gestao.eliminar_impressora_titulo", ""},
    {"gestao.eliminar_mesa_msg", "nome"},
    {"gestao.eliminar_mesa_titulo", ""},
    {"gestao.eliminar_seccao_msg", "nome"},
    {"gestao.eliminar_seccao_titulo", ""},
    {"gestao.eliminar_titulo", ""},
    {"gestao.eliminar_utilizador_msg", "nome"},
    {"gestao.eliminar_utilizador_titulo", ""},
    {"gestao.eliminar_zona_msg", "nome"},
    {"gestao.eliminar_zona_titulo", ""},
    {"gestao.erro_eliminar_artigo", ""},
    {"gestao.erro_eliminar_comentario", ""},
    {"gestao.erro_eliminar_familia", ""},
    {"gestao.erro_eliminar_impressora", ""},
    {"gestao.erro_eliminar_mesa", ""},
    {"gestao.erro_eliminar_seccao", ""},
    {"gestao.erro_eliminar_zona", ""},
    {"gestao.erro_estado", ""},
    {"gestao.erro_reimprimir", ""},
    {"gestao.erro_sync_nao_configurado", ""},
    {"gestao.escolher_cor", ""},
    {"gestao.escolher_imagem", ""},
    {"gestao.estado_ativo", ""},
    {"gestao.estado_inativo", ""},
    {"gestao.estado_titulo", ""},
    {"gestao.filtro_familia_todas", ""},
    {"gestao.filtro_imagens", ""},
    {"gestao.imagem_guardada_local", ""},
    {"gestao.imp_detectado_titulo", ""},
    {"gestao.imp_escolher_detectado", ""},
    {"gestao.imp_por_defeito", ""},
    {"gestao.imp_por_defeito_label", ""},
    {"gestao.impressora_destino_ajuda", ""},
    {"gestao.impressora_inativa_sufixo", ""},
    {"gestao.kpi_artigos_ativos", ""},
    {"gestao.kpi_docs_hoje", ""},
    {"gestao.kpi_mesas_abertas", ""},
    {"gestao.kpi_vendas_hoje", ""},
    {"gestao.kpi_vendas_mes", ""},
    {"gestao.nova_curto", ""},
    {"gestao.nova_familia", ""},
    {"gestao.nova_familia_titulo", ""},
    {"gestao.nova_impressora", ""},
    {"gestao.nova_impressora_titulo", ""},
    {"gestao.nova_mesa_config", ""},
    {"gestao.nova_mesa_titulo", ""},
    {"gestao.nova_seccao", ""},
    {"gestao.nova_seccao_titulo", ""},
    {"gestao.nova_zona", ""},
    {"gestao.nova_zona_titulo", ""},
    {"gestao.novo_artigo", ""},
    {"gestao.novo_artigo_titulo", ""},
    {"gestao.novo_comentario", ""},
    {"gestao.novo_comentario_titulo", ""},
    {"gestao.novo_utilizador", ""},
    {"gestao.novo_utilizador_titulo", ""},
    {"gestao.papel_admin", ""},
    {"gestao.papel_aprendiz", ""},
    {"gestao.papel_caixa", ""},
    {"gestao.papel_gerente", ""},
    {"gestao.papel_mesas", ""},
    {"gestao.papel_nenhum", ""},
    {"gestao.pesquisar_artigo", ""},
    {"gestao.recebimentos_hoje", ""},
    {"gestao.reimprimir_2via_botao", ""},
    {"gestao.rel_artigos", ""},
    {"gestao.rel_ate", ""},
    {"gestao.rel_cal_dias_semana", ""},
    {"gestao.rel_cal_titulo", ""},
    {"gestao.rel_col_base", ""},
    {"gestao.rel_col_codigo", ""},
    {"gestao.rel_col_iva", ""},
    {"gestao.rel_col_metodo", ""},
    {"gestao.rel_col_ndocs", ""},
    {"gestao.rel_col_operador", ""},
    {"gestao.rel_col_qtd", ""},
    {"gestao.rel_col_taxa", ""},
    {"gestao.rel_col_total", ""},
    {"gestao.rel_de", ""},
    {"gestao.rel_imprimir", ""},
    {"gestao.rel_imprimir_ecra_ok", ""},
    {"gestao.rel_imprimir_escolher", ""},
    {"gestao.rel_imprimir_ok", ""},
    {"gestao.rel_imprimir_sem_impressoras", ""},
    {"gestao.rel_iva", ""},
    {"gestao.rel_operador", ""},
    {"gestao.rel_pagamento", ""},
    {"gestao.rel_recibo_nota", ""},
    {"gestao.rel_resumido", ""},
    {"gestao.rel_resumo", "n,total"},
    {"gestao.rel_sem_dados", ""},
    {"gestao.reset_loja_botao", ""},
    {"gestao.reset_loja_confirmar1", ""},
    {"gestao.reset_loja_confirmar2", ""},
    {"gestao.reset_loja_desc", ""},
    {"gestao.reset_loja_erro_backup", "erro"},
    {"gestao.reset_loja_erro_limpar", "backup,erro"},
    {"gestao.reset_loja_ok", "backup"},
    {"gestao.reset_loja_titulo", ""},
    {"gestao.segunda_via", ""},
    {"gestao.segunda_via_titulo", ""},
    {"gestao.selecionar_artigo", ""},
    {"gestao.selecionar_comentario", ""},
    {"gestao.selecionar_doc", ""},
    {"gestao.selecionar_familia", ""},
    {"gestao.selecionar_impressora", ""},
    {"gestao.selecionar_mesa", ""},
    {"gestao.selecionar_seccao", ""},
    {"gestao.selecionar_utilizador", ""},
    {"gestao.selecionar_zona", ""},
    {"gestao.sem_artigos", ""},
    {"gestao.sem_comentarios", ""},
    {"gestao.sem_dados_ontem", ""},
    {"gestao.sem_documentos_data", ""},
    {"gestao.sem_familia", ""},
    {"gestao.sem_imagem", ""},
    {"gestao.sem_seccao", ""},
    {"gestao.sem_vendas_hoje", ""},
    {"gestao.sync_a_descarregar_imagens", ""},
    {"gestao.sync_a_iniciar_nova_serie", ""},
    {"gestao.sync_a_sincronizar", ""},
    {"gestao.sync_agora", ""},
    {"gestao.sync_ativo", ""},
    {"gestao.sync_bloqueado", ""},
    {"gestao.sync_bloqueado_aviso", ""},
    {"gestao.sync_bloqueado_aviso_numeracao", ""},
    {"gestao.sync_bloqueado_erro", ""},
    {"gestao.sync_bloqueado_erro_numeracao", ""},
    {"gestao.sync_col_data", ""},
    {"gestao.sync_col_registos", ""},
    {"gestao.sync_col_sincronizado", ""},
    {"gestao.sync_col_tabela", ""},
    {"gestao.sync_desbloqueado_ok", ""},
    {"gestao.sync_desbloquear_botao", ""},
    {"gestao.sync_desbloquear_confirmar", ""},
    {"gestao.sync_desbloquear_confirmar_numeracao", ""},
    {"gestao.sync_detalhe", "docs,cm,stock,caixa,artigos,seccoes,impressoras,familias,utilizadores"},
    {"gestao.sync_enviado_ok", "n"},
    {"gestao.sync_estado", ""},
    {"gestao.sync_falhas_resumo", "lista"},
    {"gestao.sync_imagens_agora", ""},
    {"gestao.sync_imagens_resultado_n", "n"},
    {"gestao.sync_importar_config", ""},
    {"gestao.sync_importar_erro_campos", ""},
    {"gestao.sync_importar_erro_json", ""},
    {"gestao.sync_importar_erro_ler", ""},
    {"gestao.sync_importar_ok", "loja,id,url"},
    {"gestao.sync_importar_ok_simples", "loja,id"},
    {"gestao.sync_importar_titulo_dialogo", ""},
    {"gestao.sync_inativo", ""},
    {"gestao.sync_limpar_erro", "erro"},
    {"gestao.sync_limpar_ok", ""},
    {"gestao.sync_limpar_pergunta", "n,loja"},
    {"gestao.sync_nao_configurado", ""},
    {"gestao.sync_nao_configurado_msg", ""},
    {"gestao.sync_nenhuma_sessao", "min"},
    {"gestao.sync_nova_serie_botao", ""},
    {"gestao.sync_nova_serie_confirmar1", ""},
    {"gestao.sync_nova_serie_confirmar2", ""},
    {"gestao.sync_nova_serie_sucesso", "letra"},
    {"gestao.sync_nova_serie_titulo", ""},
    {"gestao.sync_pendente", ""},
    {"gestao.sync_por_enviar", ""},
    {"gestao.sync_registos_n", "n"},
    {"gestao.sync_reset_numeracao_ok", "backup"},
    {"gestao.sync_restaurar_a_restaurar", ""},
    {"gestao.sync_restaurar_erro", "erro"},
    {"gestao.sync_restaurar_ok", "docs,consultas"},
    {"gestao.sync_restaurar_pergunta", "loja"},
    {"gestao.sync_serie_atual", ""},
    {"gestao.sync_servidor", ""},
    {"gestao.sync_sincronizado", ""},
    {"gestao.sync_sucesso_msg", ""},
    {"gestao.sync_tabelas_titulo", ""},
    {"gestao.sync_titulo", ""},
    {"gestao.sync_titulo_msg", ""},
    {"gestao.sync_trocar_loja_erro_backup", "erro"},
    {"gestao.sync_trocar_loja_erro_limpar", "backup,erro"},
    {"gestao.sync_trocar_loja_ok", "backup"},
    {"gestao.sync_trocar_loja_pergunta", "anterior,nova"},
    {"gestao.sync_trocar_loja_qml_msg", "anterior,nova"},
    {"gestao.sync_trocar_loja_qml_ok", "loja,backup"},
    {"gestao.sync_trocar_loja_qml_titulo", ""},
    {"gestao.sync_trocar_loja_vazia_ok", ""},
    {"gestao.sync_trocar_loja_vazia_pergunta", "anterior,nova"},
    {"gestao.sync_trocar_loja_vazia_qml_msg", "anterior,nova"},
    {"gestao.sync_trocar_loja_vazia_qml_ok", "loja"},
    {"gestao.sync_trocar_loja_vazia_qml_titulo", ""},
    {"gestao.sync_ultima", ""},
    {"gestao.sync_ultima_prefixo", "valor"},
    {"gestao.sync_ultimos_docs", ""},
    {"gestao.sync_verificacao_numeracao_falhou", ""},
    {"gestao.tab_artigos", ""},
    {"gestao.tab_comentarios", ""},
    {"gestao.tab_configuracoes", ""},
    {"gestao.tab_dashboard", ""},
    {"gestao.tab_documentos", ""},
    {"gestao.tab_familias", ""},
    {"gestao.tab_relatorios", ""},
    {"gestao.tab_sincronismo", ""},
    {"gestao.tab_utilizadores", ""},
    {"gestao.tipo_ecra_curto", ""},
    {"gestao.tipo_impressora_ecra_desc", ""},
    {"gestao.tipo_impressora_fisica_desc", ""},
    {"gestao.titulo", ""},
    {"gestao.unidade_kg", ""},
    {"gestao.unidade_l", ""},
    {"gestao.unidade_m", ""},
    {"gestao.unidade_un", ""},
    {"gestao.ver_curto", ""},
    {"gestao.ver_detalhe", ""},
    {"gestao.voltar", ""},
    {"gestao.vs_ontem", "seta,pct,valor"},

    // caixa. (46)
    {"caixa.aberta_badge", ""},
    {"caixa.aberta_ok", ""},
    {"caixa.aberta_por", "operador,data,fundo"},
    {"caixa.abrir_caixa", ""},
    {"caixa.abrir_caixa_sub", ""},
    {"caixa.abrir_caixa_titulo", ""},
    {"caixa.apagar", ""},
    {"caixa.cancelar", ""},
    {"caixa.confirmar", ""},
    {"caixa.data_divergente_msg", "dAbertura,dHoje"},
    {"caixa.data_divergente_titulo", ""},
    {"caixa.erro_abrir", ""},
    {"caixa.erro_fechar", ""},
    {"caixa.erro_movimento", ""},
    {"caixa.fechada_bloqueio_msg", ""},
    {"caixa.fechada_bloqueio_titulo", ""},
    {"caixa.fechada_msg", "esperado,contado,dif"},
    {"caixa.fechada_ok_simples", ""},
    {"caixa.fechada_prefixo", ""},
    {"caixa.fechada_sub", ""},
    {"caixa.fechada_titulo", ""},
    {"caixa.fechar_caixa", ""},
    {"caixa.fechar_caixa_titulo", ""},
    {"caixa.fechar_janela", ""},
    {"caixa.fechar_pergunta", "valor"},
    {"caixa.fecho_contagem_sub", ""},
    {"caixa.fecho_contagem_titulo", ""},
    {"caixa.motivo_msg", ""},
    {"caixa.motivo_placeholder", ""},
    {"caixa.motivo_titulo", ""},
    {"caixa.quebra", "valor"},
    {"caixa.recibo_titulo_abertura", ""},
    {"caixa.recibo_titulo_fecho", ""},
    {"caixa.recibo_titulo_movimento", ""},
    {"caixa.retirar_gaveta", ""},
    {"caixa.retirar_gaveta_motivo", ""},
    {"caixa.saida", ""},
    {"caixa.saida_ok", ""},
    {"caixa.saldo_titulo", ""},
    {"caixa.sangria", ""},
    {"caixa.sangria_ok", ""},
    {"caixa.sem_diferenca", ""},
    {"caixa.sobra", "valor"},
    {"caixa.titulo", ""},
    {"caixa.valor_msg", ""},
    {"caixa.valor_titulo", ""},

    // comanda. (41)
    {"comanda.anular_linha_confirmar_msg", "artigo"},
    {"comanda.balcao_bloqueado_msg", ""},
    {"comanda.balcao_titulo", ""},
    {"comanda.btn_comentario", ""},
    {"comanda.comentario_sel_msg", ""},
    {"comanda.comentario_sel_titulo", ""},
    {"comanda.comentarios_titulo", ""},
    {"comanda.confirmar_titulo", ""},
    {"comanda.consulta_erro_msg", "erro"},
    {"comanda.consulta_erro_titulo", ""},
    {"comanda.erro_desconhecido", ""},
    {"comanda.imp_conta_curto", ""},
    {"comanda.impressao_falhou", "detalhe"},
    {"comanda.impressao_falhou_titulo", ""},
    {"comanda.imprimir_conta", ""},
    {"comanda.limpar", ""},
    {"comanda.limpar_confirmar_msg", ""},
    {"comanda.limpar_msg", ""},
    {"comanda.limpar_titulo", ""},
    {"comanda.mesa_default", ""},
    {"comanda.mesa_label", ""},
    {"comanda.nova_quantidade", ""},
    {"comanda.operador_label", ""},
    {"comanda.pagar", ""},
    {"comanda.preco_unitario", ""},
    {"comanda.producao_anulacao_badge", ""},
    {"comanda.producao_anulacoes_titulo", ""},
    {"comanda.producao_falha_impressao_nota", "detalhe"},
    {"comanda.producao_item_linha", "qtd,nome"},
    {"comanda.producao_secao_anulada", "seccao"},
    {"comanda.producao_titulo", ""},
    {"comanda.qtd_un", "qtd,un"},
    {"comanda.remover_item", ""},
    {"comanda.sem_comentarios_catalogo", ""},
    {"comanda.sufixo_unitario", ""},
    {"comanda.tag_novo", ""},
    {"comanda.total", ""},
    {"comanda.unidade_generica", ""},
    {"comanda.vazia_msg", ""},
    {"comanda.vazia_titulo", ""},
    {"comanda.voltar", ""},

    // pagamento. (36)
    {"pagamento.a_gravar", ""},
    {"pagamento.artigos_count", "n"},
    {"pagamento.campo_cod_postal", ""},
    {"pagamento.campo_localidade", ""},
    {"pagamento.campo_morada", ""},
    {"pagamento.campo_nif_cliente", ""},
    {"pagamento.campo_nome_cliente", ""},
    {"pagamento.campos_adicionais", ""},
    {"pagamento.cancelar", ""},
    {"pagamento.confirmar", ""},
    {"pagamento.consumidor_final", ""},
    {"pagamento.dados_fiscais_info", ""},
    {"pagamento.dados_fiscais_titulo", ""},
    {"pagamento.erro_desconhecido", ""},
    {"pagamento.erro_gravar_msg", "erro"},
    {"pagamento.erro_gravar_titulo", ""},
    {"pagamento.falta_label", "valor"},
    {"pagamento.finalizar_venda", ""},
    {"pagamento.limpar_curto", ""},
    {"pagamento.limpar_tooltip", ""},
    {"pagamento.metodo_cash", ""},
    {"pagamento.metodo_mb", ""},
    {"pagamento.metodo_mbway", ""},
    {"pagamento.metodo_outro_desconhecido", ""},
    {"pagamento.metodo_outros", ""},
    {"pagamento.metodo_titulo", ""},
    {"pagamento.nif_placeholder", ""},
    {"pagamento.recebido_label", "moeda"},
    {"pagamento.remover_parcela_tooltip", ""},
    {"pagamento.resumo_titulo", ""},
    {"pagamento.troco_label", "valor"},
    {"pagamento.valor_excede_msg", "valor"},
    {"pagamento.valor_excede_titulo", ""},
    {"pagamento.valor_insuficiente_msg", ""},
    {"pagamento.valor_insuficiente_titulo", ""},
    {"pagamento.valor_pagar_label", "moeda"},

    // fis. (29)
    {"fis.at_col_ano", ""},
    {"fis.at_col_cod_validacao", ""},
    {"fis.at_col_doctype", ""},
    {"fis.at_col_posto", ""},
    {"fis.at_col_serie", ""},
    {"fis.at_guardar_series", ""},
    {"fis.at_series_nota", ""},
    {"fis.at_series_vazio", ""},
    {"fis.at_ws_col_acao", ""},
    {"fis.at_ws_config_botao", ""},
    {"fis.at_ws_config_chave_publica", ""},
    {"fis.at_ws_config_ok", ""},
    {"fis.at_ws_config_pass_pfx", ""},
    {"fis.at_ws_config_titulo", ""},
    {"fis.at_ws_erro_ficheiro_cert", "caminho"},
    {"fis.at_ws_erro_ficheiro_chave", "caminho"},
    {"fis.at_ws_erro_formato_cert", ""},
    {"fis.at_ws_erro_formato_chave", "caminho"},
    {"fis.at_ws_erro_password_cert", ""},
    {"fis.at_ws_erro_resposta_inesperada", ""},
    {"fis.at_ws_erro_sem_certificado", ""},
    {"fis.at_ws_erro_sem_credenciais", ""},
    {"fis.at_ws_erro_sem_openssl", ""},
    {"fis.at_ws_erro_timeout", ""},
    {"fis.at_ws_registar_botao", ""},
    {"fis.at_ws_registar_tooltip", ""},
    {"fis.at_ws_sucesso", "codigo"},
    {"fis.ativa", ""},
    {"fis.serie_at_desativada_erro", "doc_type,serie"},

    // erro. (26)
    {"erro.artigo_nao_encontrado", ""},
    {"erro.backup_nao_encontrado", "caminho"},
    {"erro.backup_pasta_falhou", "pasta"},
    {"erro.backup_religar_falhou", ""},
    {"erro.backup_sem_caminho", ""},
    {"erro.caixa_fechada_venda", ""},
    {"erro.caixa_ja_aberta", ""},
    {"erro.caixa_nao_aberta", ""},
    {"erro.conta_vazia", ""},
    {"erro.designacao_obrigatoria", ""},
    {"erro.documento_invalido", ""},
    {"erro.documento_nao_encontrado", ""},
    {"erro.email_invalido", ""},
    {"erro.ficheiro_config_incompleto", ""},
    {"erro.ficheiro_json_invalido", ""},
    {"erro.ficheiro_ler", ""},
    {"erro.forma_pagamento_falta", ""},
    {"erro.nome_obrigatorio", ""},
    {"erro.operador_caixa_aberta", ""},
    {"erro.pin_em_uso", ""},
    {"erro.pin_invalido", ""},
    {"erro.pin_numerico", ""},
    {"erro.posto_configurado_outra_loja", ""},
    {"erro.reposicao_sem_caminho", ""},
    {"erro.soma_pagamentos", "pago,total"},
    {"erro.valor_superior_saldo", "valor"},

    // sync. (26)
    {"sync.erro_ficheiro_abrir", ""},
    {"sync.erro_guardar_imagem_local", ""},
    {"sync.erro_imagens_locais_pendentes", "n,lista"},
    {"sync.erro_imagens_nao_descarregadas", "n,lista"},
    {"sync.erro_nao_configurado", ""},
    {"sync.erro_rede_imagem", ""},
    {"sync.erro_resposta_inesperada", ""},
    {"sync.erro_sem_bd_local", ""},
    {"sync.erro_servidor_rejeitou", ""},
    {"sync.erro_servidor_sem_nome_ficheiro", ""},
    {"sync.erro_timeout_imagem", ""},
    {"sync.erro_timeout_servidor", "url"},
    {"sync.tabela_anulacoes", ""},
    {"sync.tabela_artigos", ""},
    {"sync.tabela_caixa", ""},
    {"sync.tabela_componentes", ""},
    {"sync.tabela_consultas", ""},
    {"sync.tabela_documentos", ""},
    {"sync.tabela_familias", ""},
    {"sync.tabela_fichas_tecnicas", ""},
    {"sync.tabela_impressoras", ""},
    {"sync.tabela_mesas", ""},
    {"sync.tabela_operadores", ""},
    {"sync.tabela_seccoes", ""},
    {"sync.tabela_stock_movimentos", ""},
    {"sync.tabela_zonas", ""},

    // printer. (17)
    {"printer.erro_abrir_com", "porta,detalhe"},
    {"printer.erro_bluetooth_nao_incluido", "endereco"},
    {"printer.erro_com_nao_incluido", "porta"},
    {"printer.erro_cups_nao_incluido", "destino"},
    {"printer.erro_cups_temp", ""},
    {"printer.erro_enviar_bluetooth", "endereco"},
    {"printer.erro_enviar_com", "porta"},
    {"printer.erro_enviar_rede", "endereco"},
    {"printer.erro_imprimir_linux", "destino,detalhe"},
    {"printer.erro_imprimir_windows", "destino"},
    {"printer.erro_ligar_bluetooth", "endereco,detalhe"},
    {"printer.erro_ligar_rede", "endereco,detalhe"},
    {"printer.erro_nao_encontrada_windows", "destino"},
    {"printer.erro_sem_destino", ""},
    {"printer.erro_so_windows", "destino"},
    {"printer.erro_timeout_ligacao", ""},
    {"printer.erro_usb_nao_implementado", ""},

    // receipt. (11)
    {"receipt.base_label", "valor"},
    {"receipt.cliente_morada_label", ""},
    {"receipt.cliente_nome_label", ""},
    {"receipt.imprimir", ""},
    {"receipt.iva_taxa_label", "taxa"},
    {"receipt.iva_valor_label", "valor"},
    {"receipt.mesa_operador", "mesa,operador"},
    {"receipt.nvia_sufixo", "n"},
    {"receipt.obrigado", ""},
    {"receipt.origem_label", "refs"},
    {"receipt.titulo", ""},

    // login. (10)
    {"login.a_processar", ""},
    {"login.bio_titulo", ""},
    {"login.entrar", ""},
    {"login.fechar_app", ""},
    {"login.impressao_nao_reconhecida", ""},
    {"login.leitor_indisponivel", ""},
    {"login.pin_incorreto", ""},
    {"login.pin_placeholder", ""},
    {"login.pin_vazio", ""},
    {"login.subtitulo", ""},

    // app. (9)
    {"app.cancelar", ""},
    {"app.em_breve_msg", ""},
    {"app.em_breve_titulo", ""},
    {"app.fechar", ""},
    {"app.nao", ""},
    {"app.ok", ""},
    {"app.sair_pergunta", ""},
    {"app.sair_titulo", ""},
    {"app.sim", ""},

    // mesas. (5)
    {"mesas.atualizar", ""},
    {"mesas.lugares", "n"},
    {"mesas.titulo", ""},
    {"mesas.todas", ""},
    {"mesas.zona_fallback", "n"},

    // nav. (5)
    {"nav.balcao", ""},
    {"nav.caixa", ""},
    {"nav.gestao", ""},
    {"nav.mesas", ""},
    {"nav.tabelas", ""},

    // comum. (4)
    {"comum.cancelar", ""},
    {"comum.erro", ""},
    {"comum.fechar", ""},
    {"comum.guardar", ""},

    // familias. (3)
    {"familias.artigos_count", "n"},
    {"familias.titulo", ""},
    {"familias.voltar", ""},

    // header. (3)
    {"header.sair", ""},
    {"header.sincronizar_agora", ""},
    {"header.sync_historico_pendente", ""},

    // bio. (2)
    {"bio.aguardando", ""},
    {"bio.indisponivel", ""},

    // perm. (2)
    {"perm.negado_msg", ""},
    {"perm.negado_titulo", ""},

    // valordialog. (2)
    {"valordialog.apagar", ""},
    {"valordialog.espaco", ""},

    // msg. (1)
    {"msg.at_series_guardadas", ""},

    // tabelas. (1)
    {"tabelas.titulo", ""},
};

// Keys the program adds to that list for the messages of its own safety checks
// (a failure that must be shown rather than passed over).
const ChaveEsperada chavesAcrescentadas[] = {
    {"comanda.anulacao_registo_falhou", ""},
    {"comanda.producao_estado_erro", "erro"},
    {"erro.backup_invalido", "caminho"},
    {"erro.base_aberta_noutro_programa", ""},
    {"erro.config_gravar_falhou", "chave"},
    {"erro.copia_checkpoint_falhou", ""},
    {"erro.copia_invalida", "caminho,erro"},
    {"fis.at_cod_validacao_invalido", "codigo"},
    {"gestao.erro_artigo_sem_familia", ""},
    {"gestao.sync_limpar_alterado", ""},
    {"gestao.sync_nova_serie_erro_gravar", "revisao,erro"},
    {"pagamento.nif_invalido", "nif"},
    {"receipt.consulta_nao_fatura", ""},
    {"sync.erro_dados_servidor_recusados", "tabela,erro"},
    {"sync.erro_guardar_resposta", "erro"},
    {"sync.erro_restauro_colisao", "documento"},
};

// How many keys each prefix holds.
const struct
{
    const char *prefixo;
    int total;
} contagensPorPrefixo[] = {
    {"gestao", 405},
    {"caixa", 46},
    {"comanda", 41},
    {"pagamento", 36},
    {"fis", 29},
    {"erro", 26},
    {"sync", 26},
    {"printer", 17},
    {"receipt", 11},
    {"login", 10},
    {"app", 9},
    {"mesas", 5},
    {"nav", 5},
    {"comum", 4},
    {"familias", 3},
    {"header", 3},
    {"bio", 2},
    {"perm", 2},
    {"valordialog", 2},
    {"msg", 1},
    {"tabelas", 1},
};

// Help texts whose "IP:porta" is ordinary text rather than a placeholder; they are looked
// up without variables, so the colon never gets filled.
const QSet<QString> chavesComDoisPontosLiterais{
    QStringLiteral("gestao.config_dispositivos_info"),
    QStringLiteral("gestao.impressora_destino_ajuda"),
};

const QHash<QString, QString> &dicionario(const QString &lingua)
{
    if (lingua == QLatin1String("en"))
        return I18n::dicionarioEn();
    if (lingua == QLatin1String("nl"))
        return I18n::dicionarioNl();
    return I18n::dicionarioPt();
}

QSet<QString> chavesDoFixture()
{
    QSet<QString> chaves;
    for (const ChaveEsperada &c : chavesEsperadas)
        chaves.insert(QString::fromLatin1(c.chave));
    return chaves;
}

QList<ChaveEsperada> todasAsChaves()
{
    QList<ChaveEsperada> todas(std::begin(chavesEsperadas), std::end(chavesEsperadas));
    for (const ChaveEsperada &c : chavesAcrescentadas)
        todas << c;
    return todas;
}

QSet<QString> marcadoresDe(const QString &texto)
{
    static const QRegularExpression padrao(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QSet<QString> nomes;
    auto it = padrao.globalMatch(texto);
    while (it.hasNext())
        nomes.insert(it.next().captured(1));
    return nomes;
}

QString listar(QSet<QString> conjunto)
{
    QStringList l(conjunto.begin(), conjunto.end());
    l.sort();
    return l.join(QStringLiteral(", "));
}

} // namespace

class TstDicionario : public QObject
{
    Q_OBJECT

private slots:
    void fixtureCoerente();
    void mesmasChaves_data();
    void mesmasChaves();
    void marcadores_data();
    void marcadores();
    void textosCitados_data();
    void textosCitados();
    void chavesUsadasNoCodigo();
};

// The expected list itself: 684 distinct, well-formed keys spread over 21 prefixes as counted.
void TstDicionario::fixtureCoerente()
{
    static const QRegularExpression formaChave(QStringLiteral("^[a-z0-9_]+\\.[a-z0-9_]+$"));
    QHash<QString, int> porPrefixo;
    for (const ChaveEsperada &c : chavesEsperadas) {
        const QString chave = QString::fromLatin1(c.chave);
        QVERIFY2(formaChave.match(chave).hasMatch(), qPrintable(chave));
        ++porPrefixo[chave.section(QLatin1Char('.'), 0, 0)];
    }
    QCOMPARE(chavesDoFixture().size(), int(std::size(chavesEsperadas)));
    QCOMPARE(int(std::size(chavesEsperadas)), 684);
    QCOMPARE(int(std::size(contagensPorPrefixo)), 21);
    QCOMPARE(porPrefixo.size(), 21);
    for (const auto &p : contagensPorPrefixo)
        QCOMPARE(porPrefixo.value(QString::fromLatin1(p.prefixo)), p.total);
}

void TstDicionario::mesmasChaves_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::newRow("pt") << "pt";
    QTest::newRow("en") << "en";
    QTest::newRow("nl") << "nl";
}

void TstDicionario::mesmasChaves()
{
    QFETCH(QString, lingua);
    const QHash<QString, QString> &d = dicionario(lingua);
    QSet<QString> esperadas = chavesDoFixture();
    for (const ChaveEsperada &c : chavesAcrescentadas)
        esperadas.insert(QString::fromLatin1(c.chave));
    QSet<QString> presentes;
    for (auto it = d.cbegin(); it != d.cend(); ++it)
        presentes.insert(it.key());

    const QSet<QString> faltam = esperadas - presentes;
    const QSet<QString> sobram = presentes - esperadas;
    QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("missing: ") + listar(faltam)));
    QVERIFY2(sobram.isEmpty(), qPrintable(QStringLiteral("unexpected: ") + listar(sobram)));
    QCOMPARE(d.size(), 684 + int(std::size(chavesAcrescentadas)));

    for (const auto &p : contagensPorPrefixo) {
        const QString prefixo = QString::fromLatin1(p.prefixo) + QLatin1Char('.');
        int n = 0;
        for (const QString &chave : presentes)
            n += chave.startsWith(prefixo) ? 1 : 0;
        int acrescentadas = 0;
        for (const ChaveEsperada &c : chavesAcrescentadas)
            acrescentadas += QString::fromLatin1(c.chave).startsWith(prefixo) ? 1 : 0;
        QVERIFY2(n == p.total + acrescentadas, qPrintable(prefixo));
    }
}

void TstDicionario::marcadores_data()
{
    mesmasChaves_data();
}

// Each text names exactly the placeholders of its key, and no text is empty.
void TstDicionario::marcadores()
{
    QFETCH(QString, lingua);
    const QHash<QString, QString> &d = dicionario(lingua);
    QStringList erros;
    for (const ChaveEsperada &c : todasAsChaves()) {
        const QString chave = QString::fromLatin1(c.chave);
        const QString texto = d.value(chave);
        if (texto.trimmed().isEmpty()) {
            erros << chave + QStringLiteral(": empty");
            continue;
        }
        if (chavesComDoisPontosLiterais.contains(chave))
            continue;
        QSet<QString> esperados;
        for (const QString &nome : QString::fromLatin1(c.marcadores).split(QLatin1Char(','), Qt::SkipEmptyParts))
            esperados.insert(nome);
        const QSet<QString> encontrados = marcadoresDe(texto);
        if (encontrados != esperados)
            erros << chave + QStringLiteral(": has {") + listar(encontrados) + QStringLiteral("}, expected {")
                         + listar(esperados) + QLatin1Char('}');
    }
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
}

void TstDicionario::textosCitados_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("texto");
    auto linha = [](const char *lingua, const char *chave, const char *texto) {
        QTest::newRow((QByteArray(lingua) + ' ' + chave).constData())
            << QString::fromLatin1(lingua) << QString::fromLatin1(chave) << QString::fromUtf8(texto);
    };
    linha("pt", "caixa.aberta_por", "Aberta por: :operador\nAbertura: :data\nFundo inicial: :fundo");
    linha("pt", "caixa.fechada_msg", "Esperado: :esperado\nContado: :contado\n(:dif)");
    linha("pt", "caixa.retirar_gaveta_motivo", " e respetivo motivo.");
    linha("pt", "caixa.fecho_contagem_titulo", "Fecho — contagem");
    linha("pt", "caixa.saldo_titulo", "SALDO EM CAIXA (NUMERÁRIO)");
    linha("pt", "erro.caixa_fechada_venda", "A caixa está fechada. Abre a caixa antes de registar vendas.");
    linha("pt", "erro.soma_pagamentos", "A soma dos pagamentos (:pago) não corresponde ao total (:total).");
    linha("pt", "erro.artigo_nao_encontrado", "artigo não encontrado");
    linha("pt", "erro.pin_invalido", "PIN inválido ou utilizador inativo");
    linha("pt", "fis.serie_at_desativada_erro",
          "A série :doc_type \":serie\" está desativada e não pode emitir documentos. "
          "Ativa-a em Configurações > Utilitários > Séries AT.");
    linha("pt", "fis.at_series_vazio",
          "Ainda não há séries criadas — são criadas automaticamente na primeira venda de cada tipo de documento.");
    linha("pt", "gestao.config_geral_fiscal_bloqueado",
          "🔒 Já existem vendas registadas nesta loja — o módulo fiscal não pode ser alterado.");
    linha("pt", "gestao.config_util_super_admin_aviso", "Ação restrita a super admin (utilizadores.super_user).");
    linha("pt", "gestao.sync_bloqueado_aviso",
          "Sincronismo bloqueado depois de uma reposição de backup — só um super admin pode desbloquear.");
    linha("pt", "gestao.vs_ontem", ":seta :pct% vs ontem (:valor)");
    linha("pt", "gestao.documento_titulo", "Documento :ref");
    linha("pt", "gestao.tipo_ecra_curto", "Ecrã");
    linha("pt", "comanda.impressao_falhou",
          "Não foi possível imprimir em pelo menos uma impressora física:\n:detalhe\n\n"
          "A mesa foi actualizada na mesma — avise a secção em falta manualmente.");
    linha("pt", "comanda.limpar_msg", "Nenhum item selecionado.\nPretende apagar toda a comanda?");
    linha("pt", "comanda.pagar", "💳  Pagar");
    linha("pt", "pagamento.confirmar", "✔  Confirmar Pagamento");
    linha("pt", "pagamento.artigos_count", ":n artigo(s)");
    linha("pt", "pagamento.valor_excede_msg", "Valor superior ao que falta pagar (:valor).");
    linha("pt", "pagamento.campo_nif_cliente", "NIF/NUIT do cliente:");
    linha("pt", "printer.erro_bluetooth_nao_incluido",
          "Suporte a impressoras Bluetooth ('BT::endereco') não incluído nesta instalação — "
          "instale o módulo Qt Bluetooth e recompile para activar.");
    linha("pt", "perm.negado_msg", "O teu papel de utilizador não tem permissão para esta acção. Fala com um gestor.");
    linha("pt", "login.entrar", "Entrar  →");
    linha("pt", "receipt.titulo", "Recibo");
    linha("pt", "mesas.zona_fallback", "Zona :n");
    linha("en", "gestao.sync_enviado_ok", "Synced (:n records sent).");
    linha("en", "gestao.rel_resumo", ":n docs · Total: :total");
    linha("en", "erro.caixa_nao_aberta", "The till is not open at this station.");
    linha("en", "comanda.producao_anulacao_badge", "🚫 CANCELLED");
    linha("en", "pagamento.metodo_mb", "Card");
    linha("en", "receipt.cliente_nome_label", "Name:");
    linha("nl", "receipt.titulo", "Bon");
    linha("nl", "caixa.recibo_titulo_movimento", "Mutatiebon");
    linha("nl", "pagamento.metodo_mb", "Bankkaart");
    linha("nl", "gestao.tipo_ecra_curto", "Scherm");
    linha("nl", "fis.at_ws_erro_sem_openssl", "Deze functie vereist OpenSSL — niet beschikbaar in deze build.");
    linha("nl", "app.sair_pergunta", "Wil je de applicatie afsluiten?");
}

void TstDicionario::textosCitados()
{
    QFETCH(QString, lingua);
    QFETCH(QString, chave);
    QFETCH(QString, texto);
    QCOMPARE(dicionario(lingua).value(chave), texto);
}

// Every literal key that the program's code passes to a lookup exists in the dictionaries.
// Only whole keys under a known prefix are checked, so keys built at run time and code
// still being written are left alone.
void TstDicionario::chavesUsadasNoCodigo()
{
    const QString raiz = qEnvironmentVariable("POS_SOURCE_DIR");
    if (raiz.isEmpty())
        QSKIP("POS_SOURCE_DIR is not set");

    QSet<QString> prefixos;
    for (const auto &p : contagensPorPrefixo)
        prefixos.insert(QString::fromLatin1(p.prefixo));

    // t("k"), t(QStringLiteral("k")), I18n::t(...), tQml(...), each followed by ")" or ",".
    static const QRegularExpression chamada(QStringLiteral(
        "\\b(?:t|tQml)\\(\\s*(?:QStringLiteral\\(\\s*|QLatin1String\\(\\s*|QString\\(\\s*|u)?"
        "\"([a-z0-9_]+)\\.([a-z0-9_]*[a-z0-9])\"\\s*\\)?\\s*[,)]"));

    QSet<QString> conhecidas = chavesDoFixture();
    for (const ChaveEsperada &c : chavesAcrescentadas)
        conhecidas.insert(QString::fromLatin1(c.chave));
    const QHash<QString, QString> &pt = I18n::dicionarioPt();
    QStringList desconhecidas;
    int encontradas = 0;
    const QStringList pastas{QStringLiteral("app"), QStringLiteral("db"), QStringLiteral("ui"), QStringLiteral("cash"),
                             QStringLiteral("sales"), QStringLiteral("printing"), QStringLiteral("sync")};
    for (const QString &pasta : pastas) {
        QDirIterator it(raiz + QLatin1Char('/') + pasta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            if (it.fileName().startsWith(QLatin1String("i18n_dicionario")))
                continue;
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            const QString codigo = QString::fromUtf8(f.readAll());
            auto m = chamada.globalMatch(codigo);
            while (m.hasNext()) {
                const QRegularExpressionMatch r = m.next();
                if (!prefixos.contains(r.captured(1)))
                    continue;
                const QString chave = r.captured(1) + QLatin1Char('.') + r.captured(2);
                ++encontradas;
                if (!conhecidas.contains(chave) || !pt.contains(chave)) {
                    const int linha = codigo.left(r.capturedStart()).count(QLatin1Char('\n')) + 1;
                    desconhecidas << QStringLiteral("%1:%2 %3").arg(QDir(raiz).relativeFilePath(caminho)).arg(linha).arg(chave);
                }
            }
        }
    }
    qInfo("literal keys looked up in the code: %d", encontradas);
    QVERIFY2(desconhecidas.isEmpty(), qPrintable(desconhecidas.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TstDicionario)
#include "tst_dicionario.moc"
