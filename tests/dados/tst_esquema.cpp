// The shape of a freshly provisioned database: every table's columns and indexes, the
// first-run rows, the recorded migrations, the constraints that the declared types do
// not show, and the rules that the embedded SQL resources must keep for the script runner.
//
// The expectations below are written out by hand from the design of the database, never
// read back from the schema file.

#include "db/scriptsql.h"
#include "support/bdteste.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

// One table as a new database must hold it.
// Column: "name TYPE[ nn][ =default][ pkN]" (the default as written in the DDL).
// Index: "[UNIQUE ]name (col,col)"; implicit indexes of a PRIMARY KEY or UNIQUE
// constraint are named "<pk>" or "<u>".
struct TabelaEsperada
{
    const char *nome;
    // True when the CREATE TABLE text that SQLite stored contains the word AUTOINCREMENT, in
    // whatever letter case.
    bool autoincremento;
    // Row count straight after provisioning. The tests share one database, so a test that leaves
    // rows behind would break this number for the ones after it.
    int linhasIniciais;
    // Kept in declaration order, because the comparison is between ordered lists: a moved column
    // fails just like a missing one.
    QStringList colunas;
    // Order is free here; tabela() sorts this list before it compares.
    QStringList indices;
};

// A table added to the database needs an entry here, since soAsTabelasEsperadas() builds its full
// list of names from it. Three spellings look odd but are exact: "(posto,)" marks an index whose
// second part is an expression and so has no column name; "chave  nn pk4" has two spaces because
// the column declares no type; and an "id INTEGER pk1" table lists no "<pk>" index, because SQLite
// uses the rowid itself for such a key.
const QList<TabelaEsperada> TABELAS_ESPERADAS = {
    {"zonas", true, 1,
     {"id INTEGER pk1", "nome VARCHAR(80) nn", "ordem INTEGER nn =0", "ativo TINYINT(1) nn =1",
      "armazem_id INTEGER"},
     {}},
    {"mesas", true, 6,
     {"id INTEGER pk1", "nome VARCHAR(60) nn", "lugares INTEGER nn =4", "zona_id INTEGER",
      "multi_conta TINYINT(1) nn =0", "ativo TINYINT(1) nn =1", "ordem INTEGER nn =0"},
     {"idx_mesas_zona (zona_id)"}},
    {"familias", true, 0,
     {"id INTEGER pk1", "nome VARCHAR(80) nn", "cor_hex VARCHAR(9) =NULL", "img VARCHAR(255) =NULL",
      "ativo TINYINT(1) nn =1", "uid VARCHAR(36)", "sync_pendente TINYINT(1) nn =0"},
     {"UNIQUE idx_familias_uid (uid)"}},
    {"comentarios", true, 0,
     {"id INTEGER pk1", "descricao VARCHAR(120) nn", "uid VARCHAR(36)", "sync_pendente TINYINT(1) nn =0"},
     {"UNIQUE idx_comentarios_uid (uid)"}},
    {"artigos", true, 0,
     {"id INTEGER pk1", "codigo VARCHAR(50) =''", "designacao VARCHAR(255) nn",
      "preco1 DECIMAL(10,2) nn =0", "iva DECIMAL(5,2) nn =23.00", "familia INTEGER",
      "img VARCHAR(255) =NULL", "desactivo TINYINT(1) nn =0", "apagado TINYINT(1) nn =0",
      "stock DECIMAL(12,3) nn =0", "baixa_stock TINYINT(1) nn =0", "custo_medio DECIMAL(10,2) nn =0",
      "ficha_rendimento DECIMAL(12,3) nn =1", "unidades VARCHAR(10) ='un'", "flg_venda TINYINT(1) nn =1",
      "flg_compra TINYINT(1) nn =0", "iva_compra DECIMAL(5,2) nn =23.00",
      "stock_minimo DECIMAL(12,3) nn =0", "seccao_id INTEGER", "uid VARCHAR(36)",
      "sync_pendente TINYINT(1) nn =0", "iva_codigo VARCHAR(20)", "iva_compra_codigo VARCHAR(20)"},
     {"idx_artigos_familia (familia)", "idx_artigos_codigo (codigo)", "idx_artigos_seccao (seccao_id)",
      "UNIQUE idx_artigos_uid (uid)"}},
    {"contas_abertas", true, 0,
     {"id INTEGER pk1", "mesa_id INTEGER nn", "label VARCHAR(80) =NULL", "operador_id INTEGER",
      "itens TEXT nn ='[]'", "total DECIMAL(12,2) nn =0", "atualizado_em TEXT"},
     {"idx_contas_mesa (mesa_id)"}},
    {"utilizadores", true, 1,
     {"id INTEGER pk1", "nome VARCHAR(80) nn", "email VARCHAR(190) =NULL", "pin_code VARCHAR(20) nn",
      "usa_pos TINYINT(1) nn =1", "ativo TINYINT(1) nn =1", "gestor_pos TINYINT(1) nn =0",
      "super_user TINYINT(1) nn =0", "idioma VARCHAR(5) =NULL", "uid VARCHAR(36) =NULL",
      "sync_pendente TINYINT(1) nn =0", "papel VARCHAR(20) =NULL"},
     {"UNIQUE idx_utilizadores_uid (uid)"}},
    {"config", false, 18,
     {"chave VARCHAR(60) pk1", "valor TEXT"},
     {"UNIQUE <pk> (chave)"}},
    {"schema_migrations", false, 24,
     {"versao INTEGER pk1", "descricao TEXT", "aplicada_em TEXT nn =CURRENT_TIMESTAMP"},
     {}},
    {"tipos_docs", false, 7,
     {"numero INTEGER pk1", "limite_maxim DECIMAL(10,2) =100.00"},
     {}},
    {"series_at", true, 0,
     {"id INTEGER pk1", "tipo_doc INTEGER nn", "doc_type VARCHAR(5) nn", "doc_serie VARCHAR(20) nn",
      "posto INTEGER nn =1", "cod_validacao VARCHAR(16) nn ='FA12FA1'", "ano INTEGER nn",
      "ativa TINYINT(1) nn =1", "criado_em TEXT nn =CURRENT_TIMESTAMP"},
     {"UNIQUE <u> (tipo_doc,doc_serie,posto)"}},
    {"docs", true, 0,
     {"id INTEGER pk1", "tipo_doc INTEGER nn", "posto INTEGER nn =1", "numero INTEGER nn",
      "emitido TINYINT(1) nn =1", "d_doc VARCHAR(10) nn", "h_doc VARCHAR(8) nn", "d_venc VARCHAR(10)",
      "d_sys VARCHAR(10)", "num_operador INTEGER", "num_cf INTEGER nn =0",
      "nome_cf VARCHAR(120) ='Consumidor Final'", "contribuinte VARCHAR(20) ='999999990'",
      "cliente_morada VARCHAR(150)", "cliente_cp VARCHAR(20)", "cliente_localidade VARCHAR(80)",
      "num_form_pag INTEGER", "des_form_pag VARCHAR(255)", "nr_parcelas INTEGER =1", "n_dec INTEGER =2",
      "tot_material DECIMAL(12,2) =0", "tot_desconto DECIMAL(12,2) =0",
      "tot_liquido DECIMAL(12,2) nn =0", "tot_iva DECIMAL(12,2) nn =0", "tot_valor DECIMAL(12,2) nn =0",
      "suj_taxa1 DECIMAL(5,2)", "suj_valor1 DECIMAL(12,2)", "suj_iva1 DECIMAL(12,2)",
      "suj_taxa2 DECIMAL(5,2)", "suj_valor2 DECIMAL(12,2)", "suj_iva2 DECIMAL(12,2)",
      "suj_taxa3 DECIMAL(5,2)", "suj_valor3 DECIMAL(12,2)", "suj_iva3 DECIMAL(12,2)",
      "suj_taxa4 DECIMAL(5,2)", "suj_valor4 DECIMAL(12,2)", "suj_iva4 DECIMAL(12,2)",
      "recebido DECIMAL(12,2) =0", "pago DECIMAL(12,2) =0", "pendente DECIMAL(12,2) =0", "key_bin BLOB",
      "key_chrs VARCHAR(8)", "key_version INTEGER =1", "nr_cert INTEGER =0", "doc_serie VARCHAR(20) nn",
      "doc_type VARCHAR(5) nn", "atcud VARCHAR(40)", "obs VARCHAR(255)", "anulado TINYINT(1) nn =0",
      "n_reimp INTEGER nn =0", "motivo_reimp VARCHAR(255)", "uid VARCHAR(36)"},
     {"idx_docs_serie (doc_serie,tipo_doc,posto,numero)", "idx_docs_data (d_doc)",
      "idx_docs_posto_datahora (posto,)",
      "idx_docs_cadeia (doc_serie,tipo_doc,doc_type,numero)",
      "UNIQUE idx_docs_uid (uid)"}},
    {"doc_linhas", true, 0,
     {"id INTEGER pk1", "doc_id INTEGER nn", "tipo_doc INTEGER", "posto INTEGER", "numero INTEGER",
      "linha_f INTEGER", "codigo VARCHAR(50)", "designacao VARCHAR(255)", "unidade VARCHAR(10) ='un'",
      "quantidade DECIMAL(12,3) nn =0", "com_iva TINYINT(1) =1", "preco_unit DECIMAL(12,4) nn =0",
      "iva DECIMAL(5,2) nn =0", "valor DECIMAL(12,2) nn =0", "opr TINYINT(1) nn =1",
      "custo_unit DECIMAL(12,4)"},
     {"idx_doclinhas_doc (doc_id)"}},
    {"doc_consultas", true, 0,
     {"id INTEGER pk1", "doc_id INTEGER nn", "consulta_id INTEGER nn", "cm_doc_type VARCHAR(5) nn",
      "cm_serie VARCHAR(20) nn", "cm_numero INTEGER nn", "criado_em TEXT nn =CURRENT_TIMESTAMP"},
     {"UNIQUE <u> (doc_id,consulta_id)", "idx_doccons_doc (doc_id)", "idx_doccons_cm (consulta_id)"}},
    {"doc_pagamentos", true, 0,
     {"id INTEGER pk1", "doc_id INTEGER nn", "metodo_cod INTEGER nn", "metodo_label VARCHAR(20) nn",
      "valor DECIMAL(12,2) nn", "criado_em TEXT nn =CURRENT_TIMESTAMP"},
     {"idx_docpag_doc (doc_id)"}},
    {"consultas", true, 0,
     {"id INTEGER pk1", "tipo_doc INTEGER nn", "doc_type VARCHAR(5) nn", "doc_serie VARCHAR(20) nn",
      "numero INTEGER nn", "posto INTEGER nn =1", "d_doc VARCHAR(10)", "h_doc VARCHAR(8)",
      "d_sys VARCHAR(10)", "mesa_id INTEGER", "mesa_nome VARCHAR(60)", "conta_aberta_id INTEGER",
      "num_operador INTEGER", "tot_liquido DECIMAL(12,2) =0", "tot_iva DECIMAL(12,2) =0",
      "tot_valor DECIMAL(12,2) =0", "key_bin BLOB", "key_chrs VARCHAR(8)", "key_version INTEGER =1",
      "nr_cert INTEGER =0", "atcud VARCHAR(40)", "anulado TINYINT(1) nn =0",
      "consolidada TINYINT(1) nn =0", "doc_id_final INTEGER", "uid VARCHAR(36)"},
     {"idx_consultas_serie (doc_serie,tipo_doc,posto,numero)", "idx_consultas_mesa (mesa_id)",
      "idx_consultas_cadeia (doc_serie,tipo_doc,doc_type,numero)", "idx_consultas_conta (conta_aberta_id)",
      "UNIQUE idx_consultas_uid (uid)"}},
    {"consulta_linhas", true, 0,
     {"id INTEGER pk1", "consulta_id INTEGER nn", "linha_f INTEGER", "codigo VARCHAR(50)",
      "designacao VARCHAR(255)", "unidade VARCHAR(10) ='UN'", "quantidade DECIMAL(12,3) nn =0",
      "preco_unit DECIMAL(12,4) nn =0", "iva DECIMAL(5,2) nn =0", "valor DECIMAL(12,2) nn =0"},
     {"idx_consultalinhas_consulta (consulta_id)"}},
    {"caixa_sessao", true, 0,
     {"id INTEGER pk1", "posto INTEGER nn =1", "estado VARCHAR(10) nn ='aberta'", "data_abertura TEXT",
      "operador_abertura INTEGER", "saldo_inicial DECIMAL(12,2) nn =0", "data_fecho TEXT",
      "operador_fecho INTEGER", "saldo_esperado DECIMAL(12,2)", "saldo_contado DECIMAL(12,2)",
      "diferenca DECIMAL(12,2)", "uid VARCHAR(36)"},
     {"idx_caixasessao_posto (posto,estado)", "idx_caixasessao_posto_abertura (posto,data_abertura)",
      "idx_caixasessao_posto_fecho (posto,data_fecho)", "UNIQUE idx_caixasessao_uid (uid)"}},
    {"caixa", true, 0,
     {"id INTEGER pk1", "xid INTEGER", "lid INTEGER nn", "posto INTEGER nn =1", "d VARCHAR(10) nn",
      "cont INTEGER", "mp INTEGER =1", "h VARCHAR(8)", "tm VARCHAR(1) ='S'", "tipo VARCHAR(20)",
      "doc_mov VARCHAR(5) ='M'", "tipo_doc INTEGER =0", "numero INTEGER =0", "operador INTEGER",
      "sessao_id INTEGER", "descricao VARCHAR(255)", "valor DECIMAL(12,2) nn =0",
      "des_info VARCHAR(255) =''", "uid VARCHAR(36)"},
     {"idx_caixa_posto_data (posto,d)", "idx_caixa_posto_momento (posto,)", "idx_caixa_sessao (sessao_id)",
      "UNIQUE idx_caixa_uid (uid)"}},
    {"armazens", true, 1,
     {"id INTEGER pk1", "codigo VARCHAR(20) nn", "nome VARCHAR(100) nn", "morada VARCHAR(150) nn =''",
      "localidade VARCHAR(80) nn =''", "principal TINYINT(1) nn =0", "ativo TINYINT(1) nn =1",
      "ordem INTEGER nn =0", "criado_em TEXT nn =CURRENT_TIMESTAMP"},
     {"UNIQUE <u> (codigo)", "idx_armazens_ativo (ativo)"}},
    {"stock_armazem", false, 0,
     {"artigo_id INTEGER nn pk1", "armazem_id INTEGER nn pk2", "stock DECIMAL(12,3) nn =0"},
     {"UNIQUE <pk> (artigo_id,armazem_id)", "idx_stockarmazem_armazem (armazem_id)"}},
    {"stock_movimentos", true, 0,
     {"id INTEGER pk1", "artigo_id INTEGER nn", "armazem_id INTEGER", "codigo VARCHAR(50)",
      "designacao VARCHAR(255)", "tipo VARCHAR(20) nn ='ajuste'", "qtd DECIMAL(12,3) nn",
      "stock_antes DECIMAL(12,3)", "stock_depois DECIMAL(12,3)", "custo_unit DECIMAL(10,2)",
      "custo_medio_depois DECIMAL(10,2)", "doc_id INTEGER", "doc_type VARCHAR(5)",
      "doc_serie VARCHAR(20)", "numero INTEGER", "num_operador INTEGER", "obs VARCHAR(255)",
      "criado_em TEXT nn =CURRENT_TIMESTAMP", "uid VARCHAR(36)"},
     {"idx_stockmov_artigo (artigo_id)", "idx_stockmov_armazem (armazem_id)", "idx_stockmov_tipo (tipo)",
      "idx_stockmov_doc (doc_id)", "UNIQUE idx_stockmov_uid (uid)"}},
    {"seccoes", false, 3,
     {"id INTEGER pk1", "nome VARCHAR(60) nn", "impressora_id INTEGER", "ordem INTEGER nn =0",
      "ativo TINYINT(1) nn =1", "uid VARCHAR(36)", "sync_pendente TINYINT(1) nn =0"},
     {"UNIQUE idx_seccoes_uid (uid)"}},
    {"impressoras", false, 1,
     {"id INTEGER pk1", "nome VARCHAR(80) nn", "tipo VARCHAR(10) nn ='fisica'", "destino VARCHAR(150)",
      "ordem INTEGER nn =0", "ativo TINYINT(1) nn =1", "uid VARCHAR(36)",
      "sync_pendente TINYINT(1) nn =0", "por_defeito TINYINT(1) nn =0"},
     {"UNIQUE idx_impressoras_uid (uid)"}},
    {"mesa_comandas_enviadas", false, 0,
     {"mesa_id INTEGER nn pk1", "artigo_id INTEGER nn pk2", "qtd DECIMAL(12,3) nn =0"},
     {"UNIQUE <pk> (mesa_id,artigo_id)"}},
    {"pedido_anulacoes", true, 0,
     {"id INTEGER pk1", "mesa_id INTEGER", "mesa_nome VARCHAR(50)", "artigo_id INTEGER",
      "codigo VARCHAR(50)", "designacao VARCHAR(255)", "seccao VARCHAR(60)",
      "qtd DECIMAL(12,3) nn =0", "num_operador INTEGER", "criado_em TEXT nn =CURRENT_TIMESTAMP",
      "uid VARCHAR(36)"},
     {"idx_anulacoes_mesa (mesa_id)", "UNIQUE idx_anulacoes_uid (uid)", "idx_anulacoes_criado (criado_em)"}},
    {"papel_permissoes", false, 0,
     {"papel VARCHAR(20) nn pk1", "grupo VARCHAR(30) nn pk2", "permitido TINYINT(1) nn =1"},
     {"UNIQUE <pk> (papel,grupo)"}},
    {"ficha_versoes", true, 0,
     {"id INTEGER pk1", "artigo_id INTEGER nn", "data_inicio VARCHAR(10) nn",
      "rendimento DECIMAL(12,3) nn =1", "criado_em TEXT nn =CURRENT_TIMESTAMP", "criado_por VARCHAR(60)",
      "nota VARCHAR(255)"},
     {"idx_fichaversoes_artigo (artigo_id,data_inicio)"}},
    {"artigo_componentes", true, 0,
     {"id INTEGER pk1", "artigo_id INTEGER nn", "versao_id INTEGER", "ingrediente_id INTEGER nn",
      "quantidade DECIMAL(12,3) nn =0"},
     {"idx_artcomp_artigo (artigo_id)", "idx_artcomp_versao (versao_id)", "idx_artcomp_ing (ingrediente_id)"}},
    // The day summaries of the sales reports, made at every open.
    {"resumo_dias", false, 0, {"posto INTEGER nn pk1", "dia TEXT nn pk2", "origem INTEGER nn =0"}, {"UNIQUE <pk> (posto,dia)"}},
    {"resumo_dia_documentos", false, 0,
     {"posto INTEGER nn", "dia TEXT nn", "num_operador INTEGER", "suj_taxa1 REAL", "suj_taxa2 REAL",
      "suj_taxa3 REAL", "suj_taxa4 REAL", "n INTEGER nn", "tot_liquido REAL", "tot_iva REAL", "tot_valor REAL",
      "suj_valor1 REAL", "suj_iva1 REAL", "suj_valor2 REAL", "suj_iva2 REAL", "suj_valor3 REAL", "suj_iva3 REAL",
      "suj_valor4 REAL", "suj_iva4 REAL"},
     {"idx_resumo_dia_documentos (posto,dia)"}},
    {"resumo_dia_pagamentos", false, 0,
     {"posto INTEGER nn", "dia TEXT nn", "metodo_label TEXT", "n INTEGER nn", "valor REAL"},
     {"idx_resumo_dia_pagamentos (posto,dia)"}},
    {"resumo_dia_artigos", false, 0,
     {"posto INTEGER nn pk1", "dia TEXT nn pk2", "valor REAL nn pk3", "chave  nn pk4", "codigo TEXT",
      "designacao TEXT", "quantidade REAL"},
     {"UNIQUE <pk> (posto,dia,valor,chave)"}},
    {"resumo_meses", false, 0, {"posto INTEGER nn pk1", "mes TEXT nn pk2", "ate_dia TEXT nn", "origem INTEGER nn =0"},
     {"UNIQUE <pk> (posto,mes)"}},
    {"resumo_mes_documentos", false, 0,
     {"posto INTEGER nn", "mes TEXT nn", "num_operador INTEGER", "suj_taxa1 REAL", "suj_taxa2 REAL",
      "suj_taxa3 REAL", "suj_taxa4 REAL", "n INTEGER nn", "tot_liquido REAL", "tot_iva REAL", "tot_valor REAL",
      "suj_valor1 REAL", "suj_iva1 REAL", "suj_valor2 REAL", "suj_iva2 REAL", "suj_valor3 REAL", "suj_iva3 REAL",
      "suj_valor4 REAL", "suj_iva4 REAL"},
     {"idx_resumo_mes_documentos (posto,mes)"}},
    {"resumo_mes_pagamentos", false, 0,
     {"posto INTEGER nn", "mes TEXT nn", "metodo_label TEXT", "n INTEGER nn", "valor REAL"},
     {"idx_resumo_mes_pagamentos (posto,mes)"}},
    {"resumo_mes_artigos", false, 0,
     {"posto INTEGER nn pk1", "mes TEXT nn pk2", "valor REAL nn pk3", "chave  nn pk4", "codigo TEXT",
      "designacao TEXT", "quantidade REAL"},
     {"UNIQUE <pk> (posto,mes,valor,chave)"}},
    {"contagem_linhas", false, 0, {"tabela VARCHAR(40) pk1", "linhas INTEGER nn"}, {"UNIQUE <pk> (tabela)"}},
    // The highest ids sections and printers ever used, made at every open.
    {"ids_usados", false, 2, {"tabela VARCHAR(40) pk1", "maior_id INTEGER nn"}, {"UNIQUE <pk> (tabela)"}},
    // The push's retry lists: the ids of the rows the server failed, by cursor key.
    {"sync_repeticoes", false, 0, {"chave VARCHAR(40) nn pk1", "id INTEGER nn pk2"}, {"UNIQUE <pk> (chave,id)"}},
};

