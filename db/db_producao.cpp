// Production routing and the per-table sent quantities: the route of each article to
// its section's printer, table `mesa_comandas_enviadas` (what each table already sent)
// and table `pedido_anulacoes` (quantities taken off after they were sent).

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/textovalido.h"
#include "printing/producao.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {

// Quantities are kept with three decimals (DECIMAL(12,3)); rounding before writing keeps
// what is stored equal to what the sender compared.
double tresDecimais(double qtd)
{
    // Scales, rounds to the nearest whole and scales back: 0.3336 gives 333.6, then 334, then
    // 0.334. Anything below 0.0005 becomes 0, which the callers skip.
    return double(std::llround(qtd * 1000.0)) / 1000.0;
}

} // namespace

// Maps each article id to its route. Articles with no section, or whose section is inactive, are
// absent because of the inner join. A failed query also gives an empty map, so callers see no
// difference between an error and no routes.
QMap<int, RotaProducao> DatabaseManager::rotasArtigosSeccao()
{
    QMap<int, RotaProducao> rotas;
    QSqlQuery q(bd);
    // An inactive printer still receives its section's orders: only the section's own
    // flag decides.
    const QString sql = QStringLiteral(
        "SELECT a.id, a.codigo, a.designacao, s.id, s.nome, p.nome, p.tipo, p.destino "
        "FROM artigos a "
        "INNER JOIN seccoes s ON s.id = a.seccao_id "
        "LEFT JOIN impressoras p ON p.id = s.impressora_id "
        "WHERE a.desactivo = 0 AND (a.apagado IS NULL OR a.apagado = 0) "
        "AND a.flg_venda = 1 AND s.ativo = 1");
    if (!executar(q, sql))
        return rotas;

    // Translated once, outside the loop, as the label for every section that has no printer.
    const QString ecra = I18n::t(QStringLiteral("gestao.tipo_ecra_curto"));
    while (q.next()) {
        RotaProducao r;
        r.codigo = q.value(1).toString();
        r.designacao = q.value(2).toString();
        r.seccao_id = q.value(3).toInt();
        r.seccao = q.value(4).toString();
        // A section without a printer has NULL in all the printer columns: it gets the screen
        // label as its printer, the type "ecra" and an empty destination. Name and type are tested
        // separately, so a printer row with a NULL type keeps its name.
        r.impressora = q.value(5).isNull() ? ecra : q.value(5).toString();
        r.tipo = q.value(6).isNull() ? QStringLiteral("ecra") : q.value(6).toString();
        r.destino = q.value(7).toString();
        rotas.insert(q.value(0).toInt(), r);
    }
    return rotas;
}

// An empty map can mean that nothing was sent or that the read failed; ok tells which. It is set
// to false first and to true only after the rows are read, so each early return reports failure.
// ok may be null when the caller does not need to know.
QMap<int, double> DatabaseManager::comandaEnviadaLer(int mesa_id, bool *ok)
{
    QMap<int, double> enviados;
    if (ok)
        *ok = false;
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("SELECT artigo_id, qtd FROM mesa_comandas_enviadas WHERE mesa_id = ?"))) {
        erroTexto = q.lastError().text();
        return enviados;
    }
    q.addBindValue(mesa_id);
    if (!q.exec()) {
        erroTexto = q.lastError().text();
        return enviados;
    }
    while (q.next())
        enviados.insert(q.value(0).toInt(), q.value(1).toDouble());
    if (ok)
        *ok = true;
    return enviados;
}

// enviados is the whole new state, not a change to it: an article left out loses its row, and an
// empty map clears the table. A failure rolls back to the earlier rows and leaves its reason in
// erroTexto.
bool DatabaseManager::comandaEnviadaGravar(int mesa_id, const QMap<int, double> &enviados)
{
    // One transaction: a replace cut short must not leave the table with part of its
    // state, or the next send would order again what the kitchen already made.
    const auto substituir = [&](QString *e) {
        QSqlQuery apagar(bd);
        apagar.prepare(QStringLiteral("DELETE FROM mesa_comandas_enviadas WHERE mesa_id = ?"));
        apagar.addBindValue(mesa_id);
        if (!apagar.exec()) {
            *e = apagar.lastError().text();
            return false;
        }

        QSqlQuery inserir(bd);
        // Prepared once and run for each article; bindValue with an index replaces the value of
        // the previous pass.
        inserir.prepare(QStringLiteral(
            "INSERT INTO mesa_comandas_enviadas (mesa_id, artigo_id, qtd) VALUES (?, ?, ?)"));
        for (auto it = enviados.cbegin(); it != enviados.cend(); ++it) {
            const double qtd = tresDecimais(it.value());
            // Tested after rounding, so 0.0004 is not written as a row of 0.000. An article with
            // nothing sent has no row.
            if (qtd <= 0)
                continue;
            inserir.bindValue(0, mesa_id);
            inserir.bindValue(1, it.key());
            inserir.bindValue(2, qtd);
            if (!inserir.exec()) {
                *e = inserir.lastError().text();
                return false;
            }
        }
        return true;
    };
    return emTransacao(substituir, &erroTexto);
}

