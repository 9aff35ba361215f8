#include "ui/front/molduratecladopainel.h"

#include "ui/front/painelescalavelview.h"

#include <QDialog>
#include <QGraphicsScene>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *criarTeclaPainel(const QString &texto, int tamanhoLetraPx, int alturaMinima, int larguraMinima)
{
    auto *tecla = new QPushButton(texto);
    tecla->setFocusPolicy(Qt::NoFocus);
    tecla->setMinimumHeight(alturaMinima);
    if (larguraMinima > 0)
        tecla->setMinimumWidth(larguraMinima);
    tecla->setStyleSheet(QStringLiteral(
                             "QPushButton { background: #16213e; border: 1px solid #0f3460; border-radius: 8px;"
                             " font-weight: bold; font-size: %1px; color: #e0e0e0; }"
                             "QPushButton:pressed { background: #e94560; color: white; }")
                             .arg(tamanhoLetraPx));
    return tecla;
}

QPushButton *criarBotaoCancelarPainel(const QString &texto, int tamanhoLetraPx)
{
    auto *botao = new QPushButton(texto);
    botao->setObjectName(QStringLiteral("botaoCancelar"));
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setStyleSheet(QStringLiteral(
                             "QPushButton { background: #16213e; border: 1px solid #0f3460; border-radius: 8px;"
                             " color: #9ca3af; font-size: %1px; }")
                             .arg(tamanhoLetraPx));
    return botao;
}

QPushButton *criarBotaoConfirmarPainel(const QString &texto, int tamanhoLetraPx)
{
    auto *botao = new QPushButton(texto);
    botao->setObjectName(QStringLiteral("botaoConfirmar"));
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setStyleSheet(QStringLiteral(
                             "QPushButton { background: #1e6b3a; border: none; border-radius: 8px;"
                             " color: white; font-weight: bold; font-size: %1px; }")
                             .arg(tamanhoLetraPx));
    return botao;
}

void montarPainelTeclado(QDialog *dialogo, QVBoxLayout *layoutDialogo, QWidget *painel)
{
    // resize to the size hint rather than adjustSize: a parentless widget's adjustSize is
    // capped at two thirds of the screen, which would cut the wide keyboard.
    painel->ensurePolished();
    painel->resize(painel->sizeHint());
    dialogo->setFixedSize(painel->size());

    auto *cena = new QGraphicsScene(dialogo);
    cena->setBackgroundBrush(QColor(0x16, 0x21, 0x3e));
    cena->addWidget(painel);
    cena->setSceneRect(0, 0, painel->width(), painel->height());

    auto *vista = new PainelEscalavelView(cena, nullptr, 1);
    vista->setObjectName(QStringLiteral("vistaTeclado"));
    vista->setStyleSheet(QStringLiteral("background:#16213e;border:none;"));
    layoutDialogo->addWidget(vista);
}
