/*
 * Brings a test store into a known state (filled, damaged, ready to sell, at a fixed time) and
 * measures it afterwards by counting rows, reading the configuration or comparing reports. Most
 * helpers go through the BdTeste they are given, and noFicheiro opens a separate connection for
 * files such as backups. The comparing helpers return their differences as text, so that a failed
 * check shows what differs. TrabalhosDaLoja builds on preencherLoja and then puts jobs with
 * different signatures behind one call.
 */
#include "support/manutencaoteste.h"

#include "support/relatoriocomparavel.h"
#include "support/vendasteste.h"
#include "sync/websyncclient.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

// Detail rows come before the rows they belong to, as doc_linhas before docs and artigos before
// familias; keep that when adding a table.
QStringList tabelasDaLoja()
{
    return {
        QStringLiteral("doc_linhas"),        QStringLiteral("doc_consultas"),    QStringLiteral("doc_pagamentos"),
        QStringLiteral("docs"),              QStringLiteral("consulta_linhas"),  QStringLiteral("consultas"),
        QStringLiteral("stock_movimentos"),  QStringLiteral("stock_armazem"),    QStringLiteral("caixa"),
        QStringLiteral("caixa_sessao"),      QStringLiteral("pedido_anulacoes"), QStringLiteral("mesa_comandas_enviadas"),
        QStringLiteral("contas_abertas"),    QStringLiteral("artigo_componentes"), QStringLiteral("ficha_versoes"),
        QStringLiteral("artigos"),           QStringLiteral("familias"),         QStringLiteral("comentarios"),
        QStringLiteral("mesas"),             QStringLiteral("zonas"),            QStringLiteral("utilizadores"),
        QStringLiteral("seccoes"),           QStringLiteral("impressoras"),      QStringLiteral("armazens"),
        QStringLiteral("series_at"),         QStringLiteral("tipos_docs"),
    };
}

// The rows refer to one another by fixed ids, so parents are inserted first. The amounts agree
// too: 2 coffees at 0.80 make the 1.60 of the document, its line, its payment and the cash row.
// Table 1, warehouse 1 and document type 1 are referred to but not inserted here.
bool preencherLoja(BdTeste &t)
{
    const char *const instrucoes[] = {
        "INSERT INTO familias (id, nome) VALUES (1, 'Bebidas')",
        "INSERT INTO comentarios (descricao) VALUES ('Sem gelo')",
        "INSERT INTO artigos (id, codigo, designacao, preco1, familia, stock) VALUES (1, 'A1', 'Café', 0.80, 1, 40)",
        "INSERT INTO artigos (id, codigo, designacao, preco1, familia) VALUES (2, 'A2', 'Açúcar', 0, 1)",
        "INSERT INTO ficha_versoes (id, artigo_id, data_inicio) VALUES (1, 1, '2026-01-01')",
        "INSERT INTO artigo_componentes (artigo_id, versao_id, ingrediente_id, quantidade) VALUES (1, 1, 2, 1)",
        "INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1, '[]', 0)",
        "INSERT INTO mesa_comandas_enviadas (mesa_id, artigo_id, qtd) VALUES (1, 1, 2)",
        "INSERT INTO series_at (tipo_doc, doc_type, doc_serie, ano) VALUES (1, 'FS', '260701A', 2026)",
        "INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, tot_valor, uid) "
        "VALUES (1, 1, 1, '2026-03-01', '09:00:00', '260701A', 'FS', 1.60, 'u-doc-1')",
        "INSERT INTO doc_linhas (doc_id, codigo, designacao, quantidade, preco_unit, valor) "
        "VALUES (1, 'A1', 'Café', 2, 0.80, 1.60)",
        "INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor) VALUES (1, 1, 'Numerário', 1.60)",
        "INSERT INTO consultas (id, tipo_doc, doc_type, doc_serie, numero, uid) VALUES (1, 10, 'CM', '260701A', 1, 'u-cm-1')",
        "INSERT INTO consulta_linhas (consulta_id, designacao, quantidade) VALUES (1, 'Café', 2)",
        "INSERT INTO doc_consultas (doc_id, consulta_id, cm_doc_type, cm_serie, cm_numero) VALUES (1, 1, 'CM', '260701A', 1)",
        "INSERT INTO stock_armazem (artigo_id, armazem_id, stock) VALUES (1, 1, 40)",
        "INSERT INTO stock_movimentos (artigo_id, armazem_id, tipo, qtd, uid) VALUES (1, 1, 'venda', -2, 'u-sm-1')",
        "INSERT INTO caixa_sessao (id, estado, data_abertura, saldo_inicial, uid) "
        "VALUES (1, 'aberta', '2026-03-01 08:00:00', 50, 'u-cs-1')",
        "INSERT INTO caixa (lid, d, sessao_id, valor, uid) VALUES (1, '2026-03-01', 1, 1.60, 'u-cx-1')",
        "INSERT INTO pedido_anulacoes (mesa_id, artigo_id, qtd, uid) VALUES (1, 1, 1, 'u-an-1')",
        "INSERT OR REPLACE INTO papel_permissoes (papel, grupo, permitido) VALUES ('empregado', 'relatorios', 0)",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_servidor_url', 'https://central.exemplo.pt')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_loja_id', '7')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('setup_concluido', '1')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('idioma', 'pt')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_bloqueado', '1')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_bloqueado_motivo', 'numeracao')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('LOJA_EXTRA', 'x')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_cursor_docs', '1')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_cursor_consultas', '1')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_cursor_stockmov', '1')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_cursor_caixa', '1')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_cursor_caixasessao', '1')",
        "INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_cursor_anulacoes', '1')",
    };
    // Stops at the first statement that fails and undoes nothing, so after false the store may be
    // partly filled.
    for (const char *sql : instrucoes) {
        if (!t.sql(QString::fromUtf8(sql)))
            return false;
    }
    return true;
}

