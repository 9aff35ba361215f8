#pragma once

#include <QGraphicsView>

class QGraphicsScene;
class QResizeEvent;

// Shows one panel, laid out at fixed pixel sizes and placed in a graphics scene, at its
// natural size when there is room and otherwise shrunk uniformly until it fits, always
// centred. Never enlarges. The scene belongs to the caller.
class PainelEscalavelView : public QGraphicsView
{
public:
    // manterProporcao: non-zero keeps the panel's proportions (every screen uses 1);
    // zero stretches the scene rectangle over the whole view.
    PainelEscalavelView(QGraphicsScene *cena, QWidget *parent, int manterProporcao);
    ~PainelEscalavelView() override;

    // Fits the scene rectangle again (after the panel changed size); a resize does the same.
    void ajustarEscala();

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    int manterProporcao;
};
