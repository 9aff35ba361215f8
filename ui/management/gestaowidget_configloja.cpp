// The store-link tab of the configuration page. Not built in this version: its refresh
// has nothing to fill.

#include "ui/management/gestaowidget.h"

void GestaoWidget::atualizarConfigLoja()
{
    if (!lojaValorServidor)
        return;
}