// Keeps SQL NULL apart from an empty string, which toString() alone would merge: an empty
// loja_slogan reads "loja_slogan|", while a NULL last field would end in "|NULL".
QString textoValor(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// Every row of a query, its values joined by "|" (NULL written as NULL).
QStringList linhasDe(const QSqlDatabase &db, const QString &consulta)
{
    // An empty list means that the query ran and found no rows; a failed query gives one line
    // instead, so the two cases can't be confused.
    QStringList linhas;
    QSqlQuery q(db);
    if (!q.exec(consulta)) {
        // The error text travels as an ordinary line, so a caller's QCOMPARE fails and prints the
        // database's own message with no extra check in the test.
        linhas << QStringLiteral("ERRO: ") + q.lastError().text();
        return linhas;
    }
    while (q.next()) {
        QStringList campos;
        // The column count comes from the result itself, so the same helper serves a single
        // COUNT(*) and a twelve-column SELECT.
        for (int i = 0; i < q.record().count(); ++i)
            campos << textoValor(q.value(i));
        // Values are not escaped. A value that held "|" itself would look like two fields, so
        // expected data should stay free of that sign.
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

// Rebuilds the column notation of TabelaEsperada from what SQLite reports, in table order. A table
// that doesn't exist gives no rows and thus an empty list, which no expected entry matches.
QStringList colunasReais(const QSqlDatabase &db, const QString &tabela)
{
    QStringList colunas;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabela)))
        return colunas;
    // cid, name, type, notnull, dflt_value, pk
    while (q.next()) {
        // The space is added even when the type is empty. That is how an untyped column comes out
        // as "chave " and, once the flags follow, as "chave  nn pk4".
        QString c = q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
        // SQLite reports the NOT NULL that was declared, not the one a key implies, so "id INTEGER
        // pk1" carries no "nn".
        if (q.value(3).toInt() != 0)
            c += QStringLiteral(" nn");
        // The default arrives as SQL source text. A declared DEFAULT NULL is the four-letter text
        // NULL and gives " =NULL", while a column with no default gives a real NULL and adds
        // nothing; a string default keeps its quotes, as in " ='un'".
        if (!q.value(4).isNull())
            c += QStringLiteral(" =") + q.value(4).toString();
        // This is the column's place in the primary key, counted from 1, with 0 for columns
        // outside it. In stock_armazem, artigo_id gives pk1 and armazem_id gives pk2.
        if (q.value(5).toInt() != 0)
            c += QStringLiteral(" pk") + q.value(5).toString();
        colunas << c;
    }
    return colunas;
}

