#pragma once

// Can a mark be seen on its background? The contrast ratio of two colours (1 to 21), as
// accessibility guidelines measure it: 3 is the least for large text and controls, 4.5
// for ordinary text.

#include <QColor>

#include <cmath>

inline double luminancia(const QColor &c)
{
    auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

inline double contraste(const QColor &a, const QColor &b)
{
    const double la = luminancia(a);
    const double lb = luminancia(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
