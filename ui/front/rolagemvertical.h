#pragma once

// What lets a panel or a dialog take the room its contents need: a scroll area that only
// scrolls up and down, and the first size of an editor dialog.

#include <QScrollArea>

class QDialog;

// A scroll area that resizes its content and scrolls it only up and down. It is never
// narrower than its content's minimum width (with room for the vertical scroll bar), so
// nothing is cut at the side and no horizontal scroll bar is ever needed; its size hint is
// the content's whole size, so the panel or dialog that holds it asks for all of it.
class RolagemVertical : public QScrollArea
{
public:
    explicit RolagemVertical(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    int larguraBarra() const;
};

// Each time the dialog is shown it first takes the size its contents ask for, within the
// free area of its screen (less room for the window's title bar); what does not fit in
// height scrolls in the dialog's RolagemVertical. Line edits are first widened to show
// their whole placeholder text.
void abrirNoTamanhoDoConteudo(QDialog *dialogo);
