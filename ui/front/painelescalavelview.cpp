#include "ui/front/painelescalavelview.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QResizeEvent>
#include <QTransform>

#include <algorithm>

PainelEscalavelView::PainelEscalavelView(QGraphicsScene *cena, QWidget *parent, int manterProporcao)
    : QGraphicsView(cena, parent)
    , manterProporcao(manterProporcao)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing, true);
    setRenderHint(QPainter::SmoothPixmapTransform, true);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

PainelEscalavelView::~PainelEscalavelView() = default;

void PainelEscalavelView::resizeEvent(QResizeEvent *evento)
{
    QGraphicsView::resizeEvent(evento);
    ajustarEscala();
}

void PainelEscalavelView::ajustarEscala()
{
    if (!scene())
        return;
    const QRectF r = scene()->sceneRect();
    if (!(r.width() > 0) || !(r.height() > 0))
        return;

    if (manterProporcao == 0) {
        fitInView(r, Qt::IgnoreAspectRatio);
        return;
    }

    // A view not laid out yet has no room to fit into; its first resize fits it.
    const QSize vp = viewport()->size();
    if (vp.width() <= 0 || vp.height() <= 0)
        return;
    double s = std::min(vp.width() / r.width(), vp.height() / r.height());
    s = std::min(s, 1.0);

    // Replace the transform rather than combining it, so growing back after a shrink
    // returns to scale 1.
    setTransform(QTransform::fromScale(s, s));
    centerOn(r.x() + 0.5 * r.width(), r.y() + 0.5 * r.height());
}