QStringList indicesReais(const QSqlDatabase &db, const QString &tabela)
{
    QStringList indices;
    QSqlQuery lista(db);
    if (!lista.exec(QStringLiteral("PRAGMA index_list(%1)").arg(tabela)))
        return indices;
    // seq, name, unique, origin, partial
    while (lista.next()) {
        const QString nome = lista.value(1).toString();
        const bool unico = lista.value(2).toInt() != 0;
        // "c" stands for an index made by CREATE INDEX, "u" for one behind a UNIQUE constraint and
        // "pk" for one behind a PRIMARY KEY.
        const QString origem = lista.value(3).toString();
        QStringList cols;
        QSqlQuery info(db);
        info.exec(QStringLiteral("PRAGMA index_info(%1)").arg(nome));
        // An expression in an index has a NULL name, which toString() turns into an empty string.
        // An index on posto plus an expression therefore gives "(posto,)": the position is
        // checked, the wording of the expression is not.
        while (info.next())
            cols << info.value(2).toString();
        // SQLite invents names such as sqlite_autoindex_series_at_1 for constraint indexes.
        // Replacing them by their origin, here "<u>", keeps the expectations free of generated
        // numbering.
        const QString rotulo = origem == QLatin1String("c") ? nome : QStringLiteral("<%1>").arg(origem);
        // For the series_at constraint this yields "UNIQUE <u> (tipo_doc,doc_serie,posto)". Column
        // order stays as in the index, because it decides which searches the index can serve.
        indices << (unico ? QStringLiteral("UNIQUE ") : QString()) + rotulo + QStringLiteral(" (")
                       + cols.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The order in which SQLite lists indexes is not part of the design, so it is removed from the
    // comparison.
    indices.sort();
    return indices;
}

} // namespace

