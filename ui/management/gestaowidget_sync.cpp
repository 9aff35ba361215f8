// The console's sync page. This version holds only what the frame words and shows on it:
// the sync-blocked notice and the unblock button (definirOperador). The state, the
// pending rows, the tables and the sync actions are not built yet.

#include "ui/management/gestaowidget.h"

#include "app/i18n.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QWidget *GestaoWidget::criarPaginaSincronismo()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaSincronismo"));
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);

    syncTitulo = new QLabel(I18n::t(QStringLiteral("gestao.sync_titulo")), pagina);
    syncTitulo->setStyleSheet(
        QStringLiteral("color: #9ca3af; font-size: 12px; font-weight: bold; letter-spacing: .5px; "
                       "background: transparent; border: none;"));
    layout->addWidget(syncTitulo);

    syncAvisoBloqueado = new QLabel(pagina);
    syncAvisoBloqueado->setObjectName(QStringLiteral("syncAvisoBloqueado"));
    syncAvisoBloqueado->setWordWrap(true);
    syncAvisoBloqueado->setStyleSheet(
        QStringLiteral("color: #ef4444; font-size: 12px; background: transparent; border: none;"));
    syncAvisoBloqueado->hide();
    layout->addWidget(syncAvisoBloqueado);

    syncBotaoDesbloquear = new QPushButton(I18n::t(QStringLiteral("gestao.sync_desbloquear_botao")), pagina);
    syncBotaoDesbloquear->setObjectName(QStringLiteral("syncBotaoDesbloquear"));
    syncBotaoDesbloquear->setStyleSheet(estiloBotao);
    syncBotaoDesbloquear->hide();
    layout->addWidget(syncBotaoDesbloquear, 0, Qt::AlignLeft);

    layout->addStretch(1);
    return pagina;
}

void GestaoWidget::atualizarSincronismo()
{
    // Every refresh of the console applies the operator again, so an operator without
    // the dashboard right lands on the documents whenever the console is shown.
    definirOperador(operadorId);
}

void GestaoWidget::onSyncConcluida(bool, const QString &)
{
    atualizarSincronismo();
    atualizarEstadoCredenciaisAt();
}

// The first-sync history check and the console's sync run belong to the sync page, which
// is not built in this version: the store reset calls them, and they do nothing yet.
void GestaoWidget::verificarHistoricoSync() { }

void GestaoWidget::executarSincronizacao() { }