QMap<QString, int> contarLinhas(BdTeste &t, const QStringList &tabelas)
{
    QMap<QString, int> n;
    for (const QString &tabela : tabelas)
        n.insert(tabela, contar(t, tabela));
    return n;
}

// The page's entries are matched to the list by position, not by name, so the list must follow the
// order of syncResumoTabelas. With 3 on the page and 4 rows in docs, the line reads "docs: 3 na
// página, 4 na tabela".
QStringList resumoDiferenteDasTabelas(BdTeste &t)
{
    const QStringList tabelas{"artigos",   "familias",         "zonas", "mesas",   "utilizadores",
                              "ficha_versoes", "artigo_componentes", "docs",  "consultas", "stock_movimentos",
                              "caixa",     "seccoes",          "impressoras", "pedido_anulacoes"};
    // The tables that also have a stored count in contagem_linhas; the others are checked against
    // the page alone.
    const QStringList historico{"docs", "consultas", "stock_movimentos", "caixa", "pedido_anulacoes"};
    const QList<ContagemTabela> resumo = t.db()->syncResumoTabelas();
    // A different number of entries ends the check here, since the loop below indexes both lists
    // with the same i.
    if (resumo.size() != tabelas.size())
        return {QStringLiteral("%1 entradas na página").arg(resumo.size())};
    QStringList diferencas;
    for (int i = 0; i < tabelas.size(); ++i) {
        const int real = contar(t, tabelas.at(i));
        if (resumo.at(i).total != real)
            diferencas << QStringLiteral("%1: %2 na página, %3 na tabela").arg(tabelas.at(i)).arg(resumo.at(i).total).arg(real);
        if (!historico.contains(tabelas.at(i)))
            continue;
        const QVariant guardada = t.valor(
            QStringLiteral("SELECT linhas FROM contagem_linhas WHERE tabela = '%1'").arg(tabelas.at(i)));
        // A missing count row is a difference of its own, reported as "nenhuma"; toInt() alone
        // would turn it into 0 and let it pass for an empty table.
        if (guardada.isNull() || guardada.toInt() != real)
            diferencas << QStringLiteral("%1: %2 guardadas, %3 na tabela")
                              .arg(tabelas.at(i), guardada.isNull() ? QStringLiteral("nenhuma") : guardada.toString())
                              .arg(real);
    }
    return diferencas;
}