// Returns nothing, so a caller learns of a failure only through the log and erroTexto.
void DatabaseManager::comandaEnviadaLimpar(int mesa_id)
{
    QSqlQuery q(bd);
    q.prepare(QStringLiteral("DELETE FROM mesa_comandas_enviadas WHERE mesa_id = ?"));
    q.addBindValue(mesa_id);
    if (!q.exec()) {
        // The rows stay: the table's next bill would be compared against them.
        erroTexto = q.lastError().text();
        qWarning().noquote() << "DB: não foi possível limpar as quantidades enviadas da mesa"
                             << mesa_id << "—" << erroTexto;
    }
}

// Writes all the rows or none, in one transaction. An empty list succeeds without opening one.
bool DatabaseManager::registarAnulacaoPedido(int mesa_id, const QString &mesa_nome,
                                             const QList<AnulacaoPedido> &anulacoes,
                                             int operador_id, QString *erro)
{
    if (anulacoes.isEmpty())
        return true;

    const auto registar = [&](QString *e) {
        QSqlQuery q(bd);
        q.prepare(QStringLiteral(
            "INSERT INTO pedido_anulacoes (mesa_id, mesa_nome, artigo_id, codigo, designacao, "
            "seccao, qtd, num_operador, criado_em, uid) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, datetime('now','localtime'), ?)"));
        for (const AnulacaoPedido &a : anulacoes) {
            const double qtd = tresDecimais(a.qtd);
            // An entry that rounds to zero or is negative is passed over without making the call
            // fail, so success does not mean one row per entry.
            if (qtd <= 0)
                continue;
            // An id below 1 is stored as NULL, while the name given is still written, so the row
            // can be told apart even without a table id.
            q.bindValue(0, db_idOuNulo(mesa_id));
            q.bindValue(1, mesa_nome);
            q.bindValue(2, a.artigo_id);
            q.bindValue(3, a.codigo);
            q.bindValue(4, a.designacao);
            q.bindValue(5, a.seccao);
            q.bindValue(6, qtd);
            q.bindValue(7, operador_id);
            // A new uid for each row, not one per call.
            q.bindValue(8, db_novoUid());
            if (!q.exec()) {
                *e = q.lastError().text();
                return false;
            }
        }
        return true;
    };
    return emTransacao(registar, erro);
}

namespace {

// Keeps order and length: an entry that is not a map is converted as an empty map instead of being
// left out.
QList<ItemComanda> itensDeMapas(const QVariantList &itens)
{
    QList<ItemComanda> lista;
    lista.reserve(itens.size());
    for (const QVariant &v : itens)
        lista.append(itemDeMapa(v.toMap()));
    return lista;
}

// Joins both lists for the screen, new orders first and cancelled ones after. The second argument
// is what marks a map as cancelled.
QVariantList mapasEcra(const EnvioProducao &envio)
{
    QVariantList ecra;
    for (const ComandaProducao &c : envio.ecraNovas)
        ecra.append(mapaComandaEcra(c, false));
    for (const ComandaProducao &c : envio.ecraAnuladas)
        ecra.append(mapaComandaEcra(c, true));
    return ecra;
}

} // namespace

// The result starts with every key at its "nothing sent" value, so an id below 1 returns a
// complete map and scripts need not test for missing keys.
QVariantMap DatabaseManager::enviarComandaSeccaoQml(int mesa_id, const QString &mesa_nome, int operador_id,
                                                   const QString &operador_nome, const QVariantList &itens)
{
    QVariantMap r{{QStringLiteral("enviado"), false},
                  {QStringLiteral("ecra"), QVariantList()},
                  {QStringLiteral("falhasImpressao"), QStringList()}};
    if (mesa_id < 1)
        return r;
    // The routes are read again for each send, so a change of section or printer takes effect on
    // the next order without a restart.
    const EnvioProducao envio = envioProducaoMesa(this, mesa_id, textoValido(mesa_nome), operador_id,
                                                  textoValido(operador_nome),
                                                  itensDeMapas(itens), rotasArtigosSeccao(),
                                                  NomesProducao::DoItemOuRota);
    // The key "erro" exists only when the state could not be read; the other three are filled in
    // either way.
    if (envio.estadoIlegivel)
        r.insert(QStringLiteral("erro"), envio.erro);
    r.insert(QStringLiteral("enviado"), envio.enviado);
    r.insert(QStringLiteral("ecra"), mapasEcra(envio));
    r.insert(QStringLiteral("falhasImpressao"), envio.falhas);
    return r;
}

// The counter has no table id, so none is passed on, and no route map either. The result has no
// "enviado" key, unlike that of enviarComandaSeccaoQml; only the screen orders and the printing
// failures are returned.
QVariantMap DatabaseManager::enviarComandaBalcaoQml(const QString &mesa_nome, const QString &operador_nome,
                                                    const QVariantList &itens)
{
    const EnvioProducao envio =
        envioProducaoBalcao(this, textoValido(mesa_nome), textoValido(operador_nome), itensDeMapas(itens));
    return QVariantMap{{QStringLiteral("ecra"), mapasEcra(envio)},
                       {QStringLiteral("falhasImpressao"), envio.falhas}};
}
