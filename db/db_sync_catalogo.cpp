// The pull's apply: the catalogue, zones and tables, recipes, users, role permissions and
// configuration rows of the central server written into the local database in one
// transaction.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/textovalido.h"
#include "db/db_sync.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// What the pull does with a table: the columns it writes (in order; the others keep
// their local value), whether rows are matched by uid before id, the warning of a
// skipped row, and the statement for the local rows that did not come. Table names,
// column lists and statements are constants; only ids built from integers join them.
struct RegraTabela {
    const char *tabela;
    const char *colunas;
    bool porUid;
    // "DB: pull de <tabela> — id" <central id> <aviso>
    const char *aviso;
    // The rows not applied: %1 is the applied ids. Empty: nothing is removed.
    const char *removerComIds;
    // When no row was applied. Empty: nothing is removed.
    const char *removerSemIds;
    // removerSemIds only when the received array was empty (not when all were skipped).
    bool semIdsSoComArrayVazio;
    // A failed removal rolls the whole pull back (else it is ignored).
    bool removerAborta;
};

const RegraTabela REGRAS[] = {
    {"familias", "id,uid,nome,cor_hex,img,ativo", true,
     "já usado localmente por outra família (uid diferente/pendente) — linha central ignorada nesta sincronização.",
     "UPDATE familias SET ativo = 0 WHERE id NOT IN (%1) AND sync_pendente = 0", "", false, false},
    {"comentarios", "id,uid,descricao", true,
     "já usado localmente por outro comentário (uid diferente/pendente) — linha central ignorada nesta sincronização.",
     "DELETE FROM comentarios WHERE id NOT IN (%1) AND sync_pendente = 0",
     "DELETE FROM comentarios WHERE sync_pendente = 0", true, false},
    {"artigos",
     "id,uid,codigo,designacao,preco1,iva,familia,img,desactivo,baixa_stock,ficha_rendimento,unidades,flg_venda,"
     "seccao_id,flg_compra,iva_compra,stock_minimo,iva_codigo,iva_compra_codigo",
     true,
     "já usado localmente por outro artigo (uid diferente/pendente) — linha central ignorada nesta sincronização.",
     "UPDATE artigos SET desactivo = 1 WHERE id NOT IN (%1) AND sync_pendente = 0", "", false, false},
    {"zonas", "id,nome,ordem,ativo,armazem_id", false, "", "DELETE FROM zonas WHERE id NOT IN (%1)",
     "DELETE FROM zonas", false, true},
    {"mesas", "id,nome,lugares,zona_id,ordem,ativo,multi_conta", false, "",
     "DELETE FROM mesas WHERE id NOT IN (SELECT mesa_id FROM contas_abertas) AND id NOT IN (%1)",
     "DELETE FROM mesas WHERE id NOT IN (SELECT mesa_id FROM contas_abertas)", false, true},
    {"seccoes", "id,uid,nome,impressora_id,ordem,ativo", true,
     "já usado localmente por outra secção (uid diferente/pendente) — linha central ignorada nesta sincronização.",
     "DELETE FROM seccoes WHERE id NOT IN (%1) AND sync_pendente = 0", "DELETE FROM seccoes WHERE sync_pendente = 0",
     false, true},
    {"impressoras", "id,uid,nome,tipo,destino,ordem,ativo", true,
     "já usado localmente por outra impressora (uid diferente/pendente) — linha central ignorada nesta "
     "sincronização.",
     "DELETE FROM impressoras WHERE id NOT IN (%1) AND sync_pendente = 0",
     "DELETE FROM impressoras WHERE sync_pendente = 0", false, true},
    {"ficha_versoes", "id,artigo_id,data_inicio,rendimento,criado_em,criado_por,nota", false, "",
     "DELETE FROM ficha_versoes WHERE id NOT IN (%1)", "DELETE FROM ficha_versoes", false, true},
    {"artigo_componentes", "id,artigo_id,versao_id,ingrediente_id,quantidade", false, "",
     "DELETE FROM artigo_componentes WHERE id NOT IN (%1)", "DELETE FROM artigo_componentes", false, true},
    {"utilizadores", "id,uid,nome,email,pin_code,usa_pos,ativo,gestor_pos,super_user,idioma,papel", true,
     "já usado localmente por outro utilizador (uid diferente/pendente) — linha central ignorada nesta "
     "sincronização.",
     "UPDATE utilizadores SET ativo = 0 WHERE id NOT IN (%1) AND sync_pendente = 0 AND id NOT IN (SELECT "
     "operador_abertura FROM caixa_sessao WHERE estado = 'aberta' AND operador_abertura IS NOT NULL)",
     "", false, false},
};