// All tests work on one provisioned database, and Qt Test runs them in the order declared below,
// each "_data" function feeding the test of the same name. restricoes() writes inside a
// transaction that cleanup() undoes, and the test that runs the scripts again comes last, so the
// row counts checked earlier still describe a fresh database.
class TstEsquema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots; if it fails, Qt Test doesn't run the tests.
    void initTestCase();
    // Runs after each test function, and for data-driven tests after each data row, also when that
    // row failed.
    void cleanup();

    void tabela_data();
    void tabela();
    void soAsTabelasEsperadas();
    void dadosIniciais_data();
    void dadosIniciais();
    void migracoesRegistadas();
    void restricoes_data();
    void restricoes();
    void recursoRespeitaRegrasDoExecutor_data();
    void recursoRespeitaRegrasDoExecutor();
    void recursosCorridosDeNovoNadaMudam();

private:
    // QSqlDatabase is a handle, so the copy returned here still works on the same connection, and
    // a transaction begun through one call can be rolled back through another. It needs base, so
    // it can't be used before initTestCase() has made it.
    QSqlDatabase bd() { return base->db()->baseDados(); }

    // Owns the database for the whole run; it goes away with the test object.
    std::unique_ptr<BdTeste> base;
    // Set by restricoes() once a transaction is really open, and cleared by cleanup().
    bool emTransacao = false;
};

