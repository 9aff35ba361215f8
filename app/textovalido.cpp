/*
 * Replaces broken UTF-16 in texts and writes invisible characters as escapes for display.
 * textoValido does the basic repair; the variant functions call one another to carry it through
 * nested maps and lists, and the JSON functions do the same for objects and arrays. lerJsonValido
 * parses first and takes that walk only when a scan of the raw bytes finds a surrogate escape.
 * textoVisivel works apart from the repair, and jsonVisivel passes it a value's JSON text. No
 * state is kept between calls.
 */
#include "app/textovalido.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

namespace {

const QChar SUBSTITUTO(0xFFFD);

// Complete pairs count as well, so a text with an emoji goes through the full loop of textoValido
// and comes out unchanged.
bool temSurrogate(const QString &texto)
{
    for (const QChar c : texto) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

// Declared ahead because arrays and values call each other.
QJsonValue jsonValorValido(const QJsonValue &v);

QJsonArray jsonListaValida(const QJsonArray &lista)
{
    QJsonArray r;
    for (const QJsonValue &v : lista)
        r.append(jsonValorValido(v));
    return r;
}

QJsonValue jsonValorValido(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return textoValido(v.toString());
    case QJsonValue::Array:
        return jsonListaValida(v.toArray());
    case QJsonValue::Object:
        return jsonValido(v.toObject());
    default:
        return v;
    }
}

// Whether the JSON text escapes a surrogate ("\uD800" to "\uDFFF", any letter case).
bool escapaSurrogate(const QByteArray &json)
{
    // The bound guarantees that both hex digits read below exist. A match may also be a whole pair
    // or an escaped backslash followed by "u"; that costs only an unneeded walk.
    for (qsizetype i = json.indexOf("\\u"); i >= 0 && i + 3 < json.size(); i = json.indexOf("\\u", i + 2)) {
        const char d = json.at(i + 2);
        const char segundo = json.at(i + 3);
        if ((d == 'd' || d == 'D') && QByteArrayLiteral("89abcdefABCDEF").contains(segundo))
            return true;
    }
    return false;
}

} // namespace

QString textoValido(const QString &texto)
{
    if (!temSurrogate(texto))
        return texto;
    QString r = texto;
    const qsizetype n = r.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = r.at(i);
        // One unit replaces one unit, so `n` stays right and the look-ahead still reads original
        // text. For D83D DE00 D83D, the first two are skipped as a pair and the third becomes
        // FFFD.
        if (c.isHighSurrogate() && i + 1 < n && r.at(i + 1).isLowSurrogate())
            ++i; // a whole pair
        else if (c.isSurrogate())
            r[i] = SUBSTITUTO;
    }
    return r;
}

QVariant valorValido(const QVariant &valor)
{
    // The stored type decides, not what the value could convert to, so a number stays a number.
    switch (valor.typeId()) {
    case QMetaType::QString:
        return textoValido(valor.toString());
    case QMetaType::QStringList: {
        QStringList r = valor.toStringList();
        for (QString &s : r)
            s = textoValido(s);
        return r;
    }
    case QMetaType::QVariantMap:
        return mapaValido(valor.toMap());
    case QMetaType::QVariantList:
        return listaValida(valor.toList());
    default:
        return valor;
    }
}

QVariantMap mapaValido(const QVariantMap &mapa)
{
    QVariantMap r;
    // Keys that become equal once mended share one entry, and the one inserted last stays.
    for (auto it = mapa.cbegin(); it != mapa.cend(); ++it)
        r.insert(textoValido(it.key()), valorValido(it.value()));
    return r;
}

QVariantList listaValida(const QVariantList &lista)
{
    QVariantList r;
    r.reserve(lista.size());
    for (const QVariant &v : lista)
        r.append(valorValido(v));
    return r;
}

QJsonObject jsonValido(const QJsonObject &objeto)
{
    QJsonObject r;
    for (auto it = objeto.constBegin(); it != objeto.constEnd(); ++it)
        r.insert(textoValido(it.key()), jsonValorValido(it.value()));
    return r;
}

QJsonDocument lerJsonValido(const QByteArray &json, QJsonParseError *erro)
{
    const QJsonDocument documento = QJsonDocument::fromJson(json, erro);
    if (!escapaSurrogate(json))
        return documento;
    if (documento.isObject())
        return QJsonDocument(jsonValido(documento.object()));
    if (documento.isArray())
        return QJsonDocument(jsonListaValida(documento.array()));
    // A failed parse gives a null document, neither object nor array, which is returned as it is.
    return documento;
}

namespace {

bool invisivel(const QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString textoVisivel(const QString &texto)
{
    if (std::none_of(texto.cbegin(), texto.cend(), invisivel))
        return texto;
    QString visivel;
    visivel.reserve(texto.size() + 12);
    for (const QChar c : texto) {
        if (invisivel(c))
            visivel += QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')).toUpper();
        else
            visivel += c;
    }
    return visivel;
}

QString textoVisivel(const QString &texto, int limite)
{
    // The limit counts characters after escaping, so one line feed uses six of them.
    QString visivel = textoVisivel(texto);
    if (visivel.size() <= limite)
        return visivel;
    // Leaves one place for the ellipsis: "abcdefg" with a limit of 5 becomes "abcd…". With a limit
    // of 0 or less, a text that is not empty still gives "…".
    visivel.truncate(qMax(0, limite - 1));
    // Never half of a surrogate pair.
    if (!visivel.isEmpty() && visivel.back().isHighSurrogate())
        visivel.chop(1);
    return visivel + QChar(0x2026);
}

QString jsonVisivel(const QJsonValue &valor, int limite)
{
    // An array of one element is the one way QJsonDocument writes a lone value.
    const QString texto = QString::fromUtf8(QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact));
    // Drops the array's brackets: ["abc"] has 7 characters, and the 5 from position 1 are "abc"
    // with its quotes.
    return textoVisivel(texto.mid(1, texto.size() - 2), limite);
}
