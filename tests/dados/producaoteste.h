#pragma once

// The production tests share this: a bill line, and a table's sent state as text.

#include "app/registos.h"

#include <QMap>
#include <QStringList>

inline ItemComanda item(int artigo, double qtd, const QString &nome, const QStringList &comentarios = {})
{
    ItemComanda i;
    i.artigo_id = artigo;
    i.designacao = nome;
    i.quantidade = qtd;
    i.comentarios = comentarios;
    return i;
}

// "3=0.3 5=2": article id = quantity sent, by article.
inline QString descrever(const QMap<int, double> &estado)
{
    QStringList partes;
    for (auto it = estado.cbegin(); it != estado.cend(); ++it)
        partes << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return partes.join(QLatin1Char(' '));
}
