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

struct ResumoTaxaIva {
    double taxa = 0;
    double base = 0;
    double valor = 0;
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

Q_DECLARE_METATYPE(ItemComanda)
Q_DECLARE_METATYPE(Artigo)
Q_DECLARE_METATYPE(ParcelaPagamento)
Q_DECLARE_METATYPE(DocumentoEmitido)

// Makes the records that travel through signals and slots (an Artigo, a list of
// ItemComanda) known to the meta-type system by name. Called once at start-up.
void registarTiposMeta();

// Conversions used by the invokable members: the map keys are the field names.
// Reading a map, a missing key keeps the field's default (a missing "recebido" takes
// "valor"); a present value is converted as QVariant converts it.
QVariantMap itemParaMapa(const ItemComanda &item);
ItemComanda itemDeMapa(const QVariantMap &mapa);
QVariantMap parcelaParaMapa(const ParcelaPagamento &parcela);
ParcelaPagamento parcelaDeMapa(const QVariantMap &mapa);
// "pagamentos" becomes a list of parcel maps, "refs_cm" a string list.
QVariantMap documentoParaMapa(const DocumentoEmitido &doc);
QVariantMap artigoParaMapa(const Artigo &artigo);
