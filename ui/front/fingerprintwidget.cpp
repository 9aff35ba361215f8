/*
 * Paints a fixed-size indicator whose look follows two flags, animando and emErro, and a phase
 * counter. A repeating timer steps the phase and asks for a repaint; paintEvent turns the phase
 * into three rings through anelAnimado, then draws the disc and the glyph over them. The setters
 * only change this state and call update(), so the painting comes later from the event loop.
 */
#include "ui/front/fingerprintwidget.h"

#include "ui/tema.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QTimer>

#include <cmath>

namespace {
// 40 ms per tick and 90 phases: one cycle of 3.6 s, rings a third of a cycle apart.
constexpr int intervaloMs = 40;
constexpr int fases = 90;

QPen canetaAnel(const QColor &cor)
{
    QPen caneta(cor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return caneta;
}
} // namespace

FingerprintWidget::FingerprintWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(200, 200);
    timerAnimacao = new QTimer(this);
    QObject::connect(timerAnimacao, &QTimer::timeout, this, [this] {
        fase = (fase + 1) % fases;
        update();
    });
}

FingerprintWidget::~FingerprintWidget() = default;

void FingerprintWidget::iniciarAnimacao()
{
    animando = true;
    // Starting and stopping both clear the error, so a caller that wants it shown sets it
    // afterwards.
    emErro = false;
    timerAnimacao->start(intervaloMs);
    update();
}

void FingerprintWidget::pararAnimacao()
{
    animando = false;
    emErro = false;
    timerAnimacao->stop();
    fase = 0;
    update();
}

void FingerprintWidget::definirErro(bool erro)
{
    emErro = erro;
    update();
}

FingerprintWidget::Anel FingerprintWidget::anelAnimado(int fase, int k)
{
    // The part of its cycle the ring has run, from 0 to just under 1. Phase 45 with k = 0 gives
    // 0.5: alpha 80 and radius 39 + 42 = 81.
    const double t = std::fmod(fase / double(fases) + k / 3.0, 1.0);
    Anel anel;
    anel.alfa = int((1.0 - t) * 160);
    anel.raio = int(t * 78) + 42;
    return anel;
}

void FingerprintWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const int cx = width() / 2;
    const int cy = height() / 2;

    p.setBrush(Qt::NoBrush);
    if (animando) {
        for (int k = 0; k < 3; ++k) {
            const Anel anel = anelAnimado(fase, k);
            QColor cor = emErro ? tema::cor::anelBioErro : tema::cor::anelBioLeitura;
            cor.setAlpha(anel.alfa);
            p.setPen(canetaAnel(cor));
            p.drawEllipse(QRect(cx - anel.raio, cy - anel.raio, 2 * anel.raio, 2 * anel.raio));
        }
    } else {
        p.setPen(canetaAnel(tema::cor::anelBioRepouso));
        p.drawEllipse(QRect(cx - 52, cy - 52, 104, 104));
    }

    QColor disco;
    if (emErro)
        disco = tema::cor::discoBioErro;
    else if (animando)
        disco = tema::cor::discoBioLeitura;
    else
        disco = tema::cor::discoBioRepouso;
    // Drawn after the rings, so its 44 px radius covers them where they start, at 42.
    p.setPen(Qt::NoPen);
    p.setBrush(disco);
    p.drawEllipse(QRect(cx - 44, cy - 44, 88, 88));

    QFont fonte(QStringLiteral("Segoe UI Emoji"));
    fonte.setPointSize(28);
    p.setFont(fonte);
    p.setPen(emErro ? tema::cor::glifoBioErro : tema::cor::glifoBio);
    p.setBrush(Qt::NoBrush);
    const QString glifo = emErro ? QStringLiteral("\u270B") : QStringLiteral("\U0001F590");
    p.drawText(QRect(cx - 34, cy - 34, 68, 68), Qt::AlignCenter, glifo);
}
