// Production sections and their printers: the lists that the article editor and the
// sections and printers tabs show, their saves and deletes, the ids of new rows, and the
// invokable test page. Saves mark the row for the next push; deletes stay at this till.
// Every save and delete that went through announces the change, so the order screen
// reads its production routes again.
#include "db/db_seccoes.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/impressaoraw.h"
#include "app/textovalido.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace {

// A table whose new rows take an id above every id it ever held and every id that the
// rows of another table still point to. Names join statements only from this list.
struct IdsDeTabela {
    const char *tabela;
    const char *referidaEm;
    const char *coluna;
};

const IdsDeTabela SECCOES{"seccoes", "artigos", "seccao_id"};
const IdsDeTabela IMPRESSORAS{"impressoras", "seccoes", "impressora_id"};
const IdsDeTabela TABELAS_COM_MARCA[] = {SECCOES, IMPRESSORAS};

const char SQL_TABELA_MARCAS[] =
    "CREATE TABLE IF NOT EXISTS ids_usados (tabela VARCHAR(40) PRIMARY KEY, maior_id INTEGER NOT NULL)";

// Raises a table's mark to the id that `origem` gives (a VALUES or a SELECT of the
// table's name and an id); a mark that is missing is made. The mark never goes down.
QString sqlSubirMarca(const QString &origem)
{
    return QStringLiteral("INSERT INTO ids_usados (tabela, maior_id) %1 "
                          "ON CONFLICT(tabela) DO UPDATE SET maior_id = MAX(maior_id, excluded.maior_id)")
        .arg(origem);
}

QStringList gatilhosDaMarca(const IdsDeTabela &t)
{
    const QString tabela = QLatin1String(t.tabela);
    const QString subir = sqlSubirMarca(QStringLiteral("VALUES ('%1', NEW.id)").arg(tabela));
    return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS id_usado_%1_inserir AFTER INSERT ON %1 BEGIN %2; END")
                .arg(tabela, subir),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS id_usado_%1_mudar AFTER UPDATE OF id ON %1 BEGIN %2; END")
                .arg(tabela, subir)};
}

// The id of the table's next row made here: one above its mark, its highest id and the
// highest id the other table points to. Read inside the insert itself, so nothing can
// take that id between the reading and the writing.
QString sqlProximoId(const IdsDeTabela &t)
{
    return QStringLiteral("1 + MAX((SELECT COALESCE(MAX(maior_id), 0) FROM ids_usados WHERE tabela = '%1'), "
                          "(SELECT COALESCE(MAX(id), 0) FROM %1), (SELECT COALESCE(MAX(%3), 0) FROM %2))")
        .arg(QLatin1String(t.tabela), QLatin1String(t.referidaEm), QLatin1String(t.coluna));
}

} // namespace

bool db_prepararIdsUsados(DatabaseManager *db, QString *erro)
{
    QStringList estruturas{QLatin1String(SQL_TABELA_MARCAS)};
    QStringList primeirasMarcas;
    for (const IdsDeTabela &t : TABELAS_COM_MARCA) {
        estruturas << gatilhosDaMarca(t);
        // Ids that the table held while a trigger was missing and that are gone since are
        // not known: the mark starts from what the table holds now.
        // (WHERE true: an upsert's SELECT must not end at its FROM.)
        primeirasMarcas << sqlSubirMarca(
            QStringLiteral("SELECT '%1', COALESCE(MAX(id), 0) FROM %1 WHERE true").arg(QLatin1String(t.tabela)));
    }
    // Nothing is emptied: the marks are what the file itself cannot tell again.
    return db_prepararDerivados(db, estruturas, {}, erro, {}, primeirasMarcas);
}

bool db_lerMarcasIdsUsados(DatabaseManager *db, QList<QPair<QString, qint64>> *marcas, QString *erro)
{
    marcas->clear();
    for (const IdsDeTabela &t : TABELAS_COM_MARCA) {
        QSqlQuery q(db->baseDados());
        if (!db_executarComValores(q, QStringLiteral("SELECT %1 - 1").arg(sqlProximoId(t)), {}, erro) || !q.next())
            return false;
        marcas->append({QLatin1String(t.tabela), q.value(0).toLongLong()});
    }
    return true;
}

bool db_subirMarcasIdsUsados(QSqlDatabase &copia, const QList<QPair<QString, qint64>> &marcas, QString *erro)
{
    // An older backup may predate the marks: its table is made here, its triggers at the
    // next open.
    QSqlQuery q(copia);
    if (!db_executarComValores(q, QLatin1String(SQL_TABELA_MARCAS), {}, erro))
        return false;
    for (const auto &marca : marcas) {
        bool conhecida = false;
        for (const IdsDeTabela &t : TABELAS_COM_MARCA)
            conhecida = conhecida || marca.first == QLatin1String(t.tabela);
        if (!conhecida)
            continue;
        if (!db_executarComValores(q, sqlSubirMarca(QStringLiteral("VALUES (?, ?)")), {marca.first, marca.second}, erro))
            return false;
    }
    return true;
}