// Provisioning happens once for the whole class, not once for each test, which is why the tests
// must leave the data as they found it.
void TstEsquema::initTestCase()
{
    base = std::make_unique<BdTeste>();
    // The last database error becomes the failure message, so a broken script can be told from a
    // wrong expectation.
    QVERIFY2(base->ok(), qPrintable(base->db()->ultimoErro()));
}

// The rollback sits here and not at the end of restricoes(), because a failed QVERIFY returns from
// the test at once and would skip it.
void TstEsquema::cleanup()
{
    // restricoes() writes inside a transaction; whatever it left is undone here.
    if (emTransacao)
        bd().rollback();
    // Without this reset, the next test would try to roll back a transaction that is no longer
    // open.
    emTransacao = false;
}

// Each table becomes its own data row, so one wrong table is reported by name and the others are
// still checked.
void TstEsquema::tabela_data()
{
    // QFETCH finds a column by this name and type; both must match the fetches in tabela().
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("autoincremento");
    QTest::addColumn<int>("linhasIniciais");
    QTest::addColumn<QStringList>("colunas");
    QTest::addColumn<QStringList>("indices");
    for (const TabelaEsperada &t : TABELAS_ESPERADAS)
        QTest::newRow(t.nome) << QString::fromLatin1(t.nome) << t.autoincremento << t.linhasIniciais
                              << t.colunas << t.indices;
}

