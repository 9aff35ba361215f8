#pragma once

// A sales report (a map, or a list of maps) as plain data to compare with another: its
// amounts as text to six decimals, since sums taken in another order may differ in the
// last bits of a double; and the summing a first report leaves for later, run at once.
// Header-only: the benchmarks read reports with it too.

#include "app/databasemanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

// Lets the event loop run what reports left to sum for later (the store's wait for it set
// to 0 beforehand), a slice a turn, until nothing is left to sum (at most a minute).
inline void somarOQueFicouPorSomar(DatabaseManager *db)
{
    QElapsedTimer tempo;
    tempo.start();
    do
        QCoreApplication::processEvents();
    while (db->resumosPorSomar() && tempo.elapsed() < 60000);
}
