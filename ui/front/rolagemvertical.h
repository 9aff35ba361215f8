#pragma once

// What lets a panel or a dialog take the room its contents need: a scroll area that only
// scrolls up and down, and the first size of an editor dialog; and what lets a finger
// scroll every list, grid and page.

#include <QScrollArea>

class QAbstractScrollArea;
class QDialog;

// A finger dragging the content of `area` scrolls it, as on any touch screen; a tap that
// does not travel reaches what it touched at once, and a drag that starts on a button
// lets it go without a click. Content drawn whole (both scroll bars always off) and
// editable text, where a drag selects, are left alone.
void ativarRolagemToque(QAbstractScrollArea *area);

// From the first call on, for the whole program: every scroll area gets
// ativarRolagemToque when it is first polished, in a page or in a dialog alike.
void rolagemToqueEmTodas();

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