// Checks one table from four sides: columns, indexes, AUTOINCREMENT and row count. A failed step
// ends that row, so a column mismatch hides the later ones until it is put right.
void TstEsquema::tabela()
{
    QFETCH(QString, nome);
    QFETCH(bool, autoincremento);
    QFETCH(int, linhasIniciais);
    QFETCH(QStringList, colunas);
    QFETCH(QStringList, indices);

    QCOMPARE(colunasReais(bd(), nome), colunas);

    // The expected list is the local copy that QFETCH made, so sorting it leaves TABELAS_ESPERADAS
    // as written.
    indices.sort();
    QCOMPARE(indicesReais(bd(), nome), indices);

    // seccoes and impressoras keep the central server's ids, so they must not use
    // AUTOINCREMENT; every other id column does.
    QSqlQuery q(bd());
    q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(nome);
    // next() must be true as well: the query succeeds with no rows when the table is missing.
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive),
             autoincremento);

    // The expected side is a one-line list such as "6" for mesas, in the form linhasDe() gives, so
    // a failed count shows the SQL error in the comparison.
    QCOMPARE(linhasDe(bd(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(nome)),
             QStringList{QString::number(linhasIniciais)});
}

// Catches what tabela() can't see: a table that exists in the database but has no entry in
// TABELAS_ESPERADAS.
void TstEsquema::soAsTabelasEsperadas()
{
    // SQLite makes this table by itself as soon as a table with AUTOINCREMENT exists, so it
    // belongs in the result without being part of the design.
    QStringList esperadas{QStringLiteral("sqlite_sequence")};
    for (const TabelaEsperada &t : TABELAS_ESPERADAS)
        esperadas << QString::fromLatin1(t.nome);
    // The names are plain ASCII, for which this sort and SQLite's default ORDER BY agree.
    esperadas.sort();
    QCOMPARE(linhasDe(bd(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
             esperadas);
}

// Pairs a query with the exact lines it must return. Columns that hold the time of creation, such
// as criado_em, are left out of the queries because their values differ on each run.
void TstEsquema::dadosIniciais_data()
{
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QStringList>("linhas");

    // In insertion order; setup_concluido "0" (the first-run wizard must show until it is
    // finished) and no idioma.
    QTest::newRow("config") << QStringLiteral("SELECT chave, valor FROM config ORDER BY rowid")
                            << QStringList{
                                   QStringLiteral("fiscal_modulo|PT"),
                                   QStringLiteral("loja_nome|Corvalinte — Loja 1"),
                                   QStringLiteral("loja_nome_fiscal|Corvalinte Lda"),
                                   QStringLiteral("loja_slogan|"),
                                   QStringLiteral("loja_nif|999999990"),
                                   QStringLiteral("loja_telefone|"),
                                   QStringLiteral("loja_email|"),
                                   QStringLiteral("loja_site|"),
                                   QStringLiteral("loja_morada|"),
                                   QStringLiteral("loja_localidade|"),
                                   QStringLiteral("loja_cp|"),
                                   QStringLiteral("loja_pais|Portugal"),
                                   QStringLiteral("caixa_contagem_fecho|0"),
                                   QStringLiteral("setup_concluido|0"),
                                   QStringLiteral("sync_servidor_url|"),
                                   QStringLiteral("sync_api_key|"),
                                   QStringLiteral("sync_loja_id|"),
                                   QStringLiteral("sync_intervalo_min|5"),
                               };
    // printf fixes the two decimals. A DECIMAL column has numeric affinity in SQLite, so 100.00
    // may be stored as the integer 100 and would read back as "1|100".
    QTest::newRow("tipos_docs") << QStringLiteral(
        "SELECT numero, printf('%.2f', limite_maxim) FROM tipos_docs ORDER BY numero")
                                << QStringList{"1|100.00", "2|0.00", "3|0.00", "4|0.00",
                                               "5|0.00", "6|0.00", "10|0.00"};
    // Local defaults: no uid and nothing pending, so sync neither sends nor removes them.
    QTest::newRow("impressoras") << QStringLiteral(
        "SELECT id, nome, tipo, destino, ordem, ativo, uid, sync_pendente, por_defeito FROM impressoras")
                                 << QStringList{QStringLiteral("1|Ecrã|ecra|NULL|0|1|NULL|0|0")};
    // Each section points at printer 1, the single row expected above, so changing that id means
    // changing these lines too.
    QTest::newRow("seccoes") << QStringLiteral(
        "SELECT id, nome, impressora_id, ordem, ativo, uid, sync_pendente FROM seccoes ORDER BY id")
                             << QStringList{"1|Cozinha|1|1|1|NULL|0", "2|Bar|1|2|1|NULL|0",
                                            "3|Pastelaria|1|3|1|NULL|0"};
    QTest::newRow("zonas") << QStringLiteral("SELECT id, nome, ordem, ativo, armazem_id FROM zonas")
                           << QStringList{QStringLiteral("1|Salão|0|1|NULL")};
    // All six tables belong to zone 1, the only zone seeded, and share ordem 0.
    QTest::newRow("mesas") << QStringLiteral(
        "SELECT id, nome, lugares, zona_id, multi_conta, ativo, ordem FROM mesas ORDER BY id")
                           << QStringList{
                                  QStringLiteral("1|Salão 1|4|1|0|1|0"), QStringLiteral("2|Salão 2|4|1|0|1|0"),
                                  QStringLiteral("3|Salão 3|4|1|0|1|0"), QStringLiteral("4|Salão 4|4|1|0|1|0"),
                                  QStringLiteral("5|Salão 5|4|1|0|1|0"), QStringLiteral("6|Salão 6|4|1|0|1|0"),
                              };
    // The PIN is the build's provisioning PIN (default build), stored as plain digits.
    QTest::newRow("utilizadores") << QStringLiteral(
        "SELECT id, nome, pin_code, usa_pos, ativo, gestor_pos, super_user, email, idioma, uid, "
        "sync_pendente, papel FROM utilizadores")
                                  << QStringList{QStringLiteral("1|Gerente|%1|1|1|1|1|NULL|NULL|NULL|0|NULL").arg(QStringLiteral(POS_PIN_GERENTE_INICIAL))};
    // The two empty fields after the name are morada and localidade: their default is an empty
    // string, not NULL, hence "|||".
    QTest::newRow("armazens") << QStringLiteral(
        "SELECT id, codigo, nome, morada, localidade, principal, ativo, ordem FROM armazens")
                              << QStringList{QStringLiteral("1|ARM01|Armazém Principal|||1|1|1")};
}

// Row order counts as well as content, so a query that can return more than one row needs an ORDER
// BY.
void TstEsquema::dadosIniciais()
{
    QFETCH(QString, consulta);
    QFETCH(QStringList, linhas);
    QCOMPARE(linhasDe(bd(), consulta), linhas);
}

// Expects versions 1 to 24 with no gap and nothing beyond. A new migration has to raise this limit
// and also the row count of schema_migrations in TABELAS_ESPERADAS.
void TstEsquema::migracoesRegistadas()
{
    QStringList versoes;
    for (int v = 1; v <= 24; ++v)
        versoes << QString::number(v);
    QCOMPARE(linhasDe(bd(), QStringLiteral("SELECT versao FROM schema_migrations ORDER BY versao")), versoes);
}

// Each row gives the statements that prepare the ground, the one statement under test, and whether
// the database must take it.
void TstEsquema::restricoes_data()
{
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QString>("instrucao");
    QTest::addColumn<bool>("aceite");

    // The placeholder is posto, the one part of the unique key (tipo_doc, doc_serie, posto) that
    // varies between the rows using it.
    const QString serie = QStringLiteral(
        "INSERT INTO series_at (tipo_doc, doc_type, doc_serie, posto, ano) VALUES (1, 'FS', 'A', %1, 2025)");
    // docs and consultas are empty at this point, so a row that expects acceptance also shows that
    // these ids need not refer to existing rows.
    const QString ligacao = QStringLiteral(
        "INSERT INTO doc_consultas (doc_id, consulta_id, cm_doc_type, cm_serie, cm_numero) "
        "VALUES (7, %1, 'CM', 'A', 1)");
    // The caller supplies the quotes, since the placeholder must be able to take both the bare
    // word NULL and a string such as 'u-1'.
    const QString artigo = QStringLiteral("INSERT INTO artigos (designacao, uid) VALUES ('x', %1)");
    // Here the quotes are part of the template, so callers pass the bare word.
    const QString movimento = QStringLiteral("INSERT INTO stock_movimentos (artigo_id, qtd, tipo) VALUES (1, 1, '%1')");

    QTest::newRow("caixa_sessao estado fora da lista")
        << QStringList() << QStringLiteral("INSERT INTO caixa_sessao (estado) VALUES ('suspensa')") << false;
    QTest::newRow("caixa_sessao estado fechada")
        << QStringList() << QStringLiteral("INSERT INTO caixa_sessao (estado) VALUES ('fechada')") << true;
    // Letter case counts: the list holds 'aberta', and its capitals must be refused.
    QTest::newRow("caixa_sessao estado em maiusculas")
        << QStringList() << QStringLiteral("INSERT INTO caixa_sessao (estado) VALUES ('ABERTA')") << false;
    QTest::newRow("stock tipo fora da lista") << QStringList() << movimento.arg(QStringLiteral("roubo")) << false;
    QTest::newRow("stock tipo nota_credito") << QStringList() << movimento.arg(QStringLiteral("nota_credito")) << true;
    QTest::newRow("stock tipo inventario") << QStringList() << movimento.arg(QStringLiteral("inventario")) << true;
    QTest::newRow("stock tipo consumo") << QStringList() << movimento.arg(QStringLiteral("consumo")) << true;
    // tipo is left out on purpose of the column list and takes its default 'ajuste', so the
    // missing qtd is the one cause for refusal.
    QTest::newRow("stock sem qtd")
        << QStringList() << QStringLiteral("INSERT INTO stock_movimentos (artigo_id) VALUES (1)") << false;
    // The same statement runs twice with posto 1, and the second run must hit the unique key.
    QTest::newRow("serie repetida no mesmo posto") << QStringList{serie.arg(1)} << serie.arg(1) << false;
    // With posto 1 and then 2 the keys differ, so two tills can hold a series of the same name.
    QTest::newRow("serie igual noutro posto") << QStringList{serie.arg(1)} << serie.arg(2) << true;
    QTest::newRow("consulta consolidada duas vezes") << QStringList{ligacao.arg(3)} << ligacao.arg(3) << false;
    // The unique key covers the pair, so document 7 can take queries 3 and 4, but not 3 twice.
    QTest::newRow("duas consultas no documento") << QStringList{ligacao.arg(3)} << ligacao.arg(4) << true;
    // A SQLite unique index treats NULLs as different from one another, so any number of articles
    // can wait without a uid.
    QTest::newRow("artigos sem uid coexistem") << QStringList{artigo.arg(QStringLiteral("NULL"))} << artigo.arg(QStringLiteral("NULL")) << true;
    QTest::newRow("artigos com o mesmo uid") << QStringList{artigo.arg(QStringLiteral("'u-1'"))} << artigo.arg(QStringLiteral("'u-1'")) << false;
    // No preparation is needed, because the first-run data already holds ARM01.
    QTest::newRow("armazem com codigo repetido")
        << QStringList() << QStringLiteral("INSERT INTO armazens (codigo, nome) VALUES ('ARM01', 'Outro')") << false;
    // The quantities differ, 1 and then 3, to show that the key is table and article alone; a
    // further send has to update the row, not insert another.
    QTest::newRow("enviado repetido por mesa e artigo")
        << QStringList{QStringLiteral("INSERT INTO mesa_comandas_enviadas (mesa_id, artigo_id, qtd) VALUES (1, 2, 1)")}
        << QStringLiteral("INSERT INTO mesa_comandas_enviadas (mesa_id, artigo_id, qtd) VALUES (1, 2, 3)") << false;
    QTest::newRow("permissao repetida")
        << QStringList{QStringLiteral("INSERT INTO papel_permissoes (papel, grupo) VALUES ('caixa', 'g')")}
        << QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES ('caixa', 'g', 0)") << false;
    // loja_nif is among the first-run rows, so this first insert already collides.
    QTest::newRow("chave de config repetida")
        << QStringList() << QStringLiteral("INSERT INTO config (chave, valor) VALUES ('loja_nif', '1')") << false;
    QTest::newRow("utilizador sem pin")
        << QStringList() << QStringLiteral("INSERT INTO utilizadores (nome) VALUES ('Ana')") << false;
    // An explicit id far above the three seeded ones must be accepted as given, because such ids
    // come from outside.
    QTest::newRow("seccao com id do servidor")
        << QStringList() << QStringLiteral("INSERT INTO seccoes (id, nome) VALUES (40, 'Grelha')") << true;
}

// Runs the preparation and the tested statement in one transaction, so that each data row starts
// again from the first-run data.
void TstEsquema::restricoes()
{
    QFETCH(QStringList, antes);
    QFETCH(QString, instrucao);
    QFETCH(bool, aceite);

    QVERIFY(bd().transaction());
    // Set after the transaction has opened, so a failed start leaves nothing for cleanup() to roll
    // back.
    emTransacao = true;
    // A preparation statement that fails ends the row here; otherwise a refusal expected later
    // could come from a broken setup.
    for (const QString &s : antes)
        QVERIFY2(base->sql(s), qPrintable(s));
    QSqlQuery q(bd());
    const bool ok = q.exec(instrucao);
    // An error of any kind satisfies a row that expects refusal, even a misspelt column name. Such
    // a row should therefore be valid in all but the rule it tests.
    QVERIFY2(ok == aceite, qPrintable(ok ? QStringLiteral("aceite sem dever")
                                         : QStringLiteral("recusado: ") + q.lastError().text()));
}

void TstEsquema::recursoRespeitaRegrasDoExecutor_data()
{
    QTest::addColumn<QString>("recurso");
    QTest::addColumn<int>("instrucoes");
    // The last value is the number of statements the runner must find in the script. Adding or
    // removing one in the resource means changing it here.
    QTest::newRow("schema") << QStringLiteral(":/sql/sqlite_schema.sql") << 71;
    QTest::newRow("seed") << QStringLiteral(":/sql/seed_inicial.sql") << 9;
}

// The runner cuts at "--" and splits at ";" without regard to quotes: a literal holding
// either would be silently mangled, so the resources must never contain one.
void TstEsquema::recursoRespeitaRegrasDoExecutor()
{
    QFETCH(QString, recurso);
    QFETCH(int, instrucoes);

    const QString texto = db_lerFicheiroTexto(recurso);
    // A resource path that can't be read would otherwise pass the scan below with nothing to look
    // at.
    QVERIFY(!texto.isEmpty());
    QVERIFY2(!texto.contains(QLatin1Char('@')), "placeholder left unsubstituted");

    int linha = 1;
    // State of a small scanner that knows three places: plain SQL, a quoted literal and a comment.
    // Comments are skipped in one jump, so they need no flag of their own.
    bool emLiteral = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\n')) {
            // A literal must end on the line where it starts. This also makes a forgotten quote
            // show up near its line and not at the end of the script.
            QVERIFY2(!emLiteral, qPrintable(QStringLiteral("literal across line %1").arg(linha)));
            ++linha;
        } else if (emLiteral) {
            // A doubled quote needs no special case: in 'a''b' the first of the pair closes the
            // literal and the second opens it again, with no character between them to miss.
            if (c == QLatin1Char('\''))
                emLiteral = false;
            else
                QVERIFY2(c != QLatin1Char(';') && texto.mid(i, 2) != QLatin1String("--"),
                         qPrintable(QStringLiteral("';' or '--' inside a literal on line %1").arg(linha)));
        } else if (texto.mid(i, 2) == QLatin1String("--")) {
            // An apostrophe or a semicolon in a comment must not be taken for SQL, so the scan
            // goes straight to the line's end.
            const int fim = texto.indexOf(QLatin1Char('\n'), i);
            // Stops one short of the newline so that the loop's ++i lands on it and the line gets
            // counted: a comment at 10 with its newline at 14 sets i to 13. With no newline left,
            // i becomes the last index and the loop ends.
            i = (fim < 0 ? texto.size() : fim) - 1;
        } else if (c == QLatin1Char('\'')) {
            emLiteral = true;
        }
    }
    // Covers a literal still open at the end of a text whose last line has no newline.
    QVERIFY(!emLiteral);

    // A second check through the real splitter: a semicolon in the wrong place, or a missing one,
    // changes the count even where the scan above finds nothing.
    QCOMPARE(db_dividirScriptSql(texto).size(), instrucoes);
}

