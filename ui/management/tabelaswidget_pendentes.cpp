// Placeholders for the tabs of the catalogue screen that are still being written: each
// builder gives an empty page and each refresher does nothing. A tab removes its own
// entries from here when it lands.
#include "ui/management/tabelaswidget.h"

#include <QWidget>

QWidget *TabelasWidget::criarTabFamilias()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaFamilias"));
    return pagina;
}

void TabelasWidget::atualizarFamilias()
{
}

QWidget *TabelasWidget::criarTabComentarios()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaComentarios"));
    return pagina;
}

void TabelasWidget::atualizarComentarios()
{
}

QWidget *TabelasWidget::criarTabUtilizadores()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaUtilizadores"));
    return pagina;
}

void TabelasWidget::atualizarUtilizadores()
{
}
