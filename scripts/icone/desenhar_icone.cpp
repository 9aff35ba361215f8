// Draws the program's icon and writes it where the build takes it from: one PNG per size
// (icone_<size>.png, which the program loads as its window icon) and the Windows icon group
// icone.ico with the same images, which both programs embed. Run once after a change of
// the drawing, through scripts/desenhar-icone.sh, and commit what it writes.
//
// The icon is the logo's amber "C" on a dark rounded tile (the colours of the screens), so
// it reads on a light and on a dark taskbar alike. Each size is drawn on its own, not
// scaled from the largest: the edge and the dot are left out where they would only blur,
// and the "C" is a little bolder at the smallest sizes.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cstdio>

namespace {

// The sizes of the icon group, largest first.
const int LADOS[] = {256, 128, 64, 48, 32, 16};

const QColor AMBAR(0xf5, 0x9e, 0x0b);
const QColor PAINEL_CLARO(0x1f, 0x29, 0x37);
const QColor PAINEL_ESCURO(0x0d, 0x11, 0x17);
const QColor BORDA(0x37, 0x41, 0x51);

QImage desenhar(int lado)
{
    QImage imagem(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = lado;
    const bool pequeno = lado <= 32;

    // The tile, with a one-pixel edge where there is room for it.
    const qreal borda = pequeno ? 0 : s / 64.0;
    const QRectF ladrilho = QRectF(0, 0, s, s).adjusted(borda / 2, borda / 2, -borda / 2, -borda / 2);
    QLinearGradient fundo(0, 0, 0, s);
    fundo.setColorAt(0, PAINEL_CLARO);
    fundo.setColorAt(1, PAINEL_ESCURO);
    p.setPen(pequeno ? QPen(Qt::NoPen) : QPen(BORDA, borda));
    p.setBrush(fundo);
    p.drawRoundedRect(ladrilho, s * 0.22, s * 0.22);

    // The "C": a thick amber ring open to the right, with round ends.
    const QPointF centro(s / 2, s / 2);
    const qreal raio = s * (pequeno ? 0.27 : 0.26);
    const qreal traco = s * (pequeno ? 0.17 : 0.145);
    QPen pena(AMBAR, traco, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pena);
    p.setBrush(Qt::NoBrush);
    const QRectF arco(centro - QPointF(raio, raio), QSizeF(2 * raio, 2 * raio));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock.
    const int abertura = pequeno ? 80 : 90;
    p.drawArc(arco, (abertura / 2) * 16, (360 - abertura) * 16);

    // A dot in the opening, the sale at the till; too small to tell under 48 pixels.
    if (lado >= 48) {
        p.setPen(Qt::NoPen);
        p.setBrush(AMBAR);
        p.drawEllipse(centro + QPointF(raio * 1.02, 0), s * 0.065, s * 0.065);
    }
    p.end();
    return imagem.convertToFormat(QImage::Format_ARGB32);
}

void escrever16(QByteArray &b, quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), 2);
}

void escrever32(QByteArray &b, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char *>(&le), 4);
}

// An image of the group as a 32-bit device-independent bitmap: the header (the height
// counts the colour rows and the mask rows), the rows from the bottom up in blue, green,
// red, alpha order, then the one-bit mask (set where the image is fully transparent), each
// mask row padded to 32 bits.
QByteArray bitmap(const QImage &imagem)
{
    const int n = imagem.width();
    const int linhaMascara = ((n + 31) / 32) * 4;
    QByteArray b;
    escrever32(b, 40);
    escrever32(b, quint32(n));
    escrever32(b, quint32(2 * n));
    escrever16(b, 1);
    escrever16(b, 32);
    escrever32(b, 0); // no compression
    escrever32(b, quint32(n * n * 4 + linhaMascara * n));
    for (int i = 0; i < 4; ++i)
        escrever32(b, 0);
    for (int y = n - 1; y >= 0; --y) {
        const QRgb *linha = reinterpret_cast<const QRgb *>(imagem.constScanLine(y));
        for (int x = 0; x < n; ++x) {
            const QRgb c = linha[x];
            b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(qAlpha(c)));
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray mascara(linhaMascara, '\0');
        const QRgb *linha = reinterpret_cast<const QRgb *>(imagem.constScanLine(y));
        for (int x = 0; x < n; ++x) {
            if (qAlpha(linha[x]) == 0)
                mascara[x / 8] = char(mascara.at(x / 8) | (0x80 >> (x % 8)));
        }
        b.append(mascara);
    }
    return b;
}

QByteArray png(const QImage &imagem)
{
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return dados;
}

// The icon file: its header, one directory entry per image, then the images, the largest
// as PNG (as Windows keeps 256-pixel icons) and the others as bitmaps, which every
// version of Windows and every resource compiler reads.
QByteArray ficheiroIco(const QList<QImage> &imagens)
{
    QList<QByteArray> dados;
    for (const QImage &i : imagens)
        dados << (i.width() >= 256 ? png(i) : bitmap(i));
    QByteArray b;
    escrever16(b, 0);
    escrever16(b, 1); // an icon
    escrever16(b, quint16(imagens.size()));
    quint32 posicao = 6 + 16 * quint32(imagens.size());
    for (int k = 0; k < imagens.size(); ++k) {
        const int n = imagens.at(k).width();
        b.append(char(n >= 256 ? 0 : n)).append(char(n >= 256 ? 0 : n)); // 0 stands for 256
        b.append(char(0)).append(char(0)); // no palette, reserved
        escrever16(b, 1); // colour planes
        escrever16(b, 32); // bits per pixel
        escrever32(b, quint32(dados.at(k).size()));
        escrever32(b, posicao);
        posicao += quint32(dados.at(k).size());
    }
    for (const QByteArray &d : dados)
        b.append(d);
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList argumentos = app.arguments();
    if (argumentos.size() != 2) {
        std::fprintf(stderr, "uso: desenhar_icone <pasta de destino>\n");
        return 2;
    }
    const QDir destino(argumentos.at(1));
    QList<QImage> imagens;
    for (const int lado : LADOS) {
        const QImage imagem = desenhar(lado);
        const QString caminho = destino.filePath(QStringLiteral("icone_%1.png").arg(lado));
        if (!imagem.save(caminho, "PNG")) {
            std::fprintf(stderr, "não foi possível escrever %s\n", qPrintable(caminho));
            return 1;
        }
        imagens << imagem;
    }
    QFile ico(destino.filePath(QStringLiteral("icone.ico")));
    if (!ico.open(QIODevice::WriteOnly) || ico.write(ficheiroIco(imagens)) < 0) {
        std::fprintf(stderr, "não foi possível escrever %s\n", qPrintable(ico.fileName()));
        return 1;
    }
    return 0;
}
