#include "ui/front/rolagemvertical.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QStyle>
#include <QTextEdit>

namespace {

// Room left on the screen for the window system's frame around a dialog.
constexpr int MARGEM_MOLDURA_LARGURA = 16;
constexpr int MARGEM_MOLDURA_ALTURA = 48;

// QLineEdit sizes itself for 17 "x"; the rest of its size hint is frame, padding and margins.
constexpr int LETRAS_LINHA = 17;

void alargarParaMarcador(QLineEdit *campo)
{
    if (campo->placeholderText().isEmpty())
        return;
    campo->ensurePolished();
    const QFontMetrics fm(campo->font());
    const int moldura = campo->sizeHint().width() - LETRAS_LINHA * fm.horizontalAdvance(QLatin1Char('x'));
    // One pixel more for the cursor drawn before the placeholder.
    const int precisa = moldura + fm.horizontalAdvance(campo->placeholderText()) + 1;
    if (campo->minimumWidth() < precisa)
        campo->setMinimumWidth(precisa);
}

class TamanhoDoConteudo : public QObject
{
public:
    explicit TamanhoDoConteudo(QDialog *dialogo)
        : QObject(dialogo)
        , dialogo(dialogo)
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // The show event reaches the filter before the dialog centres itself on its
        // parent, so it centres at its new size.
        if (objeto == dialogo && evento->type() == QEvent::Show && !evento->spontaneous())
            ajustar();
        return QObject::eventFilter(objeto, evento);
    }

private:
    void ajustar()
    {
        const auto campos = dialogo->findChildren<QLineEdit *>();
        for (QLineEdit *campo : campos)
            alargarParaMarcador(campo);
        // The rows were added after the dialog's layout last looked at its scroll area,
        // and no event has been delivered since: ask again now.
        const auto rolagens = dialogo->findChildren<RolagemVertical *>();
        for (RolagemVertical *rolagem : rolagens) {
            if (rolagem->widget() && rolagem->widget()->layout())
                rolagem->widget()->layout()->activate();
            rolagem->updateGeometry();
        }
        if (dialogo->layout())
            dialogo->layout()->activate();
        QSize alvo = dialogo->sizeHint().expandedTo(dialogo->minimumSize());
        QScreen *ecra = dialogo->screen() ? dialogo->screen() : QGuiApplication::primaryScreen();
        if (!ecra)
            return;
        const QRect area = ecra->availableGeometry();
        const QSize maximo(area.width() - MARGEM_MOLDURA_LARGURA, area.height() - MARGEM_MOLDURA_ALTURA);
        dialogo->resize(alvo.boundedTo(maximo));
    }

    QDialog *dialogo;
};

// The widget the finger pressed last: a drag that starts on it lets it go.
QPointer<QWidget> &widgetPremido()
{
    static QPointer<QWidget> premido;
    return premido;
}

// Turns touch scrolling on for each scroll area as it is first polished, and notes the
// widget each press reaches first (before it travels up to the widget that takes it).
class FiltroRolagemToque : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Polish) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(objeto))
                ativarRolagemToque(area);
        } else if (evento->type() == QEvent::MouseButtonPress && objeto->isWidgetType()) {
            // A press that a widget leaves to its parent comes here again for the parent.
            auto *toque = static_cast<QMouseEvent *>(evento);
            auto *widget = static_cast<QWidget *>(objeto);
            QWidget *antes = widgetPremido();
            const bool subiu = antes && evento == ultimoToque && toque->timestamp() == momentoToque
                && widget->isAncestorOf(antes);
            if (!subiu) {
                widgetPremido() = widget;
                ultimoToque = evento;
                momentoToque = toque->timestamp();
            }
        }
        return false;
    }

private:
    const QEvent *ultimoToque = nullptr;
    quint64 momentoToque = 0;
};

// The press reaches what the finger touched at once, so a tap is a tap without delay.
// When the finger then drags and the content follows, the widget it pressed is let go
// away from itself, as when a finger slides off a button: it neither clicks nor stays
// down. The release goes straight to the widget, past the drag that it would end.
void largarAoArrastar(QWidget *viewport, QScroller::State estado)
{
    QWidget *premido = widgetPremido();
    if (estado != QScroller::Dragging || !premido || (premido != viewport && !viewport->isAncestorOf(premido)))
        return;
    widgetPremido() = nullptr;
    const QPointF fora(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
    QMouseEvent largar(QEvent::MouseButtonRelease, fora, fora, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    static_cast<QObject *>(premido)->event(&largar);
}

bool textoEditavel(QAbstractScrollArea *area)
{
    if (auto *texto = qobject_cast<QTextEdit *>(area))
        return !texto->isReadOnly();
    if (auto *texto = qobject_cast<QPlainTextEdit *>(area))
        return !texto->isReadOnly();
    return false;
}

} // namespace

void ativarRolagemToque(QAbstractScrollArea *area)
{
    if (!area || !area->viewport())
        return;
    if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return;
    // A combo box's open list closes on the release that picks an item: it keeps the
    // mouse as it is.
    if (textoEditavel(area) || (area->window() && area->window()->windowType() == Qt::Popup))
        return;
    QWidget *viewport = area->viewport();
    // Asked without making one: a scroller made before its gesture is grabbed never
    // takes the finger.
    if (QScroller::hasScroller(viewport))
        return;
    // The content follows the finger pixel by pixel, not row by row.
    if (auto *vista = qobject_cast<QAbstractItemView *>(area)) {
        vista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        vista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    // The mouse gesture: a touch screen's finger reaches the program as the left button.
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(viewport);
    QScrollerProperties p = scroller->scrollerProperties();
    // The list stops at its ends rather than springing past them.
    p.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                      QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    p.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                      QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    p.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    scroller->setScrollerProperties(p);
    QObject::connect(scroller, &QScroller::stateChanged, viewport,
                     [viewport](QScroller::State estado) { largarAoArrastar(viewport, estado); });
}

void rolagemToqueEmTodas()
{
    static FiltroRolagemToque *filtro = nullptr;
    if (filtro || !QCoreApplication::instance())
        return;
    filtro = new FiltroRolagemToque(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtro);
}

RolagemVertical::RolagemVertical(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int RolagemVertical::larguraBarra() const
{
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return 0;
    return verticalScrollBar()->sizeHint().width();
}

QSize RolagemVertical::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const int moldura = 2 * frameWidth();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(moldura, moldura);
}

QSize RolagemVertical::minimumSizeHint() const
{
    const QSize base = QScrollArea::minimumSizeHint();
    if (!widget())
        return base;
    return QSize(widget()->minimumSizeHint().width() + 2 * frameWidth() + larguraBarra(), base.height());
}

bool RolagemVertical::eventFilter(QObject *objeto, QEvent *evento)
{
    // The content's needs changed (a text, a row): the panel or dialog lays out again.
    if (objeto == widget() && evento->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(objeto, evento);
}

void abrirNoTamanhoDoConteudo(QDialog *dialogo)
{
    if (dialogo)
        dialogo->installEventFilter(new TamanhoDoConteudo(dialogo));
}
