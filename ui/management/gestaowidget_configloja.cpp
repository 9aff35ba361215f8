// The store-link tab of the configuration page. Not built in this version: the tab is an
// empty page and its refresh has nothing to fill.

#include "ui/management/gestaowidget.h"

QWidget *GestaoWidget::criarTabConfigLoja()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabConfigLoja"));
    return pagina;
}

void GestaoWidget::atualizarConfigLoja()
{
    if (!lojaValorServidor)
        return;
}
