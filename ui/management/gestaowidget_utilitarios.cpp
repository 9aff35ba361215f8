// The utilities tab of the configuration page and the tax-authority series. Not built in
// this version: the tab is an empty page and the credentials line does not exist, so
// there is nothing to refresh.

#include "ui/management/gestaowidget.h"

QWidget *GestaoWidget::criarTabUtilitarios()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabUtilitarios"));
    return pagina;
}

void GestaoWidget::atualizarEstadoCredenciaisAt()
{
    if (!rotuloCredenciaisAt)
        return;
}
