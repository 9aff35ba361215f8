#pragma once

// A sales report (a map, or a list of maps) as plain data to compare with another: its
// amounts as text to six decimals, since sums taken in another order may differ in the
// last bits of a double. Header-only: the benchmarks compare reports with it too.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

inline QVariant semUltimosBits(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 6);
    if (v.typeId() == QMetaType::QVariantMap) {
        QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            *it = semUltimosBits(*it);
        return m;
    }
    if (v.typeId() == QMetaType::QVariantList) {
        QVariantList l = v.toList();
        for (QVariant &x : l)
            x = semUltimosBits(x);
        return l;
    }
    return v;
}
