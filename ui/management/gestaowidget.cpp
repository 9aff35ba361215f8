#include "ui/management/gestaowidget.h"

#include "app/i18n.h"
#include "ui/management/barravoltar.h"
#include "sync/websyncclient.h"

#include <QPushButton>

GestaoWidget::GestaoWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    setObjectName(QStringLiteral("paginaGestao"));
    botaoVoltar = criarPaginaComVoltar(this, QStringLiteral("botaoVoltarGestao"));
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
