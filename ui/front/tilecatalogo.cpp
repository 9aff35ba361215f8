/*
 * Paints a catalogue tile by hand, with no child widgets. The factories familia and artigo choose
 * the type, which fixes the height, the object name and the paint routine; the name is kept as the
 * button's own text() and the second text in textoLegenda. Each paint lays down the background and
 * the touch layer first, then the parts particular to the type, so the order of the drawing calls
 * decides what covers what. Sizes are in pixels and are worked out again from the font metrics at
 * every paint.
 */
#include "ui/front/tilecatalogo.h"

#include "ui/tema.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace cor = tema::cor;

namespace {

// Works on a copy, so the widget's own font is untouched. Pixel sizes replace the point size and
// keep the text in proportion to the fixed tile heights.
QFont fonte(const QFont &base, int pixeis, int peso)
{
    QFont f = base;
    f.setPixelSize(pixeis);
    f.setWeight(QFont::Weight(peso));
    return f;
}

const QColor FUNDO_TILE(cor::painel);

} // namespace

// The parameter `cor` hides the namespace alias of the same name in here. The string is kept as
// given for cor(), and its parsed QColor is what gets painted.
TileCatalogo::TileCatalogo(Tipo tipo, int id, const QString &texto, const QString &legenda, const QString &cor,
                           const QPixmap &imagem)
    : tipoTile(tipo)
    , id(id)
    , textoLegenda(legenda)
    , corTexto(cor)
    , corTile(cor)
    , imagem(imagem)
{
    setText(texto);
    setFixedHeight(tipo == Tipo::Familia ? 160 : 130);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // A tap on a tile leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint the tile when the pointer enters or leaves, which the hover look needs
    // because it is read from underMouse() during the paint.
    setAttribute(Qt::WA_Hover);
    setObjectName(tipo == Tipo::Familia ? QStringLiteral("tileFamilia") : QStringLiteral("tileArtigo"));
}

TileCatalogo *TileCatalogo::familia(int id, const QString &nome, const QString &contagem, const QString &cor,
                                    const QPixmap &imagem)
{
    return new TileCatalogo(Tipo::Familia, id, nome, contagem, cor, imagem);
}

TileCatalogo *TileCatalogo::artigo(int id, const QString &designacao, const QString &preco, const QString &cor,
                                   const QPixmap &imagem)
{
    // The picture is scaled once here rather than at each paint. The proportions are kept, so 600
    // x 300 becomes 180 x 90; a smaller picture is enlarged by the same rule.
    const QPixmap reduzida =
        imagem.isNull() ? QPixmap() : imagem.scaled(240, 90, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return new TileCatalogo(Tipo::Artigo, id, designacao, preco, cor, reduzida);
}

QSize TileCatalogo::sizeHint() const
{
    return QSize(120, tipoTile == Tipo::Familia ? 160 : 130);
}

void TileCatalogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (tipoTile == Tipo::Familia)
        pintarFamilia(p);
    else
        pintarArtigo(p);
}

