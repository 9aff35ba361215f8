// The sections and printers tabs of the configuration page. Not built in this version:
// the tabs are empty pages and their refreshes have nothing to fill.

#include "ui/management/gestaowidget.h"

QWidget *GestaoWidget::criarTabSeccoes()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabSeccoes"));
    return pagina;
}

QWidget *GestaoWidget::criarTabImpressoras()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabImpressoras"));
    return pagina;
}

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
