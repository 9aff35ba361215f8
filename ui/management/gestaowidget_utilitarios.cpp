// The utilities tab of the configuration page and the tax-authority series. Not built in
// this version: the credentials line does not exist, so there is nothing to refresh.

#include "ui/management/gestaowidget.h"

void GestaoWidget::atualizarEstadoCredenciaisAt()
{
    if (!rotuloCredenciaisAt)
        return;
}
