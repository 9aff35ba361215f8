#pragma once

// A sales report (a map, or a list of maps) as plain data to compare with another: its
// amounts as text to six decimals, since sums taken in another order may differ in the
// last bits of a double; and the summing a first report leaves for later, run at once.
// Header-only: the benchmarks read reports with it too.

#include <QCoreApplication>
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

// Lets the event loop run what a report left to sum for later, every turn of it (the
// store's wait for it set to 0 beforehand): one turn a month or a month's worth of days,
// each queued by the one before it; far more turns than any range read here has months.
inline void somarOQueFicouPorSomar()
{
    for (int vez = 0; vez < 100; ++vez)
        QCoreApplication::processEvents();
}
