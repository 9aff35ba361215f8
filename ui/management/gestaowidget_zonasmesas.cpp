// The zones and tables tabs of the configuration page. Not built in this version: their
// refreshes have nothing to fill.

#include "ui/management/gestaowidget.h"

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