void TileCatalogo::pintarCamadaToque(QPainter &p, qreal raio)
{
    // The inset of 1 px keeps the whole of the 2 px border inside the widget, as a pen is centred
    // on its outline.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool sobre = underMouse();
    if (isDown() || sobre) {
        p.setPen(Qt::NoPen);
        // Pressed wins over hover when both hold.
        p.setBrush(isDown() ? cor::brilhoTilePremido : cor::brilhoTileSobre);
        p.drawRoundedRect(r, raio, raio);
    }
    p.setPen(QPen(sobre ? QColor(cor::textoSobreCor) : corTile, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, raio, raio);
}

void TileCatalogo::pintarFamilia(QPainter &p)
{
    const qreal w = width();
    const qreal h = height();
    p.setPen(Qt::NoPen);
    p.setBrush(FUNDO_TILE);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    pintarCamadaToque(p, 12);

    const QFont fNome = fonte(font(), 13, QFont::Bold);
    const QFont fContagem = fonte(font(), 11, QFont::Normal);
    const QFontMetrics mNome(fNome);
    const QFontMetrics mContagem(fContagem);
    // Top gap, name line, gap, count line, bottom gap. With line heights of 16 and 14 this is 6 +
    // 16 + 2 + 14 + 6 = 44, which leaves 116 of the 160 px for the picture.
    const qreal hLegenda = 6 + mNome.height() + 2 + mContagem.height() + 6;

    // Picture area in the tile colour, its top corners rounded; the picture stretched over it.
    const QRectF area(0, 0, w, qMax<qreal>(0, h - hLegenda));
    // A fully rounded rectangle is joined with a plain one that starts 10 px lower, which squares
    // the bottom corners again. The winding rule keeps their overlap filled; the default odd-even
    // rule would leave a hole there.
    QPainterPath caminho;
    caminho.setFillRule(Qt::WindingFill);
    caminho.addRoundedRect(area, 10, 10);
    caminho.addRect(area.adjusted(0, qMin<qreal>(10, area.height()), 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(corTile);
    p.drawPath(caminho.simplified());
    if (!imagem.isNull()) {
        // The clip follows the rounded corners and is undone before the caption, which lies
        // outside it.
        p.save();
        p.setClipPath(caminho.simplified());
        p.drawPixmap(area, imagem, QRectF(imagem.rect()));
        p.restore();
    }

    // Caption strip.
    const QRectF legenda(0, h - hLegenda, w, hLegenda);
    p.fillRect(legenda, cor::legendaFamilia);
    // The text keeps 10 px free on each side, and is never given a negative width on a very narrow
    // tile.
    const int largura = qMax(0, int(w) - 20);
    p.setFont(fNome);
    p.setPen(QColor(cor::textoSobreCor));
    p.drawText(QRectF(10, legenda.top() + 6, largura, mNome.height()), Qt::AlignLeft | Qt::AlignVCenter,
               mNome.elidedText(text(), Qt::ElideRight, largura));
    p.setFont(fContagem);
    p.setPen(QColor(cor::textoSecundario));
    p.drawText(QRectF(10, legenda.top() + 6 + mNome.height() + 2, largura, mContagem.height()),
               Qt::AlignLeft | Qt::AlignVCenter, mContagem.elidedText(textoLegenda, Qt::ElideRight, largura));
}

void TileCatalogo::pintarArtigo(QPainter &p)
{
    const int w = width();
    const int h = height();
    p.setPen(Qt::NoPen);
    p.setBrush(FUNDO_TILE);
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    pintarCamadaToque(p, 10);

    // Price badge at the top right.
    const QFont fPreco = fonte(font(), 11, QFont::Bold);
    const QFontMetrics mPreco(fPreco);
    // 5 px of padding on each side of the price. In a tile 200 px wide, a 40 px price gives a
    // badge of 50 px that starts at x = 144, 6 px from the right edge.
    const int lBadge = mPreco.horizontalAdvance(textoLegenda) + 10;
    const int hBadge = mPreco.height() + 4;
    const QRectF badge(w - 6 - lBadge, 4, lBadge, hBadge);
    p.setPen(Qt::NoPen);
    p.setBrush(cor::fundoPrecoArtigo);
    p.drawRoundedRect(badge, 4, 4);
    p.setFont(fPreco);
    p.setPen(QColor(cor::destaque));
    p.drawText(badge, Qt::AlignCenter, textoLegenda);

    // Designation strip at the bottom, as tall as its wrapped text.
    const QFont fNome = fonte(font(), 12, QFont::Bold);
    const QFontMetrics mNome(fNome);
    const int largura = qMax(1, w - 16);
    // The height of 10000 leaves the wrapped text room to grow, so the result is its real height.
    // The width of w - 16 has to match the 8 px side margins used when the text is drawn, or the
    // lines would break elsewhere.
    const QRect texto = mNome.boundingRect(QRect(0, 0, largura, 10000), Qt::TextWordWrap | Qt::AlignLeft, text());
    // The 8 px are the 4 px margins above and below the text. A name too long for the tile gets a
    // strip as high as the tile and no higher.
    const qreal hFaixa = qMin<qreal>(h, texto.height() + 8);
    const QRectF faixa(0, h - hFaixa, w, hFaixa);
    QPainterPath caminho;
    caminho.setFillRule(Qt::WindingFill);
    caminho.addRoundedRect(faixa, 8, 8);
    // The plain rectangle stops 8 px short of the bottom, so here the upper corners are squared
    // and the lower ones stay round.
    caminho.addRect(faixa.adjusted(0, 0, 0, -qMin<qreal>(8, hFaixa)));
    p.setPen(Qt::NoPen);
    p.setBrush(cor::faixaNomeArtigo);
    p.drawPath(caminho.simplified());
    p.setFont(fNome);
    p.setPen(QColor(cor::textoSobreCor));
    p.drawText(faixa.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());

    // The picture, centred, above everything else.
    if (!imagem.isNull())
        p.drawPixmap(QPointF((w - imagem.width()) / 2.0, (h - imagem.height()) / 2.0), imagem);
}
