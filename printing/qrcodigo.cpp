/*
 * Draws a text as a QR image, module by module, and encodes an image as a PNG data URL. The two
 * chain without a check between them: a text that does not fit gives a null image, which becomes
 * an empty string.
 */
#include "printing/qrcodigo.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QPainter>

#include <qrcodegen/qrcodegen.hpp>

#include <stdexcept>

QImage imagemQrCode(const QString &texto)
{
    // Held in a variable because constData points into it and must stay valid while the text is
    // encoded.
    const QByteArray utf8 = texto.toUtf8();
    try {
        const qrcodegen::QrCode simbolo =
            qrcodegen::QrCode::encodeText(utf8.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
        const int n = simbolo.getSize();
        // The smallest symbol has 21 modules: 4 * 21 + 2 * 16 = 116 pixels a side.
        const int lado = QR_PIXEIS_MODULO * n + 2 * QR_MARGEM_PIXEIS;
        QImage imagem(lado, lado, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        QPainter pintor(&imagem);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                if (simbolo.getModule(x, y))
                    pintor.fillRect(QR_MARGEM_PIXEIS + QR_PIXEIS_MODULO * x,
                                    QR_MARGEM_PIXEIS + QR_PIXEIS_MODULO * y, QR_PIXEIS_MODULO,
                                    QR_PIXEIS_MODULO, Qt::black);
            }
        }
        return imagem;
    } catch (const std::exception &) {
        // Too long for the largest symbol: the receipt goes out without its code.
        return QImage();
    }
}

QString dataUrlPng(const QImage &imagem)
{
    if (imagem.isNull())
        return QString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
