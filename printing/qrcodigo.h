#pragma once

// The invoice QR code as an image: what the receipt preview shows and what the receipt
// data map hands out as a PNG data URL.

#include <QImage>
#include <QString>

// Pixels per module and the white margin around the symbol (four modules), as printed.
constexpr int QR_PIXEIS_MODULO = 4;
constexpr int QR_MARGEM_PIXEIS = 16;

// The QR symbol of `texto` (UTF-8, error correction medium), black modules on white,
// each module 4 x 4 pixels, inside a 16-pixel white margin: (4n + 32) pixels square for
// a symbol of n modules. A null image when the text does not fit the largest symbol.
QImage imagemQrCode(const QString &texto);

// The image as "data:image/png;base64," followed by its PNG in Base64; empty for a null
// image.
QString dataUrlPng(const QImage &imagem);
