#pragma once

// The history restore's reply read as a stream: a store's history may be far larger than
// the memory, so it is never parsed into one document. The reply (a JSON object) is read
// once whole to check it and take its envelope ("ok", "erro") and where each of its arrays
// begins; then each array is read again element by element, one element held at a time.
//
// The first reading also checks every document, consultation, cash session and cash
// movement before anything is written (verificacaohistorico.h), and refuses a reply with a
// text value longer than LIMITE_TEXTO_BYTES without ever holding it.

#include <QByteArrayList>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

class QIODevice;

// What is read of each element of an array: a list of members, each read into a slot of
// its own, and the list of members of each element of its member "linhas" (empty: the
// lines are not read).
struct FormatoElemento {
    QByteArrayList membros;
    QByteArrayList membrosLinha;
};

// One element of an array read straight into the values that its insert binds, a slot per
// member of its format, in the format's order: a string as text, a whole number as a
// 64-bit integer, another number as a double, a boolean as 1 or 0, and null for null, a
// missing member, an object or an array. Its lines likewise. An element that is no object
// reads as one without members.
class ElementoHistorico
{
public:
    const QVariant &valor(int membro) const { return valores[std::size_t(membro)]; }
    void definir(int membro, const QVariant &v) { valores[std::size_t(membro)] = v; }
    int linhas() const { return nLinhas; }
    // The values of line `l`, a slot per member of the format's line list.
    const QVariant *linha(int l) const { return valoresLinhas[std::size_t(l)].data(); }

private:
    friend class LeitorElementos;
    std::vector<QVariant> valores;
    std::vector<std::vector<QVariant>> valoresLinhas;
    int nLinhas = 0;
};

class LeitorHistorico
{
public:
    // A text value (or member name) of the reply longer than this, in bytes as sent,
    // refuses the whole reply.
    static constexpr qint64 LIMITE_TEXTO_BYTES = 1 << 20;

    // Reads the whole of `fonte` (a seekable device, left open) once. A body that is not
    // one JSON object (empty, broken, an array, nested too deep) reads as an empty object.
    // Moments of the history may not be later than `agora` (the till's clock) by more than
    // a few minutes (verificacaohistorico.h).
    LeitorHistorico(QIODevice *fonte, const QDateTime &agora);

    // Whether the member "ok" is the JSON true.
    bool ok() const { return aceite; }
    // The member "erro" when it is a string; a null string otherwise.
    QString erro() const { return textoErro; }
    // Why the reply cannot be restored although it may read as JSON: a text value over the
    // limit, or the first element whose member fails its check (translated); empty when
    // neither. A text over the limit stops the reading, so ok() may then be false too.
    QString recusa() const { return textoRecusa; }
    bool textoExcessivo() const { return excessivo; }
    // The number of elements of the array member `membro`; 0 when it is missing or no
    // array.
    int contar(const QString &membro) const;
    // Hands each element of the array member `membro` to `porElemento`, in order, read as
    // `formato` says; nothing when the member is missing or no array. The element is the
    // same object each time, refilled. Stops at the first element for which `porElemento`
    // returns false, and returns false then (or when the device can no longer be read as
    // it was the first time).
    bool percorrer(const QString &membro, const FormatoElemento &formato,
                   const std::function<bool(ElementoHistorico &)> &porElemento) const;

private:
    struct Membro {
        qint64 posicao = -1; // where its value begins: just after the member's name
        int elementos = 0;
    };

    QIODevice *fonte = nullptr;
    bool aceite = false;
    bool excessivo = false;
    QString textoErro;
    QString textoRecusa;
    std::map<QString, Membro> arrays;
};