// The configuration keys the pull leaves as they are: the till's own state (the push
// cursors and their retry lists, the blocked state, the history mark, the set-up mark: a "0" would run the
// first-run wizard again over the first user and the zones), the link to the store (a
// pulled one would switch store without the switch's questions) and the store's
// language, chosen at the till and never sent back. Every other key is written.
bool chaveDoPosto(const QString &chave)
{
    static const QStringList chaves{
        QStringLiteral("sync_bloqueado"),    QStringLiteral("sync_bloqueado_motivo"),
        QStringLiteral("sync_historico_verificado"), QStringLiteral("setup_concluido"),
        QStringLiteral("sync_loja_id"),      QStringLiteral("sync_servidor_url"),
        QStringLiteral("sync_api_key"),      QStringLiteral("idioma"),
    };
    return chave.startsWith(QLatin1String("sync_cursor_")) || chave.startsWith(QLatin1String("sync_repetir_"))
           || chaves.contains(chave);
}

// The column lists, split once for the life of the process.
const QStringList &colunasDe(const RegraTabela &regra)
{
    static QHash<QString, QStringList> listas;
    const QString tabela = QLatin1String(regra.tabela);
    auto it = listas.find(tabela);
    if (it == listas.end())
        it = listas.insert(tabela, QString::fromLatin1(regra.colunas).split(QLatin1Char(',')));
    return it.value();
}

// A JSON member as it is bound (db_valorJsonParaSql). A blank uid is no uid: bound as
// NULL so that rows without one never collide on the unique uid index.
QVariant valorParaGravar(const QString &coluna, const QJsonValue &v)
{
    if (coluna == QLatin1String("uid") && v.isString() && v.toString().isEmpty())
        return QVariant();
    return db_valorJsonParaSql(v);
}

