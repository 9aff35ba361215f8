/*
 * Finds text that does not fit where it is drawn, scroll areas with a visible sideways bar, and
 * windows that leave their screen, and returns each finding as a line of text, so an empty list
 * means nothing was found. The text check gathers the widgets under a root and its panels, works
 * out for each kind the box its text is drawn in, and compares that box with the size the font
 * needs. Text that fits its own box is then checked against the parents that may clip it. Nothing
 * is kept between calls, and the measures are those of the widgets as currently laid out, so the
 * window must be shown first.
 */
#include "support/textoscortados.h"

#include "support/paineis.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

namespace {

// Widgets that paint their own text (the tiles) elide or wrap it themselves.
bool pintaOProprioTexto(const QWidget *w)
{
    // Matched by object name, so a tile given another name would be measured like any other
    // widget.
    static const QStringList nomes
        = { QStringLiteral("botaoMesa"), QStringLiteral("tileFamilia"), QStringLiteral("tileArtigo") };
    return nomes.contains(w->objectName());
}

// A framed button's text keeps at least this much room from each side of the button.
constexpr int FOLGA_BOTAO = 4;

// Font metrics do not break lines when measuring an advance, so the text is split first and the
// widest line counts. An empty text gives 0.
int larguraTexto(const QFontMetrics &fm, const QString &texto)
{
    int maior = 0;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (const QString &l : linhas)
        maior = qMax(maior, fm.horizontalAdvance(l));
    return maior;
}

// The font the text is drawn with. The widget's font is that of its normal state; a
// checked button whose own style sheet sets its checked state in bold draws it bold.
QFont fonteDesenhada(const QWidget *w)
{
    QFont fonte = w->font();
    const auto *b = qobject_cast<const QAbstractButton *>(w);
    if (b && b->isChecked()) {
        // `[^}]*` keeps the match inside the checked block, so a bold set in a later block does
        // not count. Weights 600 to 900 match, 500 does not. Only the button's own sheet is read,
        // not one inherited from a parent.
        static const QRegularExpression negritoMarcado(
            QStringLiteral(":checked\\s*\\{[^}]*font-weight:\\s*(bold|[6-9]00)"));
        if (negritoMarcado.match(b->styleSheet()).hasMatch())
            fonte.setBold(true);
    }
    return fonte;
}

// The column headers of a table that are narrower than their title needs (padding and
// the bold of the header's style included), among those the table shows.
QStringList cabecalhosCortados(const QHeaderView *h)
{
    QStringList cortados;
    if (h->orientation() != Qt::Horizontal || !h->model())
        return cortados;
    for (int i = 0; i < h->count(); ++i) {
        // A column starting at or past the viewport's right edge is skipped. One starting at x 190
        // in a viewport 200 wide is still checked, by its full section size and not by the 10 px
        // on show.
        if (h->isSectionHidden(i) || h->sectionViewportPosition(i) >= h->viewport()->width())
            continue;
        const QString texto = h->model()->headerData(i, Qt::Horizontal).toString();
        if (texto.isEmpty())
            continue;
        const int precisa = h->sectionSizeHint(i);
        if (h->sectionSize(i) < precisa)
            cortados << QStringLiteral("QHeaderView %1 column \"%2\" cut: needs %3, has %4")
                            .arg(h->parentWidget() ? h->parentWidget()->objectName() : QString(), texto)
                            .arg(precisa)
                            .arg(h->sectionSize(i));
    }
    return cortados;
}

// Is the part `onde` of `w` hidden by a parent? Inside a page that scrolls up and down,
// what lies above or below the part shown is reached by scrolling: only the sides count.
bool cortadoPorPai(QWidget *w, const QRect &onde)
{
    // The nearest ancestor that can scroll vertically decides alone. Areas with no vertical range
    // are passed over, and without a scrolling one the visible region below decides.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(p);
        // The viewport must contain `w`: headers and scroll bars belong to the area but lie
        // outside its viewport, and mapTo needs an ancestor as its target.
        if (!area || area->verticalScrollBar()->maximum() <= 0 || !area->viewport()->isAncestorOf(w))
            continue;
        const QRect r(w->mapTo(area->viewport(), onde.topLeft()), onde.size());
        // right() is the last column inside the rectangle, so in a viewport 200 wide 199 still
        // fits and 200 is cut.
        return r.left() < 0 || r.right() >= area->viewport()->width();
    }
    return w->visibleRegion().intersected(onde) != QRegion(onde);
}

} // namespace

// The root comes first, then its descendants, then each panel with its own. Hidden widgets may be
// in the list, so callers test visibility themselves. `raiz` must not be null.
QList<QWidget *> widgetsVistos(QWidget *raiz)
{
    QList<QWidget *> todos = raiz->findChildren<QWidget *>();
    todos.prepend(raiz);
    const QList<QWidget *> paineis = paineisDe(raiz, true);
    for (QWidget *painel : paineis) {
        todos << painel;
        todos << painel->findChildren<QWidget *>();
    }
    return todos;
}

