#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QString>

// One touch tile of the order page's catalogue, painted whole by one widget: a family
// (coloured picture area with the name and article count in a dark caption strip) or an
// article (its picture centred, the price badge at the top right and the designation in a
// dark strip at the bottom). A catalogue of hundreds of families opens with every table,
// so a tile is one widget rather than a stack of labels and a button.
class TileCatalogo : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Tipo { Familia, Artigo };

    // A family tile, 160 px high; `contagem` is the caption's second line.
    static TileCatalogo *familia(int id, const QString &nome, const QString &contagem, const QString &cor,
                                 const QPixmap &imagem);
    // An article tile, 130 px high; the picture is drawn within 240 x 90 px.
    static TileCatalogo *artigo(int id, const QString &designacao, const QString &preco, const QString &cor,
                                const QPixmap &imagem);

    Tipo tipo() const { return tipoTile; }
    int idCatalogo() const { return id; }
    // The family's count text or the article's price text.
    QString legenda() const { return textoLegenda; }
    // The tile colour as the catalogue gave it.
    QString cor() const { return corTexto; }
    // Whether a picture was found for the tile.
    bool temImagem() const { return !imagem.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    TileCatalogo(Tipo tipo, int id, const QString &texto, const QString &legenda, const QString &cor,
                 const QPixmap &imagem);
    void pintarFamilia(QPainter &p);
    void pintarArtigo(QPainter &p);
    // The transparent touch layer under the pictures: hover and pressed tints and the
    // 2 px border in the tile colour.
    void pintarCamadaToque(QPainter &p, qreal raio);

    Tipo tipoTile;
    int id = 0;
    QString textoLegenda;
    QString corTexto;
    QColor corTile;
    QPixmap imagem;
};