QString textoUpsert(const QString &tabela, const QStringList &colunas)
{
    QStringList marcas;
    QStringList atribuicoes;
    for (const QString &c : colunas) {
        marcas.append(QStringLiteral("?"));
        if (c != QLatin1String("id"))
            atribuicoes.append(QStringLiteral("%1=excluded.%1").arg(c));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(id) DO UPDATE SET %4")
        .arg(tabela, colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')),
             atribuicoes.join(QLatin1Char(',')));
}

bool executarUpsert(QSqlQuery &q, const QStringList &colunas, const QJsonObject &linha, QString *erro)
{
    for (int i = 0; i < colunas.size(); ++i)
        q.bindValue(i, valorParaGravar(colunas.at(i), linha.value(colunas.at(i))));
    if (q.exec())
        return true;
    *erro = q.lastError().text();
    return false;
}

// "permitido" arrives as a number, a boolean or a numeric text.
int permitidoComoInteiro(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (v.isDouble())
        return int(v.toDouble());
    if (v.isString())
        return int(v.toString().trimmed().toDouble());
    return 0;
}

// A row the server sent that its table does not take (a text where a number belongs, a
// missing required column): the message names the table, the driver's text after it.
QString dadosRecusados(const QString &tabela, const QString &erroDriver)
{
    return I18n::t(QStringLiteral("sync.erro_dados_servidor_recusados"),
                   {{QStringLiteral("tabela"), tabela}, {QStringLiteral("erro"), erroDriver}});
}

// A name for the log, with control characters made visible: a key comes from the server.
QString paraRegisto(const QString &texto)
{
    QString limpo = texto.left(80);
    for (QChar &c : limpo) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return limpo;
}

// One apply on the open transaction. Statements are prepared once per table and reused
// for every row.
class Aplicacao
{
public:
    Aplicacao(DatabaseManager *gestor, QSqlDatabase &bd)
        : gestor(gestor)
        , bd(bd)
    {
    }

    bool tabela(const RegraTabela &regra, const QJsonValue &membro, QString *erro);
    bool permissoes(const QJsonValue &membro, QString *erro);
    void configuracao(const QJsonValue &membro);

private:
    enum class Destino { Gravar, Saltar };
    static Destino resolverPorUid(QSqlQuery &porUid, QSqlQuery &porId, QJsonObject &linha);

    DatabaseManager *gestor;
    QSqlDatabase &bd;
};

// Where a central row of a table matched by uid goes: onto the local row with its uid
// (its id then replaced by the local one), or onto the row with its id when that row is
// free (not pending, and without a uid or with the same one); otherwise it is skipped.
Aplicacao::Destino Aplicacao::resolverPorUid(QSqlQuery &porUid, QSqlQuery &porId, QJsonObject &linha)
{
    const QJsonValue uidValor = linha.value(QStringLiteral("uid"));
    const QString uid = uidValor.isString() ? uidValor.toString() : QString();
    if (!uid.isEmpty()) {
        porUid.bindValue(0, uid);
        if (porUid.exec() && porUid.next()) {
            const qint64 idLocal = porUid.value(0).toLongLong();
            const bool pendente = porUid.value(1).toInt() != 0;
            porUid.finish();
            if (idLocal > 0) {
                // An edit of this row made at the till and not yet pushed wins: it goes
                // out with the next push, and the server's version comes back after it.
                if (pendente)
                    return Destino::Saltar;
                linha.insert(QStringLiteral("id"), idLocal);
                return Destino::Gravar;
            }
        }
        porUid.finish();
    }
    porId.bindValue(0, db_inteiroJson(linha.value(QStringLiteral("id"))));
    Destino destino = Destino::Gravar;
    if (porId.exec() && porId.next()) {
        const QString uidLocal = porId.value(0).toString();
        const bool pendente = porId.value(1).toInt() != 0;
        if (pendente || !(uidLocal.isEmpty() || uidLocal == uid))
            destino = Destino::Saltar;
    }
    porId.finish();
    return destino;
}

bool Aplicacao::tabela(const RegraTabela &regra, const QJsonValue &membro, QString *erro)
{
    const QString nomeTabela = QLatin1String(regra.tabela);
    const QStringList &colunas = colunasDe(regra);
    const QJsonArray linhas = membro.toArray(); // null or not an array: empty

    QSqlQuery upsert(bd);
    if (!upsert.prepare(textoUpsert(nomeTabela, colunas))) {
        *erro = upsert.lastError().text();
        return false;
    }
    QSqlQuery porUid(bd);
    QSqlQuery porId(bd);
    if (regra.porUid) {
        porUid.setForwardOnly(true);
        porId.setForwardOnly(true);
        if (!porUid.prepare(QStringLiteral("SELECT id, sync_pendente FROM %1 WHERE uid = ?").arg(nomeTabela))
            || !porId.prepare(QStringLiteral("SELECT uid, sync_pendente FROM %1 WHERE id = ?").arg(nomeTabela))) {
            *erro = porUid.lastError().isValid() ? porUid.lastError().text() : porId.lastError().text();
            return false;
        }
    }

    QStringList aplicados;
    aplicados.reserve(linhas.size());
    for (const QJsonValue &v : linhas) {
        QJsonObject linha = v.toObject();
        if (regra.porUid && resolverPorUid(porUid, porId, linha) == Destino::Saltar) {
            qWarning().noquote() << QStringLiteral("DB: pull de %1 — id").arg(nomeTabela)
                                 << db_inteiroJson(linha.value(QStringLiteral("id")))
                                 << QString::fromUtf8(regra.aviso);
            continue;
        }
        if (!executarUpsert(upsert, colunas, linha, erro)) {
            *erro = dadosRecusados(nomeTabela, *erro);
            return false;
        }
        aplicados.append(QString::number(db_inteiroJson(linha.value(QStringLiteral("id")))));
    }

    QString remover;
    if (!aplicados.isEmpty())
        remover = QString::fromLatin1(regra.removerComIds).arg(aplicados.join(QLatin1Char(',')));
    else if (!regra.semIdsSoComArrayVazio || linhas.isEmpty())
        remover = QString::fromLatin1(regra.removerSemIds);
    if (remover.isEmpty())
        return true;
    QSqlQuery q(bd);
    if (q.exec(remover) || !regra.removerAborta)
        return true;
    *erro = q.lastError().text();
    return false;
}

bool Aplicacao::permissoes(const QJsonValue &membro, QString *erro)
{
    QSqlQuery apagar(bd);
    if (!apagar.exec(QStringLiteral("DELETE FROM papel_permissoes"))) {
        *erro = apagar.lastError().text();
        return false;
    }
    QSqlQuery inserir(bd);
    if (!inserir.prepare(QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES (?, ?, ?)"))) {
        *erro = inserir.lastError().text();
        return false;
    }
    const QJsonArray linhas = membro.toArray();
    for (const QJsonValue &v : linhas) {
        const QJsonObject o = v.toObject();
        const QJsonValue papel = o.value(QStringLiteral("papel"));
        const QJsonValue grupo = o.value(QStringLiteral("grupo"));
        inserir.bindValue(0, papel.isString() ? QVariant(papel.toString()) : QVariant());
        inserir.bindValue(1, grupo.isString() ? QVariant(grupo.toString()) : QVariant());
        inserir.bindValue(2, permitidoComoInteiro(o.value(QStringLiteral("permitido"))));
        if (!inserir.exec()) {
            *erro = dadosRecusados(QStringLiteral("papel_permissoes"), inserir.lastError().text());
            return false;
        }
    }
    return true;
}

void Aplicacao::configuracao(const QJsonValue &membro)
{
    const QJsonArray pares = membro.toArray();
    for (const QJsonValue &v : pares) {
        const QJsonObject o = v.toObject();
        const QJsonValue chaveValor = o.value(QStringLiteral("chave"));
        const QJsonValue valorValor = o.value(QStringLiteral("valor"));
        const QString chave = chaveValor.isString() ? chaveValor.toString() : QString();
        QString valor = valorValor.isString() ? valorValor.toString() : QString();
        bool aceite = !chave.trimmed().isEmpty() && !chaveDoPosto(chave);
        if (aceite && chave == QLatin1String("fiscal_modulo")) {
            // The module the till already runs changes nothing and is no refusal.
            valor = valor.trimmed();
            aceite = AppFiscal::moduloGravavel(gestor, valor);
        }
        // Named, never valued: a value may be a secret. A failed write is not fatal: the
        // key keeps its value until a later pull. Credentials are protected by the store.
        if (!aceite)
            qWarning().noquote() << "DB: pull — chave de configuração não aceite, ignorada:" << paraRegisto(chave);
        else
            gestor->configSet(chave, valor);
    }
}

} // namespace

bool DatabaseManager::revisaoRecuada(const QJsonValue &config, QString *erro)
{
    // The last pair of the key is the one the apply would keep.
    QJsonValue recebida;
    bool presente = false;
    const QJsonArray pares = config.toArray();
    for (const QJsonValue &v : pares) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("chave")).toString() == QLatin1String("serie_revisao")) {
            recebida = o.value(QStringLiteral("valor"));
            presente = true;
        }
    }
    if (!presente)
        return false;
    // Configuration values travel as texts: anything else, or a text that is no whole
    // number, is no revision at all, and the message says what came.
    bool numero = false;
    const qint64 nova = recebida.isString() ? recebida.toString().trimmed().toLongLong(&numero, 10) : 0;
    if (!numero || nova < 0) {
        *erro = I18n::t(QStringLiteral("sync.erro_serie_revisao_ilegivel"),
                        {{QStringLiteral("recebida"), jsonVisivel(recebida)}});
        return true;
    }
    const int atual = revisaoDeTexto(configStr(QStringLiteral("serie_revisao")));
    return !revisaoUtilizavel(nova, atual, true, erro);
}