QList<Seccao> DatabaseManager::listarSeccoesInfo()
{
    QList<Seccao> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT s.id, s.nome, s.impressora_id, s.ordem, s.ativo, i.nome AS imp FROM seccoes s "
                                    "LEFT JOIN impressoras i ON i.id = s.impressora_id ORDER BY s.ordem, s.nome")))
        return lista;
    while (q.next()) {
        Seccao s;
        s.id = q.value(0).toInt();
        s.nome = q.value(1).toString();
        s.impressora_id = q.value(2).isNull() ? 0 : q.value(2).toInt();
        s.ordem = q.value(3).toInt();
        s.ativo = q.value(4).toBool();
        s.impressora = q.value(5).isNull() ? QStringLiteral("—") : q.value(5).toString();
        lista.append(s);
    }
    return lista;
}

bool DatabaseManager::gestaoSalvarSeccao(int id, const QString &nome, int impressora_id, int ordem, bool ativo,
                                         QString &erro, bool *existe)
{
    if (existe)
        *existe = true;
    if (nome.trimmed().isEmpty()) {
        erro = I18n::t(QStringLiteral("erro.nome_obrigatorio"));
        return false;
    }
    // The printer is looked up in the write's own transaction: one that another program
    // deleted since the editor listed it is refused, never stored as a dangling id that
    // would send the section's tickets nowhere.
    bool semRegisto = false;
    bool semImpressora = false;
    const auto gravar = [&](QString *e) {
        QSqlQuery q(bd);
        if (impressora_id >= 1) {
            if (!db_executarComValores(q, QStringLiteral("SELECT 1 FROM impressoras WHERE id = ?"), {impressora_id}, e))
                return false;
            if (!q.next()) {
                semImpressora = true;
                *e = I18n::t(QStringLiteral("erro.impressora_ja_nao_existe"));
                return false;
            }
        }
        if (id < 1)
            return db_executarComValores(q,
                                         QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ordem, ativo, uid, "
                                                        "sync_pendente) SELECT %1, ?, ?, ?, ?, ?, 1")
                                             .arg(sqlProximoId(SECCOES)),
                                         {nome, db_idOuNulo(impressora_id), ordem, ativo ? 1 : 0, db_novoUid()}, e);
        if (!db_executarComValores(q,
                                   QStringLiteral("UPDATE seccoes SET nome=?, impressora_id=?, ordem=?, ativo=?, "
                                                  "sync_pendente=1 WHERE id=?"),
                                   {nome, db_idOuNulo(impressora_id), ordem, ativo ? 1 : 0, id}, e))
            return false;
        // Deleted meanwhile (by another program, or by a pull): nothing was written.
        semRegisto = q.numRowsAffected() < 1;
        return !semRegisto;
    };
    if (!emTransacao(gravar, &erro)) {
        if (semRegisto) {
            if (existe)
                *existe = false;
            return true;
        }
        // A refusal of the till's own is no database error.
        if (!semImpressora)
            erroTexto = erro;
        return false;
    }
    emit catalogoAlterado();
    return true;
}

bool DatabaseManager::gestaoEliminarSeccao(int id)
{
    return alterarCatalogo(QStringLiteral("DELETE FROM seccoes WHERE id = ?"), {id});
}

QList<Impressora> DatabaseManager::listarImpressorasInfo()
{
    QList<Impressora> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT id, nome, tipo, destino, ordem, ativo, por_defeito FROM impressoras "
                                    "ORDER BY ordem, nome")))
        return lista;
    while (q.next()) {
        Impressora i;
        i.id = q.value(0).toInt();
        i.nome = q.value(1).toString();
        i.tipo = q.value(2).toString();
        i.destino = q.value(3).toString();
        i.ordem = q.value(4).toInt();
        i.ativo = q.value(5).toBool();
        i.por_defeito = q.value(6).toBool();
        lista.append(i);
    }
    return lista;
}

