// Picture names of the catalogue as the image synchronisation reads and writes them.

#include "app/databasemanager.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The statement must select the id first and the picture name second, since both are read by
// position. A statement that fails gives an empty list, the same as when no row matches.
QList<ItemSimples> comImagemLocal(DatabaseManager *db, const QString &sql)
{
    QList<ItemSimples> lista;
    QSqlQuery q(db->baseDados());
    q.setForwardOnly(true);
    if (!db->executar(q, sql))
        return lista;
    while (q.next()) {
        ItemSimples item;
        item.id = q.value(0).toInt();
        item.texto = q.value(1).toString();
        lista.append(item);
    }
    return lista;
}

// The name is bound before the id, so the statement must place its markers in that order. True
// means that the statement ran, even when no row has that id.
bool atualizarImagem(QSqlDatabase &bd, const QString &sql, int id, const QString &img)
{
    QSqlQuery q(bd);
    if (!q.prepare(sql))
        return false;
    q.addBindValue(img);
    q.addBindValue(id);
    return q.exec();
}

} // namespace

QStringList DatabaseManager::imagensEmUso()
{
    QStringList nomes;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    // UNION removes names that are identical across the two tables; the check in the loop catches
    // those that become equal only once trimmed.
    if (!executar(q, QStringLiteral("SELECT img FROM artigos  WHERE img IS NOT NULL AND img <> '' "
                                    "UNION SELECT img FROM familias WHERE img IS NOT NULL AND img <> ''")))
        return nomes;
    while (q.next()) {
        const QString nome = q.value(0).toString().trimmed();
        // Two stored spellings that differ only in blanks are one picture.
        if (!nome.isEmpty() && !nomes.contains(nome))
            nomes.append(nome);
    }
    return nomes;
}

QList<ItemSimples> DatabaseManager::artigosComImagemLocal()
{
    // In LIKE a bare underscore matches any character, so it is escaped: "local_7.png" is found
    // and "localx7.png" is not.
    return comImagemLocal(this, QStringLiteral("SELECT id, img FROM artigos WHERE img LIKE 'local\\_%' ESCAPE '\\'"));
}

QList<ItemSimples> DatabaseManager::familiasComImagemLocal()
{
    return comImagemLocal(this, QStringLiteral("SELECT id, img FROM familias WHERE img LIKE 'local\\_%' ESCAPE '\\'"));
}

// The statement leaves sync_pendente as it is, unlike substituirImagemLocal, which sets it to 1 so
// that the row goes out in a push.
bool DatabaseManager::atualizarImagemArtigo(int id, const QString &img)
{
    if (!atualizarImagem(bd, QStringLiteral("UPDATE artigos SET img = ? WHERE id = ?"), id, img))
        return false;
    emit catalogoAlterado();
    return true;
}

bool DatabaseManager::atualizarImagemFamilia(int id, const QString &img)
{
    if (!atualizarImagem(bd, QStringLiteral("UPDATE familias SET img = ? WHERE id = ?"), id, img))
        return false;
    emit catalogoAlterado();
    return true;
}

bool DatabaseManager::substituirImagemLocal(const QString &tabela, int id, const QString &nomeLocal,
                                            const QString &nomeServidor)
{
    QString sql;
    if (tabela == QLatin1String("artigos"))
        sql = QStringLiteral("UPDATE artigos SET img = ?, sync_pendente = 1 WHERE id = ? AND img = ?");
    else if (tabela == QLatin1String("familias"))
        sql = QStringLiteral("UPDATE familias SET img = ?, sync_pendente = 1 WHERE id = ? AND img = ?");
    else
        return false;
    QSqlQuery q(bd);
    if (!q.prepare(sql))
        return false;
    q.addBindValue(nomeServidor);
    q.addBindValue(id);
    q.addBindValue(nomeLocal);
    // The statement also requires the old name, so a row whose picture was changed in the meantime
    // keeps its new one. No row is then affected, and the result is false with no signal.
    if (!q.exec() || q.numRowsAffected() < 1)
        return false;
    emit catalogoAlterado();
    return true;
}