bool DatabaseManager::syncUpsertPorId(QSqlDatabase db, const QString &tabela, const QStringList &colunas,
                                      const QJsonObject &linha, QString *erro)
{
    QSqlQuery q(db);
    if (!q.prepare(textoUpsert(tabela, colunas))) {
        *erro = q.lastError().text();
        return false;
    }
    return executarUpsert(q, colunas, linha, erro);
}

bool DatabaseManager::syncAplicarCatalogo(const QJsonObject &dados, QString *erro,
                                          const std::function<bool(QString *)> &condicao)
{
    const auto aplicar = [&](QString *e) {
        if (condicao && !condicao(e))
            return false;
        // A pulled series revision below the till's own would reopen a series the till
        // has left: the reply is refused whole, before anything of it is written.
        if (dados.contains(QStringLiteral("config")) && revisaoRecuada(dados.value(QStringLiteral("config")), e))
            return false;
        Aplicacao aplicacao(this, bd);
        for (const RegraTabela &regra : REGRAS) {
            const QString membro = QLatin1String(regra.tabela);
            if (dados.contains(membro) && !aplicacao.tabela(regra, dados.value(membro), e))
                return false;
        }
        if (dados.contains(QStringLiteral("papel_permissoes"))
            && !aplicacao.permissoes(dados.value(QStringLiteral("papel_permissoes")), e))
            return false;
        if (dados.contains(QStringLiteral("config")))
            aplicacao.configuracao(dados.value(QStringLiteral("config")));
        return true;
    };
    if (!emTransacao(aplicar, erro))
        return false;
    AppFiscal::carregar(this);
    emit catalogoAlterado();
    return true;
}
