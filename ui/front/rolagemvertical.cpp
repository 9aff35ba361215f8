#include "ui/front/rolagemvertical.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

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

} // namespace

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