// Both scripts must be repeatable: running them on a database that is already provisioned may
// neither add rows nor create or drop objects.
void TstEsquema::recursosCorridosDeNovoNadaMudam()
{
    // Puts the whole state in one line: eight row counts, then the names of all tables and indexes
    // in a ninth field.
    const QString consulta = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM config), (SELECT COUNT(*) FROM tipos_docs), "
        "(SELECT COUNT(*) FROM impressoras), (SELECT COUNT(*) FROM seccoes), (SELECT COUNT(*) FROM zonas), "
        "(SELECT COUNT(*) FROM mesas), (SELECT COUNT(*) FROM utilizadores), (SELECT COUNT(*) FROM armazens), "
        "(SELECT group_concat(name) FROM sqlite_master)");
    const QStringList antes = linhasDe(bd(), consulta);
    // Fields 0 to 7 are the counts, in the order of the query: 18 config rows, 7 document types, 1
    // printer and so on. Checking them first makes sure that the later comparison starts from a
    // filled database and not from an error line.
    QCOMPARE(antes.first().section(QLatin1Char('|'), 0, 7), QStringLiteral("18|7|1|3|1|6|1|1"));

    for (const QString &recurso : {QStringLiteral(":/sql/sqlite_schema.sql"), QStringLiteral(":/sql/seed_inicial.sql")}) {
        QString erro;
        QVERIFY2(db_executarScriptSql(bd(), db_lerFicheiroTexto(recurso), &erro), qPrintable(erro));
    }
    // Compares counts and names, not the contents of rows, so a script that rewrote a value in
    // place would not be noticed here.
    QCOMPARE(linhasDe(bd(), consulta), antes);
}

// Supplies a main() with a QCoreApplication and no GUI. The .moc include below is needed because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
