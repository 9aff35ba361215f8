/*
 * Gives a page without a layout its outer column: a row with the button held left by a stretch,
 * then free space.
 */
#include "ui/management/barravoltar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *criarPaginaComVoltar(QWidget *pagina, const QString &nomeBotao)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    auto *botao = new QPushButton(pagina);
    botao->setObjectName(nomeBotao);
    // Just the key is set here; the button has no text until the page translates it.
    botao->setProperty("i18nKey", QStringLiteral("gestao.voltar"));
    botao->setFixedHeight(48);
    topo->addWidget(botao);
    topo->addStretch(1);
    layout->addLayout(topo);
    layout->addStretch(1);
    return botao;
}
