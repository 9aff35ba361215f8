// The sections, devices and printers tabs of the configuration page. Not built in this
// version: their refreshes have nothing to fill.

#include "ui/management/gestaowidget.h"

void GestaoWidget::atualizarSeccoes()
{
    if (!tabelaSeccoes)
        return;
}

void GestaoWidget::atualizarImpressoras()
{
    if (!tabelaImpressoras)
        return;
}
