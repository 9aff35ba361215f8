// The console's configuration page (page 2 of the stack). Its tabs are not built in this
// version: the page is empty and the general tab's refresh has nothing to fill.

#include "ui/management/gestaowidget.h"

QWidget *GestaoWidget::criarPaginaConfiguracoes()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaConfiguracoes"));
    return pagina;
}

void GestaoWidget::atualizarConfigGeral()
{
    if (!campoLojaNome)
        return;
}