QStringList textosCortados(QWidget *raiz)
{
    QStringList cortados;
    const QList<QWidget *> todos = widgetsVistos(raiz);
    for (QWidget *w : todos) {
        if (!w->isVisible() || pintaOProprioTexto(w))
            continue;
        // Applies the style and its sheets now, so the font and boxes read below are the final
        // ones.
        w->ensurePolished();
        QString texto;
        QRect caixa;
        Qt::Alignment alinhamento = Qt::AlignCenter;
        int folga = 0;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            texto = l->text();
            // Wrapped text has no fixed width, and markup would be measured as if its tags were
            // printed, so both are left out.
            if (texto.isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText
                || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto)))
                continue;
            caixa = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            alinhamento = l->alignment();
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            texto = b->text();
            if (texto.isEmpty())
                continue;
            QStyleOptionButton opcao;
            opcao.initFrom(b);
            opcao.text = texto;
            opcao.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
            // The style gives the contents box, which takes its borders and padding into account.
            // It reads them from the option, so that must be filled first.
            caixa = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, b);
            if (!b->isFlat())
                folga = FOLGA_BOTAO;
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            texto = c->text();
            if (texto.isEmpty())
                continue;
            QStyleOptionButton opcao;
            opcao.initFrom(c);
            opcao.text = texto;
            caixa = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opcao, c);
            alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (auto *e = qobject_cast<QLineEdit *>(w); e && qobject_cast<QAbstractSpinBox *>(e->parentWidget())) {
            // The value a spin box or date field shows: nobody scrolls it, so it must show whole
            // inside the area the line edit draws its text in (2 px off each side).
            texto = e->text();
            if (texto.isEmpty())
                continue;
            QStyleOptionFrame opcao;
            opcao.initFrom(e);
            // A frameless edit must pass 0, or the style would take a border off the box that is
            // not drawn.
            opcao.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e) : 0;
            caixa = e->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, e)
                        .marginsRemoved(e->textMargins())
                        .adjusted(2, 0, -2, 0);
            alinhamento = e->alignment();
        } else if (auto *h = qobject_cast<QHeaderView *>(w)) {
            // A header holds many titles, so it is measured by column and skips the single-text
            // check below.
            cortados << cabecalhosCortados(h);
            continue;
        } else {
            continue;
        }
        const QFontMetrics fm(fonteDesenhada(w));
        // Height counts line breaks plus one: two lines at 16 px need 32.
        const QSize precisa(larguraTexto(fm, texto), fm.height() * int(texto.count(QLatin1Char('\n')) + 1));
        // Places the needed size in the box as the text is aligned: 60 px aligned left in a box
        // from x 10 to 109 covers 10 to 69.
        const QRect onde = QStyle::alignedRect(w->layoutDirection(), alinhamento, precisa, caixa);
        QString falta;
        // The first fault found is the one reported. One pixel of height is tolerated: 17 in a box
        // of 16 passes, 18 is cut. For the edges, a framed button with 60 px of text needs a width
        // of 68. The parent check drops the top and bottom pixel rows of the text's rectangle.
        if (precisa.width() > caixa.width() || precisa.height() > caixa.height() + 1)
            falta = QStringLiteral("cut");
        else if (precisa.width() + 2 * folga > w->width())
            falta = QStringLiteral("touches the edges");
        else if (cortadoPorPai(w, onde.adjusted(0, 1, 0, -1)))
            falta = QStringLiteral("cut by a parent");
        if (!falta.isEmpty())
            cortados << QStringLiteral("%1 %2 \"%3\" %4: needs %5x%6, has %7x%8 in %9x%10")
                            .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), texto, falta)
                            .arg(precisa.width())
                            .arg(precisa.height())
                            .arg(caixa.width())
                            .arg(caixa.height())
                            .arg(w->width())
                            .arg(w->height());
    }
    return cortados;
}

// Looks at descendants only: neither `raiz` itself nor the separate panels that widgetsVistos adds
// are included.
QStringList rolagensLaterais(QWidget *raiz)
{
    QStringList lista;
    const auto areas = raiz->findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *a : areas) {
        if (a->isVisible() && a->horizontalScrollBar()->isVisible())
            lista << QStringLiteral("%1 %2 scrolls sideways").arg(QString::fromLatin1(a->metaObject()->className()),
                                                                  a->objectName());
    }
    return lista;
}

QStringList foraDoEcra(QWidget *janela)
{
    QScreen *ecra = janela->screen();
    // The frame counts with its title bar and borders, against the screen less what the desktop
    // reserves. A window without a screen gives an empty list.
    if (!ecra || ecra->availableGeometry().contains(janela->frameGeometry()))
        return {};
    return {QStringLiteral("%1 %2 at (%3,%4) %5x%6 leaves its screen %7x%8")
                .arg(QString::fromLatin1(janela->metaObject()->className()), janela->objectName())
                .arg(janela->frameGeometry().x())
                .arg(janela->frameGeometry().y())
                .arg(janela->frameGeometry().width())
                .arg(janela->frameGeometry().height())
                .arg(ecra->availableGeometry().width())
                .arg(ecra->availableGeometry().height())};
}
