#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QJsonParseError;

// Texts that enter from outside (a script's arguments, a server's JSON) may hold a UTF-16
// surrogate without its partner. The database stores UTF-8, and such a text would be
// stored altered (the lone half swallows the character after it) or as bytes that are not
// UTF-8 at all. These helpers put U+FFFD (the replacement character) in place of every
// lone surrogate at the entry, so every stored text is valid; a whole pair stays as it is.
//
//   const QString nome = textoValido(nomeRecebido);
//   const QJsonDocument d = lerJsonValido(corpo);

// The text with each unpaired surrogate replaced by U+FFFD; the same text (no copy) when
// it holds none.
QString textoValido(const QString &texto);

// The same through a value: a text, a list of texts, and the keys and values of maps and
// lists at any depth; any other value unchanged.
QVariant valorValido(const QVariant &valor);
QVariantMap mapaValido(const QVariantMap &mapa);
QVariantList listaValida(const QVariantList &lista);

// The same through a JSON object's keys and values, at any depth.
QJsonObject jsonValido(const QJsonObject &objeto);

// Parses JSON (as QJsonDocument::fromJson) and mends its texts. Bytes that are not UTF-8
// are refused by the parser, so only a "\u" escape of a surrogate can bring a lone one:
// a body without one is returned as parsed, without a walk through it.
QJsonDocument lerJsonValido(const QByteArray &json, QJsonParseError *erro = nullptr);

// A text from outside (a server's message, a name it sent) as a message box shows it:
// every control, format or separator character (Unicode categories Cc, Cf, Zl and Zp: a
// line feed, an escape, a right-to-left override) written as the visible escape "\u202E",
// so that none can reorder, hide or split what the box says. The same text (no copy)
// when it holds none.
QString textoVisivel(const QString &texto);
// The same, cut to `limite` characters with "…" (never half of a surrogate pair).
QString textoVisivel(const QString &texto, int limite);

// A JSON value as it was sent (a text between double quotes, a number as a number), made
// visible as textoVisivel does and cut to `limite` characters with "…".
QString jsonVisivel(const QJsonValue &valor, int limite = 60);