QMap<QString, QString> configuracao(BdTeste &t)
{
    QMap<QString, QString> c;
    for (const QVariantList &linha : t.linhas(QStringLiteral("SELECT chave, valor FROM config")))
        c.insert(linha.at(0).toString(), linha.at(1).toString());
    return c;
}

// The moment is captured by value, so the clock stands still: every reading gives the same time
// until another clock is set.
QDateTime fixarRelogio(DatabaseManager *db, const QDateTime &momento)
{
    db->definirRelogio([momento] { return momento; });
    return momento;
}

// SQLite creates a missing file when it opens one, so a wrong path tends to show as a failing
// query in the action, not as a failed open.
bool noFicheiro(const QString &caminho, const std::function<bool(QSqlQuery &)> &acao)
{
    // A fresh name for each call keeps this connection apart from the store's own and lets calls
    // nest.
    const QString nome = QStringLiteral("teste_ficheiro_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        c.setDatabaseName(caminho);
        if (c.open()) {
            QSqlQuery q(c);
            ok = acao(q);
        }
        c.close();
    }
    // Outside the block on purpose: the query and the connection object must be destroyed first,
    // or Qt warns that the connection is still in use.
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

// False covers a query that fails as well as one that finds nothing, so a misspelt table looks
// like an absent row.
bool ficheiroTemLinha(const QString &caminho, const QString &consulta)
{
    return noFicheiro(caminho, [&](QSqlQuery &q) { return q.exec(consulta) && q.next(); });
}

TrabalhosDaLoja::TrabalhosDaLoja(BdTeste &t, WebSyncClient *cliente)
    : t(t)
    , cliente(cliente)
    , ficheiroTroca(t.pasta() + QStringLiteral("/loja.json"))
{
    QString erro;
    QFile f(ficheiroTroca);
    // The order matters: the backup is taken after the store is filled, so a restore brings those
    // rows back. The first step that fails skips the rest and leaves pronto() false. Store id 8
    // differs from the 7 that preencherLoja sets, which makes the import a change of store.
    feito = preencherLoja(t) && t.db()->fazerBackupManual(QStringLiteral("antes"), &backup, &erro) && f.open(QIODevice::WriteOnly)
            && f.write(R"({"sync_servidor_url": "https://outra.exemplo.pt", "sync_api_key": "k", "sync_loja_id": 8})") > 0;
}

// The erro pointer must not be null, as the jobs that answer with a map write through it. The two
// sync jobs also need the client given to the constructor.
bool TrabalhosDaLoja::executar(int trabalho, QString *erro)
{
    // Cleared first, so a job that reports no copy does not show the one of the job before.
    copia.clear();
    QVariantMap r;
    int docs = 0;
    int consultas = 0;
    switch (trabalho) {
    case Limpeza:
        return t.db()->limparDadosLoja(erro);
    case CopiaELimpeza:
        return t.db()->copiarELimparDadosLoja(&copia, erro);
    case LimpezaMovimentos:
        return t.db()->limparMovimentosLocais(erro, &copia);
    case Reposicao:
        return t.db()->reporBackup(backup, erro);
    case DesbloqueioComReset:
        r = t.db()->desbloquearComResetQml(1);
        break;
    case TrocaDeLoja:
        r = t.db()->importarConfigJsonQml(ficheiroTroca, true);
        break;
    case Sincronizacao:
        return cliente->sincronizarAgora(erro);
    // Any value without a case of its own lands here with RestauroHistorico; the two counts it
    // fills are not used.
    default:
        return cliente->restaurarHistorico(erro, &docs, &consultas);
    }
    // Only the two jobs that answer with a map get this far; the others have returned their result
    // directly.
    copia = r.value(QStringLiteral("caminhoBackup")).toString();
    *erro = r.value(QStringLiteral("erro")).toString();
    return r.value(QStringLiteral("ok")).toBool();
}

namespace {

// JSON objects keep their keys sorted, so equal reports give equal text and can be compared as
// strings. The compact form has no line breaks of its own, which leaves the newline free to
// separate two reports.
QString textoDoRelatorio(const QVariantMap &r)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(semUltimosBits(r).toMap())).toJson(QJsonDocument::Compact));
}

} // namespace

