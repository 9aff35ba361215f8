#include "ui/management/tabelaswidget.h"

#include "app/i18n.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TabelasWidget::TabelasWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    setObjectName(QStringLiteral("paginaTabelas"));
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    botaoVoltar = new QPushButton(this);
    botaoVoltar->setObjectName(QStringLiteral("botaoVoltarTabelas"));
    botaoVoltar->setProperty("i18nKey", QStringLiteral("gestao.voltar"));
    botaoVoltar->setFixedHeight(48);
    topo->addWidget(botaoVoltar);
    topo->addStretch(1);
    layout->addLayout(topo);
    layout->addStretch(1);
    connect(botaoVoltar, &QPushButton::clicked, this, &TabelasWidget::voltar);
    aplicarIdioma();
}

void TabelasWidget::definirWebSync(WebSyncClient *cliente)
{
    webSync = cliente;
}

void TabelasWidget::definirOperador(int id)
{
    operadorId = id;
}

void TabelasWidget::aplicarIdioma()
{
    botaoVoltar->setText(I18n::t(botaoVoltar->property("i18nKey").toString()));
}
