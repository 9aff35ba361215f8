#pragma once

#include <QWidget>

class QTimer;

// The 200 x 200 px fingerprint indicator: a hand glyph on a disc inside a static ring,
// or three expanding, fading rings while the reader waits for a finger.
class FingerprintWidget : public QWidget
{
public:
    explicit FingerprintWidget(QWidget *parent = nullptr);
    ~FingerprintWidget() override;

    void iniciarAnimacao();
    void pararAnimacao();
    void definirErro(bool erro);

    int faseAtual() const { return fase; }
    bool estaAnimando() const { return animando; }
    bool estaEmErro() const { return emErro; }

    // One of the three animated rings (k = 0, 1, 2) at a given phase: radius in px
    // and alpha of its pen.
    struct Anel
    {
        int raio = 0;
        int alfa = 0;
    };
    static Anel anelAnimado(int fase, int k);

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QTimer *timerAnimacao = nullptr;
    int fase = 0;
    bool animando = false;
    bool emErro = false;
};