// The NULL goes in while the column still allows it; only then is the table's stored definition
// rewritten to NOT NULL. SQLite does not recheck existing rows against an edited definition, so
// the contradiction stays in the file.
bool danificarLoja(BdTeste &t)
{
    if (!t.sql(QStringLiteral("CREATE TABLE notas (texto TEXT)")) || !t.sql(QStringLiteral("INSERT INTO notas VALUES (NULL)")))
        return false;
    // Editing sqlite_master by hand does not change the schema version, and SQLite goes on using
    // the definition it has in memory. Raising the version, from 12 to 13 say, makes it read the
    // new one.
    const int versao = t.valor(QStringLiteral("PRAGMA schema_version")).toInt();
    return t.sql(QStringLiteral("PRAGMA writable_schema = ON"))
           && t.sql(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE notas (texto TEXT NOT NULL)' "
                                   "WHERE name = 'notas'"))
           && t.sql(QStringLiteral("PRAGMA schema_version = %1").arg(versao + 1))
           && t.sql(QStringLiteral("PRAGMA writable_schema = OFF"));
}

QString relatorioDiferenteDosDocumentos(BdTeste &t, const QString &de, const QString &ate, int posto)
{
    // Both sides of the comparison go through this one function, so they can differ only by where
    // the figures came from. The daily list is wrapped under "dias" because textoDoRelatorio takes
    // a map.
    const auto relatorios = [&] {
        return textoDoRelatorio(t.db()->relatorioVendasQml(de, ate, posto)) + QLatin1Char('\n')
               + textoDoRelatorio({{QStringLiteral("dias"), t.db()->relatorioVendasDiarioQml(de, ate, posto)}});
    };
    // A first reading of days not summed yet reads the documents and leaves the summing to
    // the event loop: let it run, then read as the console does from then on.
    const int espera = t.db()->esperaDosResumos();
    // The wait is zero only while the pending days are summed, and then goes back to what the
    // store had; the result of this first reading is thrown away.
    t.db()->definirEsperaDosResumos(0);
    relatorios();
    somarOQueFicouPorSomar(t.db());
    t.db()->definirEsperaDosResumos(espera);
    const QString lido = relatorios();
    // A transaction of the caller's own is open: no summary can be written, and with none
    // marked the reports read the documents.
    if (!t.db()->iniciarTransacao())
        return QStringLiteral("sem transação");
    // Stays empty if a delete fails. As lido holds at least the newline between its reports, that
    // comes out as a difference and not as agreement.
    QString dosDocumentos;
    if (t.sql(QStringLiteral("DELETE FROM resumo_dias")) && t.sql(QStringLiteral("DELETE FROM resumo_meses")))
        dosDocumentos = relatorios();
    // Brings the deleted summaries back, so the check leaves the store as it found it.
    t.db()->baseDados().rollback();
    return lido == dosDocumentos ? QString() : lido + QStringLiteral("\n≠\n") + dosDocumentos;
}

// May be called on a store that already has some of this: rows in place are kept, so after
// preencherLoja article 1 still has the code 'A1', not 'CAF'. The till is opened only when none is
// open, which avoids a second session.
bool prontaParaVender(BdTeste &t)
{
    return t.sql(QStringLiteral("INSERT OR IGNORE INTO familias (id, nome) VALUES (1, 'Bebidas')"))
           && t.sql(QStringLiteral("INSERT OR IGNORE INTO artigos (id, codigo, designacao, preco1, familia) "
                                   "VALUES (1, 'CAF', 'Café', 0.80, 1)"))
           && t.sql(QStringLiteral("INSERT OR IGNORE INTO utilizadores (id, nome, pin_code, ativo) VALUES "
                                   "(1, 'Gerente', '5907', 1), (2, 'Empregado', '1111', 1)"))
           && (t.db()->caixaAbertaQml() || abrirCaixaTeste(t));
}