bool DatabaseManager::gestaoSalvarImpressora(int id, const QString &nome, const QString &tipo, const QString &destino,
                                             int ordem, bool ativo, bool por_defeito, QString &erro, bool *existe)
{
    if (existe)
        *existe = true;
    if (nome.trimmed().isEmpty()) {
        erro = I18n::t(QStringLiteral("erro.nome_obrigatorio"));
        return false;
    }
    const QString tipoGuardado = tipo == QLatin1String("fisica") ? QStringLiteral("fisica") : QStringLiteral("ecra");

    // The default mark moves in the same transaction as the write: a write that fails, or
    // finds its printer deleted meanwhile, leaves the earlier default printer marked.
    bool semRegisto = false;
    const auto gravar = [&](QString *e) {
        QSqlQuery q(bd);
        if (por_defeito) {
            // Only this till's choice: the rows that lose the mark are not sent again for it.
            QString ignorado;
            db_executarComValores(q, QStringLiteral("UPDATE impressoras SET por_defeito=0 WHERE por_defeito=1"), {},
                                  &ignorado);
        }
        const QVariantList valores{nome, tipoGuardado, destino, ordem, ativo ? 1 : 0, por_defeito ? 1 : 0};
        if (id < 1)
            return db_executarComValores(q,
                                         QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino, ordem, ativo, "
                                                        "por_defeito, uid, sync_pendente) SELECT %1, ?, ?, ?, ?, ?, ?, ?, 1")
                                             .arg(sqlProximoId(IMPRESSORAS)),
                                         valores + QVariantList{db_novoUid()}, e);
        if (!db_executarComValores(q,
                                   QStringLiteral("UPDATE impressoras SET nome=?, tipo=?, destino=?, ordem=?, "
                                                  "ativo=?, por_defeito=?, sync_pendente=1 WHERE id=?"),
                                   valores + QVariantList{id}, e))
            return false;
        semRegisto = q.numRowsAffected() < 1;
        return !semRegisto;
    };
    if (!emTransacao(gravar, &erro)) {
        if (semRegisto) {
            if (existe)
                *existe = false;
            return true;
        }
        erroTexto = erro;
        return false;
    }
    emit catalogoAlterado();
    return true;
}

bool DatabaseManager::gestaoEliminarImpressora(int id)
{
    return alterarCatalogo(QStringLiteral("DELETE FROM impressoras WHERE id = ?"), {id});
}

// ---- Invokable twins ------------------------------------------------------------

QVariantList DatabaseManager::listarSeccoesInfoQml()
{
    QVariantList lista;
    for (const Seccao &s : listarSeccoesInfo())
        lista.append(QVariantMap{{QStringLiteral("id"), s.id},
                                 {QStringLiteral("nome"), s.nome},
                                 {QStringLiteral("impressora"), s.impressora},
                                 {QStringLiteral("impressora_id"), s.impressora_id},
                                 {QStringLiteral("ordem"), s.ordem},
                                 {QStringLiteral("ativo"), s.ativo}});
    return lista;
}

QVariantList DatabaseManager::listarImpressorasInfoQml()
{
    QVariantList lista;
    for (const Impressora &i : listarImpressorasInfo())
        lista.append(QVariantMap{{QStringLiteral("id"), i.id},
                                 {QStringLiteral("nome"), i.nome},
                                 {QStringLiteral("tipo"), i.tipo},
                                 {QStringLiteral("destino"), i.destino},
                                 {QStringLiteral("ordem"), i.ordem},
                                 {QStringLiteral("ativo"), i.ativo},
                                 {QStringLiteral("por_defeito"), i.por_defeito}});
    return lista;
}

QVariantMap DatabaseManager::gestaoSalvarSeccaoQml(int id, const QString &nome, int impressora_id, int ordem, bool ativo)
{
    QString erro;
    const bool ok = gestaoSalvarSeccao(id, textoValido(nome), impressora_id, ordem, ativo, erro);
    return db_resultado(ok, erro);
}

bool DatabaseManager::gestaoEliminarSeccaoQml(int id)
{
    return gestaoEliminarSeccao(id);
}

QVariantMap DatabaseManager::gestaoSalvarImpressoraQml(int id, const QString &nome, const QString &tipo,
                                                       const QString &destino, int ordem, bool ativo, bool porDefeito)
{
    QString erro;
    const bool ok = gestaoSalvarImpressora(id, textoValido(nome), tipo, textoValido(destino), ordem, ativo, porDefeito,
                                           erro);
    return db_resultado(ok, erro);
}

bool DatabaseManager::gestaoEliminarImpressoraQml(int id)
{
    return gestaoEliminarImpressora(id);
}

QVariantMap DatabaseManager::testarImpressoraQml(const QString &destino)
{
    const QString texto = QStringLiteral("TESTE DE IMPRESSORA\nCorvalinte POS (Android)\n")
                          + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                          + QStringLiteral("\n");
    QString erro;
    const bool ok = imprimirTexto(destino, texto, &erro);
    return db_resultado(ok, erro);
}
