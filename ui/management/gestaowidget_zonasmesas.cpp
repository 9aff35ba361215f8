// The zones and tables tabs of the configuration page. Not built in this version: the
// tabs are empty pages and their refreshes have nothing to fill.

#include "ui/management/gestaowidget.h"

QWidget *GestaoWidget::criarTabZonas()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabZonas"));
    return pagina;
}

QWidget *GestaoWidget::criarTabMesas()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabMesas"));
    return pagina;
}

void GestaoWidget::atualizarZonas()
{
    if (!tabelaZonas)
        return;
}

void GestaoWidget::atualizarMesas()
{
    if (!tabelaMesas)
        return;
}
