/*
 * Paints the label's text cut to the width available at each paint, leaving text() whole, and
 * reports a minimum width of one ellipsis plus the margins.
 */
#include "ui/front/textoelidido.h"

#include <QPainter>
#include <QStyle>

QSize TextoElidido::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    s.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right());
    return s;
}

void TextoElidido::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect();
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, r.width()), foregroundRole());
}
