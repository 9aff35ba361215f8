// Kitchen comments: the short catalogue of texts a waiter ticks on an order line. The
// order screen reads the list; the catalogue screen maintains it.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/textovalido.h"

#include <QSqlQuery>
#include <QVariant>

// Sorted by text, since that is how the list is read. A failed query gives an empty list, the same
// as having no comments.
QList<Comentario> DatabaseManager::gestaoComentarios()
{
    QList<Comentario> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT id, descricao FROM comentarios ORDER BY descricao")))
        return lista;
    while (q.next()) {
        Comentario c;
        c.id = q.value(0).toInt();
        c.descricao = q.value(1).toString();
        lista.append(c);
    }
    return lista;
}

// An id above 0 updates that row; 0 or a negative id inserts a new one. The uid is given only on
// insertion, so an edit keeps it, while both paths set sync_pendente to 1.
bool DatabaseManager::gestaoSalvarComentario(int id, const QString &descricao, QString &erro)
{
    // Trimming serves only this test: a text of spaces is refused, but " sem sal " is stored with
    // its spaces.
    if (descricao.trimmed().isEmpty()) {
        erro = I18n::t(QStringLiteral("erro.designacao_obrigatoria"));
        return false;
    }
    QSqlQuery q(bd);
    // The values are bound by position and must follow the order of the question marks.
    return id > 0 ? executarComValores(q, QStringLiteral("UPDATE comentarios SET descricao=?, sync_pendente=1 WHERE id=?"),
                                       {descricao, id}, &erro)
                  : executarComValores(q, QStringLiteral("INSERT INTO comentarios (descricao, uid, sync_pendente) VALUES (?, ?, 1)"),
                                       {descricao, db_novoUid()}, &erro);
}

bool DatabaseManager::gestaoEliminarComentario(int id)
{
    // Open bills keep comment texts, not ids: they are not touched.
    QSqlQuery q(bd);
    return executarComValores(q, QStringLiteral("DELETE FROM comentarios WHERE id = ?"), {id});
}

// ---- Invokable twins ------------------------------------------------------------

QVariantList DatabaseManager::gestaoComentariosQml()
{
    QVariantList lista;
    for (const Comentario &c : gestaoComentarios())
        lista.append(QVariantMap{{QStringLiteral("id"), c.id}, {QStringLiteral("descricao"), c.descricao}});
    return lista;
}

// The text is mended before the typed method tests it, so the emptiness check sees the text that
// would be stored.
QVariantMap DatabaseManager::gestaoSalvarComentarioQml(int id, const QString &descricao)
{
    QString erro;
    const bool ok = gestaoSalvarComentario(id, textoValido(descricao), erro);
    return db_resultado(ok, erro);
}

bool DatabaseManager::gestaoEliminarComentarioQml(int id)
{
    return gestaoEliminarComentario(id);
}
