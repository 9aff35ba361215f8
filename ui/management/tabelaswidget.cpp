#include "ui/management/tabelaswidget.h"

#include "app/i18n.h"
#include "ui/management/barravoltar.h"

#include <QPushButton>

TabelasWidget::TabelasWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    setObjectName(QStringLiteral("paginaTabelas"));
    botaoVoltar = criarPaginaComVoltar(this, QStringLiteral("botaoVoltarTabelas"));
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
