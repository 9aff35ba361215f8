#include "ui/management/gestaowidget.h"

#include "app/i18n.h"
#include "sync/websyncclient.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

GestaoWidget::GestaoWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    setObjectName(QStringLiteral("paginaGestao"));
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    botaoVoltar = new QPushButton(this);
    botaoVoltar->setObjectName(QStringLiteral("botaoVoltarGestao"));
    botaoVoltar->setProperty("i18nKey", QStringLiteral("gestao.voltar"));
    botaoVoltar->setFixedHeight(48);
    topo->addWidget(botaoVoltar);
    topo->addStretch(1);
    layout->addLayout(topo);
    layout->addStretch(1);
    connect(botaoVoltar, &QPushButton::clicked, this, &GestaoWidget::voltar);
    aplicarIdioma();
}

void GestaoWidget::definirOperador(int id)
{
    operadorId = id;
}

void GestaoWidget::definirWebSync(WebSyncClient *cliente)
{
    webSync = cliente;
    if (webSync)
        connect(webSync, &WebSyncClient::sincronizacaoConcluida, this, &GestaoWidget::aoTerminarSync);
}

void GestaoWidget::aplicarIdioma()
{
    botaoVoltar->setText(I18n::t(botaoVoltar->property("i18nKey").toString()));
}

void GestaoWidget::aoTerminarSync(bool, const QString &)
{
}
