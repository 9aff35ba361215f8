#pragma once

#include <QHash>
#include <QString>

#include <cstddef>

// One entry of a dictionary's table: translation key and screen text.
struct EntradaDicionario {
    const char16_t *chave;
    const char16_t *texto;
};

// The dictionary of a language, built from its table on first use.
template <std::size_t N>
QHash<QString, QString> dicionarioDeTabela(const EntradaDicionario (&tabela)[N])
{
    QHash<QString, QString> dicionario;
    dicionario.reserve(int(N));
    for (const EntradaDicionario &e : tabela)
        dicionario.insert(QString::fromUtf16(e.chave), QString::fromUtf16(e.texto));
    return dicionario;
}
