#pragma once

// The history restore's reply read as a stream: a store's history may be far larger than
// the memory, so it is never parsed into one document. The reply (a JSON object) is read
// once whole to check it and take its envelope ("ok", "erro") and where each of its arrays
// begins; then each array is read again element by element, one element held at a time.

#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>

class QIODevice;

class LeitorHistorico
{
public:
    // Reads the whole of `fonte` (a seekable device, left open) once. A body that is not
    // one JSON object (empty, broken, an array, nested too deep) reads as an empty object.
    explicit LeitorHistorico(QIODevice *fonte);

    // Whether the member "ok" is the JSON true.
    bool ok() const { return aceite; }
    // The member "erro" when it is a string; a null string otherwise.
    QString erro() const { return textoErro; }
    // The number of elements of the array member `membro`; 0 when it is missing or no
    // array.
    int contar(const QString &membro) const;
    // Hands each element of the array member `membro` to `porElemento`, in order, as a
    // JSON object (an element that is no object as an empty one); nothing when the member
    // is missing or no array. Stops at the first element for which `porElemento` returns
    // false, and returns false then (or when the device can no longer be read as it was
    // the first time).
    bool percorrer(const QString &membro, const std::function<bool(const QJsonObject &)> &porElemento) const;

private:
    struct Membro {
        qint64 posicao = -1; // where its value begins: just after the member's name
        int elementos = 0;
    };

    QIODevice *fonte = nullptr;
    bool aceite = false;
    QString textoErro;
    std::map<QString, Membro> arrays;
};
