-- First-run data of a newly provisioned database, run once right after the
-- schema. Same rules as the schema file: double-dash line comments only, and
-- no semicolon or double dash inside a string literal.
--
-- The values are placeholders adjusted before a store is handed over (name,
-- tax number, the first user's PIN). The first-run wizard then sets language
-- and fiscal module and replaces the administrator, zones and tables.
-- setup_concluido is deliberately absent so that the wizard is shown, and
-- idioma too, so the language stays "pt" until chosen.
--
-- Running it again adds nothing: config and document types are INSERT OR
-- IGNORE, the other inserts only fill an empty table.
--
-- The manager's PIN is filled in by the build (CMake configure_file).

-- Store and fiscal settings read by the fiscal context and the cash dialog.
INSERT OR IGNORE INTO config (chave, valor) VALUES
    ('fiscal_modulo', 'PT'),
    ('loja_nome', 'Corvalinte — Loja 1'),
    ('loja_nome_fiscal', 'Corvalinte Lda'),
    ('loja_slogan', ''),
    ('loja_nif', '999999990'),
    ('loja_telefone', ''),
    ('loja_email', ''),
    ('loja_site', ''),
    ('loja_morada', ''),
    ('loja_localidade', ''),
    ('loja_cp', ''),
    ('loja_pais', 'Portugal'),
    ('caixa_contagem_fecho', '0');

-- Synchronisation left unconfigured: no server, key or store id, so no sync timer runs.
INSERT OR IGNORE INTO config (chave, valor) VALUES
    ('sync_servidor_url', ''),
    ('sync_api_key', ''),
    ('sync_loja_id', ''),
    ('sync_intervalo_min', '5');

-- Document types and their amount limits: 1 FS, 2 FR, 3 FT, 4 NC, 5 ND, 6 GT, 10 CO.
INSERT OR IGNORE INTO tipos_docs (numero, limite_maxim) VALUES
    (1, 100.00),
    (2, 0.00),
    (3, 0.00),
    (4, 0.00),
    (5, 0.00),
    (6, 0.00),
    (10, 0.00);

-- The on-screen production target, inserted before the sections that point to it.
-- Neither it nor the sections get a uid: they stay local defaults that the
-- central pull neither receives nor removes.
INSERT INTO impressoras (id, nome, tipo, destino, ordem, ativo)
    SELECT 1, 'Ecrã', 'ecra', NULL, 0, 1
    WHERE NOT EXISTS (SELECT 1 FROM impressoras);

INSERT INTO seccoes (id, nome, impressora_id, ordem, ativo)
    SELECT * FROM (VALUES
        (1, 'Cozinha', 1, 1, 1),
        (2, 'Bar', 1, 2, 1),
        (3, 'Pastelaria', 1, 3, 1))
    WHERE NOT EXISTS (SELECT 1 FROM seccoes);

INSERT INTO zonas (id, nome)
    SELECT 1, 'Salão'
    WHERE NOT EXISTS (SELECT 1 FROM zonas);

-- A table is named after its zone and its number, as the first-run wizard does.
INSERT INTO mesas (nome, lugares, zona_id, multi_conta)
    SELECT * FROM (VALUES
        ('Salão 1', 4, 1, 0),
        ('Salão 2', 4, 1, 0),
        ('Salão 3', 4, 1, 0),
        ('Salão 4', 4, 1, 0),
        ('Salão 5', 4, 1, 0),
        ('Salão 6', 4, 1, 0))
    WHERE NOT EXISTS (SELECT 1 FROM mesas);

-- The first user: till user, active, manager and super user.
INSERT INTO utilizadores (nome, pin_code, usa_pos, ativo, gestor_pos, super_user)
    SELECT 'Gerente', '5907', 1, 1, 1, 1
    WHERE NOT EXISTS (SELECT 1 FROM utilizadores);
