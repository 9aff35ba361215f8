#pragma once

// Plain value records that cross the program's subsystems. They carry no behaviour:
// public fields with defaults, copied by value and kept in QLists.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct ItemComanda {
    int artigo_id = 0;
    QString codigo;
    QString designacao;
    double preco_unit = 0;
    double iva = 23;
    double quantidade = 1;
    QStringList comentarios;
};

struct Artigo {
    int id = 0;
    QString codigo;
    QString designacao;
    double preco = 0;
    double iva = 23;
    int familia_id = 0;
    QString familia_nome;
    QString cor_hex;
    QString img;
    bool ativo = true;
    bool flg_venda = true;
    QString unidade = QStringLiteral("un");
    QString iva_codigo = QStringLiteral("normal");
};

struct ParcelaPagamento {
    QString metodo;
    double valor = 0;
    double recebido = 0;
};

struct ResumoTaxaIva {
    double taxa = 0;
    double base = 0;
    double valor = 0;
};

struct DocumentoEmitido {
    bool ok = false;
    QString erro;
    qint64 doc_id = 0;
    QString doc_type;
    QString doc_serie;
    int numero = 0;
    QString atcud;
    QString key_chrs;
    int nr_cert = 0;
    double total = 0;
    double troco = 0;
    QString emit_nif;
    QString adq_nif;
    QString adq_nome;
    QString adq_morada;
    QString adq_cp;
    QString adq_localidade;
    QStringList refs_cm;
    bool segunda_via = false;
    int n_via = 0;
    QString d_doc;
    QString h_doc;
    QList<ParcelaPagamento> pagamentos;
    // A second copy prints the figures its document was issued with, as they were stored:
    // the VAT rows, and the total of each row of the lines table (the lines joined per
    // article, in order of the article's first line). Both stay empty for a new document,
    // whose receipt works them out of its lines.
    QList<ResumoTaxaIva> ivas_guardados;
    QList<double> totais_artigos_guardados;
};

struct ArtigoGestao {
    int id = 0;
    QString codigo;
    QString designacao;
    double preco1 = 0;
    double iva = 23;
    int familia = 0;
    QString familia_nome;
    QString cor_hex;
    bool desactivo = false;
    int seccao_id = 0;
    bool flg_venda = true;
    bool flg_compra = false;
    bool baixa_stock = false;
    double stock = 0;
    double stock_minimo = 0;
    double iva_compra = 23;
    QString img;
    QString unidade = QStringLiteral("un");
    QString iva_codigo = QStringLiteral("normal");
    QString iva_compra_codigo = QStringLiteral("normal");
};

// ---- Sales summaries -------------------------------------------------------

struct VendaPorMetodo {
    QString metodo;
    int n = 0;
    double total = 0;
};

struct VendaArtigo {
    QString codigo;
    QString designacao;
    double qtd = 0;
    double total = 0;
};

struct LinhaAnulada {
    QString codigo;
    QString designacao;
    double quantidade = 0;
    double valor = 0;
};

struct DocumentoAnulado {
    int id = 0;
    QString doc_type;
    QString doc_serie;
    QString h_doc;
    QString operador;
    int numero = 0;
    double tot_valor = 0;
    QList<LinhaAnulada> linhas;
};

struct PedidoAnulado {
    QString mesa_nome;
    QString designacao;
    QString codigo;
    QString criado_em;
    QString operador;
    double qtd = 0;
};

struct ResumoVendasPeriodo {
    int nDocs = 0;
    double totLiquido = 0;
    double totIva = 0;
    double totValor = 0;
    QList<VendaPorMetodo> porMetodo;
    QList<ResumoTaxaIva> resumoIva;
    QList<VendaArtigo> vendasArtigos;
    QList<DocumentoAnulado> anulacoes;
    QList<PedidoAnulado> pedidosAnulados;
};

// ---- Cash session ----------------------------------------------------------

// The open cash session of a till as the cash store reads it; `saldo` is the expected
// cash balance at the moment of reading.
struct EstadoCaixa {
    bool aberta = false;
    int sessao_id = 0;
    QString data_abertura;
    QString operador;
    double saldo_inicial = 0;
    double saldo = 0;
};

// ---- Production tickets ----------------------------------------------------

struct RotaProducao {
    QString seccao;
    QString impressora;
    QString tipo;
    QString destino;
    QString codigo;
    QString designacao;
    // The section's row id: tickets are gathered per section, so two sections that
    // share a name never share a ticket.
    int seccao_id = 0;
};

