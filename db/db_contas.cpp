// The open bills of the tables: one row of contas_abertas per bill, its lines kept as
// one JSON array in the itens column so an order survives leaving the table, logging
// out and restarting the program.
#include "app/databasemanager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char *const SQL_AGORA = "datetime('now','localtime')";

// One line as stored. QJsonObject keeps its keys sorted, which fixes the member order;
// "comentarios" is written only when the line has comments.
QJsonObject linhaParaJson(const ItemComanda &item)
{
    QJsonObject o;
    o.insert(QStringLiteral("artigo_id"), item.artigo_id);
    o.insert(QStringLiteral("codigo"), item.codigo);
    o.insert(QStringLiteral("designacao"), item.designacao);
    o.insert(QStringLiteral("preco_unit"), item.preco_unit);
    o.insert(QStringLiteral("iva"), item.iva);
    o.insert(QStringLiteral("quantidade"), item.quantidade);
    if (!item.comentarios.isEmpty())
        o.insert(QStringLiteral("comentarios"), QJsonArray::fromStringList(item.comentarios));
    return o;
}

// One stored line back. A member replaces the field's default only when it has the
// right JSON type; a number held as a JSON string is not converted. artigo_id keeps 0
// for a number that is not whole or does not fit in an int.
ItemComanda linhaDeJson(const QJsonObject &o)
{
    ItemComanda item;
    item.artigo_id = o.value(QStringLiteral("artigo_id")).toInt(0);
    item.codigo = o.value(QStringLiteral("codigo")).toString();
    item.designacao = o.value(QStringLiteral("designacao")).toString();
    const QJsonValue preco = o.value(QStringLiteral("preco_unit"));
    if (preco.isDouble())
        item.preco_unit = preco.toDouble();
    const QJsonValue iva = o.value(QStringLiteral("iva"));
    if (iva.isDouble())
        item.iva = iva.toDouble();
    const QJsonValue quantidade = o.value(QStringLiteral("quantidade"));
    if (quantidade.isDouble())
        item.quantidade = quantidade.toDouble();
    const QJsonValue comentarios = o.value(QStringLiteral("comentarios"));
    if (comentarios.isArray()) {
        const QJsonArray lista = comentarios.toArray();
        for (const QJsonValue &c : lista)
            item.comentarios.append(c.toString());
    }
    return item;
}

QList<ItemComanda> linhasDeTexto(const QString &texto)
{
    QList<ItemComanda> linhas;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8());
    if (!doc.isArray())
        return linhas;
    const QJsonArray array = doc.array();
    linhas.reserve(array.size());
    for (const QJsonValue &v : array)
        linhas.append(linhaDeJson(v.toObject()));
    return linhas;
}

QString linhasParaTexto(const QList<ItemComanda> &itens)
{
    QJsonArray array;
    for (const ItemComanda &item : itens)
        array.append(linhaParaJson(item));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

QList<ContaAberta> DatabaseManager::contasDaMesa(int mesa_id, bool *ok)
{
    QList<ContaAberta> resultado;
    if (ok)
        *ok = false;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT id, mesa_id, label, itens, total FROM contas_abertas WHERE mesa_id = :mid ORDER BY id"))) {
        erroTexto = q.lastError().text();
        return resultado;
    }
    q.bindValue(QStringLiteral(":mid"), mesa_id);
    if (!q.exec()) {
        erroTexto = q.lastError().text();
        return resultado;
    }
    while (q.next()) {
        ContaAberta c;
        c.id = q.value(QStringLiteral("id")).toInt();
        c.mesa_id = q.value(QStringLiteral("mesa_id")).toInt();
        c.label = q.value(QStringLiteral("label")).toString();
        c.total = q.value(QStringLiteral("total")).toDouble();
        c.itens = linhasDeTexto(q.value(QStringLiteral("itens")).toString());
        resultado.append(c);
    }
    if (ok)
        *ok = true;
    return resultado;
}

int DatabaseManager::abrirConta(int mesa_id, int operador_id, const QString &label)
{
    QSqlQuery q(bd);
    const QString sql = QStringLiteral(
        "INSERT INTO contas_abertas (mesa_id, label, operador_id, itens, total, atualizado_em) "
        "VALUES (:mid, :lbl, :oid, '[]', 0, %1)").arg(QLatin1String(SQL_AGORA));
    if (!q.prepare(sql)) {
        erroTexto = q.lastError().text();
        return -1;
    }
    q.bindValue(QStringLiteral(":mid"), mesa_id);
    q.bindValue(QStringLiteral(":lbl"), db_textoOuNulo(label));
    q.bindValue(QStringLiteral(":oid"), operador_id);
    if (!q.exec()) {
        erroTexto = q.lastError().text();
        return -1;
    }
    return q.lastInsertId().toInt();
}

bool DatabaseManager::atualizarConta(int conta_id, const QList<ItemComanda> &itens, double total)
{
    QSqlQuery q(bd);
    const QString sql = QStringLiteral(
        "UPDATE contas_abertas SET itens = :itens, total = :total, atualizado_em = %1 WHERE id = :id")
        .arg(QLatin1String(SQL_AGORA));
    if (!q.prepare(sql)) {
        erroTexto = q.lastError().text();
        return false;
    }
    q.bindValue(QStringLiteral(":itens"), linhasParaTexto(itens));
    q.bindValue(QStringLiteral(":total"), total);
    q.bindValue(QStringLiteral(":id"), conta_id);
    if (!q.exec()) {
        erroTexto = q.lastError().text();
        return false;
    }
    // A bill that is gone (paid or removed meanwhile) must not pass for saved: the
    // caller would believe the order is stored.
    if (q.numRowsAffected() < 1) {
        erroTexto = QStringLiteral("Conta aberta %1 inexistente; as linhas não foram guardadas.").arg(conta_id);
        return false;
    }
    return true;
}

QVariantMap DatabaseManager::contaAbrirOuCarregarQml(int mesa_id, int operador_id)
{
    QVariantMap resultado;
    resultado.insert(QStringLiteral("conta_id"), 0);
    resultado.insert(QStringLiteral("itens"), QVariantList());
    if (mesa_id < 1)
        return resultado;

    bool lido = false;
    const QList<ContaAberta> contas = contasDaMesa(mesa_id, &lido);
    if (!lido) {
        // The table may well have a bill that could not be read; opening another one
        // would split its order in two.
        resultado.insert(QStringLiteral("conta_id"), -1);
        return resultado;
    }
    if (contas.isEmpty()) {
        resultado.insert(QStringLiteral("conta_id"), abrirConta(mesa_id, operador_id, QString()));
        return resultado;
    }
    const ContaAberta &conta = contas.first();
    QVariantList itens;
    itens.reserve(conta.itens.size());
    for (const ItemComanda &item : conta.itens)
        itens.append(itemParaMapa(item));
    resultado.insert(QStringLiteral("conta_id"), conta.id);
    resultado.insert(QStringLiteral("itens"), itens);
    return resultado;
}

bool DatabaseManager::atualizarContaQml(int conta_id, const QVariantList &itens, double total)
{
    QList<ItemComanda> linhas;
    linhas.reserve(itens.size());
    for (const QVariant &v : itens)
        linhas.append(itemDeMapa(v.toMap()));
    return atualizarConta(conta_id, linhas, total);
}
