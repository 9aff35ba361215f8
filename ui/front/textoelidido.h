#pragma once

#include <QLabel>

// A one-line label whose text, when longer than its room, ends in "…" rather than
// widening what holds it. It asks for no more width than the ellipsis, so a long text
// (an article's name, a store's name, a server's error) never pushes a row or a window
// past its screen; where the whole text matters, its holder puts it in the tooltip.
class TextoElidido : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;
};