struct LinhaProducao {
    QString designacao;
    double qtd = 0;
    QString comentarios;
};

struct ComandaProducao {
    QString chave;
    RotaProducao rota;
    QList<LinhaProducao> linhas;
};

struct AnulacaoPedido {
    int artigo_id = 0;
    QString codigo;
    QString designacao;
    QString seccao;
    double qtd = 0;
};

// ---- Tables and open bills -------------------------------------------------

// One row of the tables query: a table with its zone and the sums of its open bills.
struct Mesa {
    int id = 0;
    QString nome;
    int lugares = 4;
    int zona_id = 0;
    QString zona_nome;
    int n_contas = 0;
    double total_aberto = 0;
    bool multi_conta = false;
    QString ultimo_operador;
    QString ultima_atividade;
};

// An open bill as read back, with its lines parsed from the stored JSON.
struct ContaAberta {
    int id = 0;
    int mesa_id = 0;
    QString label;
    double total = 0;
    QList<ItemComanda> itens;
};

// ---- Stock -------------------------------------------------------------------

// One component of an article's recipe version in force.
struct ComponenteFicha {
    int ingrediente_id = 0;
    QString codigo;
    QString designacao;
    double quantidade = 0;   // per yield of the recipe
    bool baixa_stock = false;
};

// ---- Tax-authority series register -----------------------------------------

// One row of the local series register, as the series utility lists it.
struct SerieAt {
    int id = 0;
    QString doc_type;
    QString doc_serie;
    int posto = 1;
    int ano = 0;
    QString cod_validacao;
    bool ativa = true;
};

// The rows waiting to be sent to the central server, per synchronised table.
struct ContagemPendentes {
    int docs = 0;
    int consultas = 0;
    int stockMovimentos = 0;
    int caixa = 0;
    int caixaSessao = 0;
    int anulacoes = 0;
    int artigos = 0;
    int seccoes = 0;
    int impressoras = 0;
    int familias = 0;
    int utilizadores = 0;
    int comentarios = 0;

    int total() const
    {
        return movimentos() + artigos + seccoes + impressoras + familias + utilizadores + comentarios;
    }
    // The movements alone: documents, consultations, stock, cash, closed sessions and
    // cancellations, the rows that clearing the local movements deletes.
    int movimentos() const { return docs + consultas + stockMovimentos + caixa + caixaSessao + anulacoes; }
};

// One of the newest documents on the sync page, with whether a push has carried it.
struct DocumentoSincronismo {
    int id = 0;
    QString doc_type;
    QString doc_serie;
    int numero = 0;
    QString d_doc; // "yyyy-MM-dd"
    QString h_doc; // "HH:mm:ss"
    double tot_valor = 0.0;
    bool enviado = false;
};

// A local table's translated label and its row count.
struct ContagemTabela {
    QString nome;
    int total = 0;
};

// ---- Catalogue maintenance: families, kitchen comments, sections ----------

// One kitchen comment of the catalogue; an order line keeps its text, never its id.
struct Comentario {
    int id = 0; // 0 or less: not yet stored
    QString descricao;
};

// A family as the catalogue screen lists it, with the counts of its articles.
struct FamiliaGestao {
    int id = 0; // 0 or less: not yet stored
    QString nome;
    QString cor_hex;
    QString img; // empty: none
    int total_artigos = 0; // articles not deleted
    int artigos_ativos = 0; // of those, the ones not switched off
};

// An id with its text: a family's id and name in the plain family list, or a catalogue
// row's id and picture name.
struct ItemSimples {
    int id = 0;
    QString texto;
};

// One production section with the name of its printer.
struct Seccao {
    int id = 0;
    QString nome;
    QString impressora; // "—" when no printer row matches
    int impressora_id = 0; // 0: none
    int ordem = 0;
    bool ativo = true;
};

// One printer of the production routes: "fisica" prints to `destino`, "ecra" shows the
// order on screen. `por_defeito` is this till's own choice and is never sent.
struct Impressora {
    int id = 0;
    QString nome;
    QString tipo;
    QString destino; // empty when NULL
    int ordem = 0;
    bool ativo = true;
    bool por_defeito = false;
};

// ---- Users and first-run set-up -------------------------------------------

