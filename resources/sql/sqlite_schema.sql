-- Local database of the till (loja.sqlite): every table and index.
--
-- Run statement by statement by the provisioning script runner, which drops
-- everything from a double dash to the end of a line and splits at every
-- semicolon without regard to quotes. So: comments only as double-dash line
-- comments, and no semicolon or double dash inside a string literal.
--
-- Idempotent: tables and indexes use IF NOT EXISTS and the one INSERT is
-- guarded, so running this again on a provisioned database changes nothing.
--
-- No foreign keys: columns that point to another table's id are plain integers
-- and the program keeps them consistent. A row synchronised with the central
-- server carries a uid (UUID text) under a unique index, which admits any
-- number of NULLs.

PRAGMA foreign_keys = OFF;

-- ---------------------------------------------------------------------------
-- Catalogue, front of house, users, settings
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS zonas (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    nome        VARCHAR(80) NOT NULL,
    ordem       INTEGER NOT NULL DEFAULT 0,
    ativo       TINYINT(1) NOT NULL DEFAULT 1,
    armazem_id  INTEGER
);

CREATE TABLE IF NOT EXISTS mesas (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    nome         VARCHAR(60) NOT NULL,
    lugares      INTEGER NOT NULL DEFAULT 4,
    zona_id      INTEGER,
    multi_conta  TINYINT(1) NOT NULL DEFAULT 0,
    ativo        TINYINT(1) NOT NULL DEFAULT 1,
    ordem        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_mesas_zona ON mesas(zona_id);

CREATE TABLE IF NOT EXISTS familias (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    nome           VARCHAR(80) NOT NULL,
    cor_hex        VARCHAR(9) DEFAULT NULL,
    img            VARCHAR(255) DEFAULT NULL,
    ativo          TINYINT(1) NOT NULL DEFAULT 1,
    uid            VARCHAR(36),
    sync_pendente  TINYINT(1) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_familias_uid ON familias(uid);

-- Kitchen comments for order lines. No ativo column: a comment that stops
-- coming with the central pull is deleted here.
CREATE TABLE IF NOT EXISTS comentarios (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    descricao      VARCHAR(120) NOT NULL,
    uid            VARCHAR(36),
    sync_pendente  TINYINT(1) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_comentarios_uid ON comentarios(uid);

-- codigo may be empty and is not unique: code that must identify an article
-- uses id. Articles are never deleted, only marked apagado.
CREATE TABLE IF NOT EXISTS artigos (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    codigo             VARCHAR(50) DEFAULT '',
    designacao         VARCHAR(255) NOT NULL,
    preco1             DECIMAL(10,2) NOT NULL DEFAULT 0,
    iva                DECIMAL(5,2) NOT NULL DEFAULT 23.00,
    familia            INTEGER,
    img                VARCHAR(255) DEFAULT NULL,
    desactivo          TINYINT(1) NOT NULL DEFAULT 0,
    apagado            TINYINT(1) NOT NULL DEFAULT 0,
    stock              DECIMAL(12,3) NOT NULL DEFAULT 0,
    baixa_stock        TINYINT(1) NOT NULL DEFAULT 0,
    custo_medio        DECIMAL(10,2) NOT NULL DEFAULT 0,
    ficha_rendimento   DECIMAL(12,3) NOT NULL DEFAULT 1,
    unidades           VARCHAR(10) DEFAULT 'un',
    flg_venda          TINYINT(1) NOT NULL DEFAULT 1,
    flg_compra         TINYINT(1) NOT NULL DEFAULT 0,
    iva_compra         DECIMAL(5,2) NOT NULL DEFAULT 23.00,
    stock_minimo       DECIMAL(12,3) NOT NULL DEFAULT 0,
    seccao_id          INTEGER,
    uid                VARCHAR(36),
    sync_pendente      TINYINT(1) NOT NULL DEFAULT 0,
    iva_codigo         VARCHAR(20),
    iva_compra_codigo  VARCHAR(20)
);
CREATE INDEX IF NOT EXISTS idx_artigos_familia ON artigos(familia);
CREATE INDEX IF NOT EXISTS idx_artigos_codigo ON artigos(codigo);
CREATE INDEX IF NOT EXISTS idx_artigos_seccao ON artigos(seccao_id);
CREATE UNIQUE INDEX IF NOT EXISTS idx_artigos_uid ON artigos(uid);

-- Open bills; itens is the JSON array of the bill's lines.
CREATE TABLE IF NOT EXISTS contas_abertas (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    mesa_id        INTEGER NOT NULL,
    label          VARCHAR(80) DEFAULT NULL,
    operador_id    INTEGER,
    itens          TEXT NOT NULL DEFAULT '[]',
    total          DECIMAL(12,2) NOT NULL DEFAULT 0,
    atualizado_em  TEXT
);
CREATE INDEX IF NOT EXISTS idx_contas_mesa ON contas_abertas(mesa_id);

CREATE TABLE IF NOT EXISTS utilizadores (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    nome           VARCHAR(80) NOT NULL,
    email          VARCHAR(190) DEFAULT NULL,
    pin_code       VARCHAR(20) NOT NULL,
    usa_pos        TINYINT(1) NOT NULL DEFAULT 1,
    ativo          TINYINT(1) NOT NULL DEFAULT 1,
    gestor_pos     TINYINT(1) NOT NULL DEFAULT 0,
    super_user     TINYINT(1) NOT NULL DEFAULT 0,
    idioma         VARCHAR(5) DEFAULT NULL,
    uid            VARCHAR(36) DEFAULT NULL,
    sync_pendente  TINYINT(1) NOT NULL DEFAULT 0,
    papel          VARCHAR(20) DEFAULT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_utilizadores_uid ON utilizadores(uid);

CREATE TABLE IF NOT EXISTS config (
    chave  VARCHAR(60) PRIMARY KEY,
    valor  TEXT
);

CREATE TABLE IF NOT EXISTS schema_migrations (
    versao       INTEGER PRIMARY KEY,
    descricao    TEXT,
    aplicada_em  TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);

-- ---------------------------------------------------------------------------
-- Documents and table consultations
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS tipos_docs (
    numero        INTEGER PRIMARY KEY,
    limite_maxim  DECIMAL(10,2) DEFAULT 100.00
);

CREATE TABLE IF NOT EXISTS series_at (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    tipo_doc       INTEGER NOT NULL,
    doc_type       VARCHAR(5) NOT NULL,
    doc_serie      VARCHAR(20) NOT NULL,
    posto          INTEGER NOT NULL DEFAULT 1,
    cod_validacao  VARCHAR(16) NOT NULL DEFAULT 'FA12FA1',
    ano            INTEGER NOT NULL,
    ativa          TINYINT(1) NOT NULL DEFAULT 1,
    criado_em      TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE (tipo_doc, doc_serie, posto)
);

CREATE TABLE IF NOT EXISTS docs (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    tipo_doc            INTEGER NOT NULL,
    posto               INTEGER NOT NULL DEFAULT 1,
    numero              INTEGER NOT NULL,
    emitido             TINYINT(1) NOT NULL DEFAULT 1,
    d_doc               VARCHAR(10) NOT NULL,
    h_doc               VARCHAR(8) NOT NULL,
    d_venc              VARCHAR(10),
    d_sys               VARCHAR(10),
    num_operador        INTEGER,
    num_cf              INTEGER NOT NULL DEFAULT 0,
    nome_cf             VARCHAR(120) DEFAULT 'Consumidor Final',
    contribuinte        VARCHAR(20) DEFAULT '999999990',
    cliente_morada      VARCHAR(150),
    cliente_cp          VARCHAR(20),
    cliente_localidade  VARCHAR(80),
    num_form_pag        INTEGER,
    des_form_pag        VARCHAR(255),
    nr_parcelas         INTEGER DEFAULT 1,
    n_dec               INTEGER DEFAULT 2,
    tot_material        DECIMAL(12,2) DEFAULT 0,
    tot_desconto        DECIMAL(12,2) DEFAULT 0,
    tot_liquido         DECIMAL(12,2) NOT NULL DEFAULT 0,
    tot_iva             DECIMAL(12,2) NOT NULL DEFAULT 0,
    tot_valor           DECIMAL(12,2) NOT NULL DEFAULT 0,
    suj_taxa1           DECIMAL(5,2),
    suj_valor1          DECIMAL(12,2),
    suj_iva1            DECIMAL(12,2),
    suj_taxa2           DECIMAL(5,2),
    suj_valor2          DECIMAL(12,2),
    suj_iva2            DECIMAL(12,2),
    suj_taxa3           DECIMAL(5,2),
    suj_valor3          DECIMAL(12,2),
    suj_iva3            DECIMAL(12,2),
    suj_taxa4           DECIMAL(5,2),
    suj_valor4          DECIMAL(12,2),
    suj_iva4            DECIMAL(12,2),
    recebido            DECIMAL(12,2) DEFAULT 0,
    pago                DECIMAL(12,2) DEFAULT 0,
    pendente            DECIMAL(12,2) DEFAULT 0,
    key_bin             BLOB,
    key_chrs            VARCHAR(8),
    key_version         INTEGER DEFAULT 1,
    nr_cert             INTEGER DEFAULT 0,
    doc_serie           VARCHAR(20) NOT NULL,
    doc_type            VARCHAR(5) NOT NULL,
    atcud               VARCHAR(40),
    obs                 VARCHAR(255),
    anulado             TINYINT(1) NOT NULL DEFAULT 0,
    n_reimp             INTEGER NOT NULL DEFAULT 0,
    motivo_reimp        VARCHAR(255),
    uid                 VARCHAR(36)
);
CREATE INDEX IF NOT EXISTS idx_docs_serie ON docs(doc_serie, tipo_doc, posto, numero);
CREATE INDEX IF NOT EXISTS idx_docs_data ON docs(d_doc);
CREATE UNIQUE INDEX IF NOT EXISTS idx_docs_uid ON docs(uid);

CREATE TABLE IF NOT EXISTS doc_linhas (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    doc_id      INTEGER NOT NULL,
    tipo_doc    INTEGER,
    posto       INTEGER,
    numero      INTEGER,
    linha_f     INTEGER,
    codigo      VARCHAR(50),
    designacao  VARCHAR(255),
    unidade     VARCHAR(10) DEFAULT 'un',
    quantidade  DECIMAL(12,3) NOT NULL DEFAULT 0,
    com_iva     TINYINT(1) DEFAULT 1,
    preco_unit  DECIMAL(12,4) NOT NULL DEFAULT 0,
    iva         DECIMAL(5,2) NOT NULL DEFAULT 0,
    valor       DECIMAL(12,2) NOT NULL DEFAULT 0,
    opr         TINYINT(1) NOT NULL DEFAULT 1,
    custo_unit  DECIMAL(12,4)
);
CREATE INDEX IF NOT EXISTS idx_doclinhas_doc ON doc_linhas(doc_id);

-- Which table consultations were consolidated into which final document.
CREATE TABLE IF NOT EXISTS doc_consultas (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    doc_id       INTEGER NOT NULL,
    consulta_id  INTEGER NOT NULL,
    cm_doc_type  VARCHAR(5) NOT NULL,
    cm_serie     VARCHAR(20) NOT NULL,
    cm_numero    INTEGER NOT NULL,
    criado_em    TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    UNIQUE (doc_id, consulta_id)
);
CREATE INDEX IF NOT EXISTS idx_doccons_doc ON doc_consultas(doc_id);
CREATE INDEX IF NOT EXISTS idx_doccons_cm ON doc_consultas(consulta_id);

-- One row per payment method used on a document.
CREATE TABLE IF NOT EXISTS doc_pagamentos (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    doc_id        INTEGER NOT NULL,
    metodo_cod    INTEGER NOT NULL,
    metodo_label  VARCHAR(20) NOT NULL,
    valor         DECIMAL(12,2) NOT NULL,
    criado_em     TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX IF NOT EXISTS idx_docpag_doc ON doc_pagamentos(doc_id);

-- Table consultation documents (pre-bills printed before payment).
CREATE TABLE IF NOT EXISTS consultas (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    tipo_doc         INTEGER NOT NULL,
    doc_type         VARCHAR(5) NOT NULL,
    doc_serie        VARCHAR(20) NOT NULL,
    numero           INTEGER NOT NULL,
    posto            INTEGER NOT NULL DEFAULT 1,
    d_doc            VARCHAR(10),
    h_doc            VARCHAR(8),
    d_sys            VARCHAR(10),
    mesa_id          INTEGER,
    mesa_nome        VARCHAR(60),
    conta_aberta_id  INTEGER,
    num_operador     INTEGER,
    tot_liquido      DECIMAL(12,2) DEFAULT 0,
    tot_iva          DECIMAL(12,2) DEFAULT 0,
    tot_valor        DECIMAL(12,2) DEFAULT 0,
    key_bin          BLOB,
    key_chrs         VARCHAR(8),
    key_version      INTEGER DEFAULT 1,
    nr_cert          INTEGER DEFAULT 0,
    atcud            VARCHAR(40),
    anulado          TINYINT(1) NOT NULL DEFAULT 0,
    consolidada      TINYINT(1) NOT NULL DEFAULT 0,
    doc_id_final     INTEGER,
    uid              VARCHAR(36)
);
CREATE INDEX IF NOT EXISTS idx_consultas_serie ON consultas(doc_serie, tipo_doc, posto, numero);
CREATE INDEX IF NOT EXISTS idx_consultas_mesa ON consultas(mesa_id);
CREATE UNIQUE INDEX IF NOT EXISTS idx_consultas_uid ON consultas(uid);

CREATE TABLE IF NOT EXISTS consulta_linhas (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    consulta_id  INTEGER NOT NULL,
    linha_f      INTEGER,
    codigo       VARCHAR(50),
    designacao   VARCHAR(255),
    unidade      VARCHAR(10) DEFAULT 'UN',
    quantidade   DECIMAL(12,3) NOT NULL DEFAULT 0,
    preco_unit   DECIMAL(12,4) NOT NULL DEFAULT 0,
    iva          DECIMAL(5,2) NOT NULL DEFAULT 0,
    valor        DECIMAL(12,2) NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_consultalinhas_consulta ON consulta_linhas(consulta_id);

-- ---------------------------------------------------------------------------
-- Cash
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS caixa_sessao (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    posto              INTEGER NOT NULL DEFAULT 1,
    estado             VARCHAR(10) NOT NULL DEFAULT 'aberta' CHECK (estado IN ('aberta','fechada')),
    data_abertura      TEXT,
    operador_abertura  INTEGER,
    saldo_inicial      DECIMAL(12,2) NOT NULL DEFAULT 0,
    data_fecho         TEXT,
    operador_fecho     INTEGER,
    saldo_esperado     DECIMAL(12,2),
    saldo_contado      DECIMAL(12,2),
    diferenca          DECIMAL(12,2),
    uid                VARCHAR(36)
);
CREATE INDEX IF NOT EXISTS idx_caixasessao_posto ON caixa_sessao(posto, estado);
CREATE UNIQUE INDEX IF NOT EXISTS idx_caixasessao_uid ON caixa_sessao(uid);

CREATE TABLE IF NOT EXISTS caixa (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    xid        INTEGER,
    lid        INTEGER NOT NULL,
    posto      INTEGER NOT NULL DEFAULT 1,
    d          VARCHAR(10) NOT NULL,
    cont       INTEGER,
    mp         INTEGER DEFAULT 1,
    h          VARCHAR(8),
    tm         VARCHAR(1) DEFAULT 'S',
    tipo       VARCHAR(20),
    doc_mov    VARCHAR(5) DEFAULT 'M',
    tipo_doc   INTEGER DEFAULT 0,
    numero     INTEGER DEFAULT 0,
    operador   INTEGER,
    sessao_id  INTEGER,
    descricao  VARCHAR(255),
    valor      DECIMAL(12,2) NOT NULL DEFAULT 0,
    des_info   VARCHAR(255) DEFAULT '',
    uid        VARCHAR(36)
);
CREATE INDEX IF NOT EXISTS idx_caixa_posto_data ON caixa(posto, d);
CREATE INDEX IF NOT EXISTS idx_caixa_sessao ON caixa(sessao_id);
CREATE UNIQUE INDEX IF NOT EXISTS idx_caixa_uid ON caixa(uid);

-- ---------------------------------------------------------------------------
-- Warehouses and stock
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS armazens (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    codigo      VARCHAR(20) NOT NULL UNIQUE,
    nome        VARCHAR(100) NOT NULL,
    morada      VARCHAR(150) NOT NULL DEFAULT '',
    localidade  VARCHAR(80) NOT NULL DEFAULT '',
    principal   TINYINT(1) NOT NULL DEFAULT 0,
    ativo       TINYINT(1) NOT NULL DEFAULT 1,
    ordem       INTEGER NOT NULL DEFAULT 0,
    criado_em   TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX IF NOT EXISTS idx_armazens_ativo ON armazens(ativo);

-- Every store has a main warehouse from the start.
INSERT INTO armazens (codigo, nome, principal, ativo, ordem)
    SELECT 'ARM01', 'Armazém Principal', 1, 1, 1
    WHERE NOT EXISTS (SELECT 1 FROM armazens);

CREATE TABLE IF NOT EXISTS stock_armazem (
    artigo_id   INTEGER NOT NULL,
    armazem_id  INTEGER NOT NULL,
    stock       DECIMAL(12,3) NOT NULL DEFAULT 0,
    PRIMARY KEY (artigo_id, armazem_id)
);
CREATE INDEX IF NOT EXISTS idx_stockarmazem_armazem ON stock_armazem(armazem_id);

CREATE TABLE IF NOT EXISTS stock_movimentos (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    artigo_id           INTEGER NOT NULL,
    armazem_id          INTEGER,
    codigo              VARCHAR(50),
    designacao          VARCHAR(255),
    tipo                VARCHAR(20) NOT NULL DEFAULT 'ajuste' CHECK (tipo IN ('venda','entrada','ajuste','anulacao','nota_credito', 'inventario','quebra','transferencia','consumo')),
    qtd                 DECIMAL(12,3) NOT NULL,
    stock_antes         DECIMAL(12,3),
    stock_depois        DECIMAL(12,3),
    custo_unit          DECIMAL(10,2),
    custo_medio_depois  DECIMAL(10,2),
    doc_id              INTEGER,
    doc_type            VARCHAR(5),
    doc_serie           VARCHAR(20),
    numero              INTEGER,
    num_operador        INTEGER,
    obs                 VARCHAR(255),
    criado_em           TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    uid                 VARCHAR(36)
);
CREATE INDEX IF NOT EXISTS idx_stockmov_artigo ON stock_movimentos(artigo_id);
CREATE INDEX IF NOT EXISTS idx_stockmov_armazem ON stock_movimentos(armazem_id);
CREATE INDEX IF NOT EXISTS idx_stockmov_tipo ON stock_movimentos(tipo);
CREATE INDEX IF NOT EXISTS idx_stockmov_doc ON stock_movimentos(doc_id);
CREATE UNIQUE INDEX IF NOT EXISTS idx_stockmov_uid ON stock_movimentos(uid);

-- ---------------------------------------------------------------------------
-- Production routing, cancellations, role permissions, recipes
-- ---------------------------------------------------------------------------

-- seccoes and impressoras have no AUTOINCREMENT: a pulled row keeps the
-- central server's id.
CREATE TABLE IF NOT EXISTS seccoes (
    id             INTEGER PRIMARY KEY,
    nome           VARCHAR(60) NOT NULL,
    impressora_id  INTEGER,
    ordem          INTEGER NOT NULL DEFAULT 0,
    ativo          TINYINT(1) NOT NULL DEFAULT 1,
    uid            VARCHAR(36),
    sync_pendente  TINYINT(1) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_seccoes_uid ON seccoes(uid);

-- tipo: 'fisica' (a printer) or 'ecra' (the on-screen production dialog).
-- por_defeito is local only and never synchronised.
CREATE TABLE IF NOT EXISTS impressoras (
    id             INTEGER PRIMARY KEY,
    nome           VARCHAR(80) NOT NULL,
    tipo           VARCHAR(10) NOT NULL DEFAULT 'fisica',
    destino        VARCHAR(150),
    ordem          INTEGER NOT NULL DEFAULT 0,
    ativo          TINYINT(1) NOT NULL DEFAULT 1,
    uid            VARCHAR(36),
    sync_pendente  TINYINT(1) NOT NULL DEFAULT 0,
    por_defeito    TINYINT(1) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_impressoras_uid ON impressoras(uid);

-- Quantities already sent to production per table, so a restart in the middle
-- of an open table does not send them again.
CREATE TABLE IF NOT EXISTS mesa_comandas_enviadas (
    mesa_id    INTEGER NOT NULL,
    artigo_id  INTEGER NOT NULL,
    qtd        DECIMAL(12,3) NOT NULL DEFAULT 0,
    PRIMARY KEY (mesa_id, artigo_id)
);

-- Quantities taken off an order after they were sent to production.
CREATE TABLE IF NOT EXISTS pedido_anulacoes (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    mesa_id       INTEGER,
    mesa_nome     VARCHAR(50),
    artigo_id     INTEGER,
    codigo        VARCHAR(50),
    designacao    VARCHAR(255),
    seccao        VARCHAR(60),
    qtd           DECIMAL(12,3) NOT NULL DEFAULT 0,
    num_operador  INTEGER,
    criado_em     TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    uid           VARCHAR(36)
);
CREATE INDEX IF NOT EXISTS idx_anulacoes_mesa ON pedido_anulacoes(mesa_id);
CREATE UNIQUE INDEX IF NOT EXISTS idx_anulacoes_uid ON pedido_anulacoes(uid);

-- Read-only copy of the central server's role permissions.
CREATE TABLE IF NOT EXISTS papel_permissoes (
    papel      VARCHAR(20) NOT NULL,
    grupo      VARCHAR(30) NOT NULL,
    permitido  TINYINT(1) NOT NULL DEFAULT 1,
    PRIMARY KEY (papel, grupo)
);

CREATE TABLE IF NOT EXISTS ficha_versoes (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    artigo_id    INTEGER NOT NULL,
    data_inicio  VARCHAR(10) NOT NULL,
    rendimento   DECIMAL(12,3) NOT NULL DEFAULT 1,
    criado_em    TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    criado_por   VARCHAR(60),
    nota         VARCHAR(255)
);
CREATE INDEX IF NOT EXISTS idx_fichaversoes_artigo ON ficha_versoes(artigo_id, data_inicio);

CREATE TABLE IF NOT EXISTS artigo_componentes (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    artigo_id       INTEGER NOT NULL,
    versao_id       INTEGER,
    ingrediente_id  INTEGER NOT NULL,
    quantidade      DECIMAL(12,3) NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_artcomp_artigo ON artigo_componentes(artigo_id);
CREATE INDEX IF NOT EXISTS idx_artcomp_versao ON artigo_componentes(versao_id);
CREATE INDEX IF NOT EXISTS idx_artcomp_ing ON artigo_componentes(ingrediente_id);