// One operator of the till (a row of `utilizadores`). An empty text stands for a NULL
// column, in both directions.
struct Utilizador {
    int id = 0; // 0 or less: not yet stored
    QString nome;
    QString email;
    QString pin_code;
    QString idioma;
    bool ativo = true;
    bool usa_pos = true;
    bool gestor_pos = false;
    bool super_user = false;
    QString papel;
};

// One zone the first-run set-up creates, with its number of tables (0 or less: none).
struct ZonaInicial {
    QString nome;
    int mesas = 0;
};

// A zone as the management console lists it, with its number of tables (active or not).
// Zones and tables change only on the central server; the till reads its pulled copy.
struct Zona {
    int id = 0; // 0: not yet on the server
    QString nome;
    int ordem = 0;
    bool ativo = true;
    int n_mesas = 0;
};

// A table as the management console lists it (the tables screen has its own `Mesa`).
struct MesaGestao {
    int id = 0; // 0: not yet on the server
    QString nome;
    int lugares = 4;
    int zona_id = 0; // 0 also for NULL: no zone
    QString zona_nome; // empty without a zone or when the zone no longer exists
    int ordem = 0;
    bool ativo = true;
    bool multi_conta = false;
};

// ---- Management console: dashboard and issued documents --------------------

// Today's takings of one payment method: its display label, the payment rows counted
// and their amount.
struct ResumoMetodoPagamento {
    QString metodo;
    int n = 0;
    double total = 0;
};

// The dashboard's figures. Documents are the final sale documents of every till that
// are not cancelled; each figure stays 0 when its query fails.
struct EstatisticasGestao {
    double vendas_hoje = 0;
    double vendas_ontem = 0;
    double vendas_mes = 0;
    int docs_hoje = 0;
    int mesas_abertas = 0;
    int artigos_ativos = 0;
    QList<ResumoMetodoPagamento> por_metodo; // largest total first
};

// One issued document in the day's list of the documents page.
struct DocumentoResumo {
    int id = 0;
    QString doc_type;
    QString doc_serie;
    int numero = 0;
    QString d_doc;
    QString h_doc;
    QString des_form_pag;
    QString nome_cf;
    QString contribuinte;
    QString operador; // the operator's user name; empty when there is none
    double tot_valor = 0;
    double tot_iva = 0;
    double tot_liquido = 0;
    bool anulado = false;
};

// One line of an issued document.
struct LinhaDocumento {
    QString designacao;
    double quantidade = 0;
    double preco_unit = 0;
    double iva = 0;
    double valor = 0;
};

Q_DECLARE_METATYPE(ItemComanda)
Q_DECLARE_METATYPE(Artigo)
Q_DECLARE_METATYPE(ParcelaPagamento)
Q_DECLARE_METATYPE(DocumentoEmitido)

// Makes the records that travel through signals and slots (an Artigo, a list of
// ItemComanda) known to the meta-type system by name. Called once at start-up.
void registarTiposMeta();

// Conversions used by the invokable members: the map keys are the field names.
// Reading a map, a missing key keeps the field's default (a missing "recebido" takes
// "valor"); a present value is converted as QVariant converts it. When `legivel` is
// given, an amount (price, VAT rate, quantity, value, tendered) that is present but does
// not read as a number ("1,5", "abc") sets it to false; it is never set to true.
QVariantMap itemParaMapa(const ItemComanda &item);
ItemComanda itemDeMapa(const QVariantMap &mapa, bool *legivel = nullptr);
QVariantMap parcelaParaMapa(const ParcelaPagamento &parcela);
ParcelaPagamento parcelaDeMapa(const QVariantMap &mapa, bool *legivel = nullptr);
// The lines of a document from a list of item maps, as itemDeMapa reads each; a document
// stores no comments, so they are left out.
QList<ItemComanda> linhasDocumentoDeMapas(const QVariantList &itens, bool *legivel = nullptr);
// Which keys a document's map carries. `Completo`: every field, "pagamentos" as a list
// of parcel maps. The scripted sale's result (`Venda`) leaves the payments out; the
// scripted consultation's (`Consulta`) also leaves out the four buyer texts
// ("adq_nome", "adq_morada", "adq_cp", "adq_localidade"). "refs_cm" is a string list.
enum class MapaDocumento { Completo, Venda, Consulta };
QVariantMap documentoParaMapa(const DocumentoEmitido &doc,
                              MapaDocumento forma = MapaDocumento::Completo);
QVariantMap artigoParaMapa(const Artigo &artigo);
