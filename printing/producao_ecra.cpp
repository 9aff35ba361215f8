/*
 * Runs a table or counter send and then shows its outcome over the calling widget. The engine
 * finishes storing and printing before any dialog opens, so closing a dialog undoes nothing. Both
 * public functions hand the result to mostrarEnvio, which stays silent when there are no screen
 * tickets and no failures.
 */
#include "printing/producao.h"

#include "app/i18n.h"
#include "app/modal.h"
#include "printing/comandaproducaodialog.h"

#include <QMessageBox>

// The screen's side of a production send: the production dialog and the boxes. What is
// sent, stored and printed is decided in producao.cpp.

namespace {

QString t(const char *chave, const QVariantMap &vars = QVariantMap())
{
    return I18n::t(QString::fromLatin1(chave), vars);
}

// The production dialog for the screen tickets, then the box listing what failed.
void mostrarEnvio(QWidget *pai, const EnvioProducao &envio, const QString &mesa, const QString &operador)
{
    if (!envio.ecraNovas.isEmpty() || !envio.ecraAnuladas.isEmpty()) {
        auto *dialogo = new ComandaProducaoDialog(envio.ecraNovas, envio.ecraAnuladas, mesa, operador, pai);
        executarModal(dialogo);
        // deleteLater waits for the event loop, so dialog code still on the call stack can finish
        // first.
        dialogo->deleteLater();
    }
    if (!envio.falhas.isEmpty()) {
        mostrarMensagem(pai, QMessageBox::Warning, t("comanda.producao_titulo"),
                        t("comanda.impressao_falhou",
                          {{QStringLiteral("detalhe"), envio.falhas.join(QLatin1Char('\n'))}}),
                        "caixaFalhaProducao");
    }
}

} // namespace

bool enviarProducaoMesa(QWidget *pai, DatabaseManager *db, int mesa_id, const QString &mesa_nome,
                        int operador_id, const QString &operador_nome, const QList<ItemComanda> &itens,
                        const QMap<int, RotaProducao> &rotas)
{
    if (mesa_id < 1)
        return false;
    // This one text goes to both the printed tickets and the dialog: an empty name with id 7 gives
    // "7".
    const QString operador = operador_nome.isEmpty() ? QString::number(operador_id) : operador_nome;
    const EnvioProducao envio =
        envioProducaoMesa(db, mesa_id, mesa_nome, operador_id, operador, itens, rotas, NomesProducao::DaLinha);

    // Tested before `enviado`, which is false here too: the other order would pass an unreadable
    // state off as nothing to send.
    if (envio.estadoIlegivel) {
        mostrarMensagem(pai, QMessageBox::Warning, t("comum.erro"),
                        t("comanda.producao_estado_erro", {{QStringLiteral("erro"), envio.erro}}),
                        "caixaEstadoProducao");
        return false;
    }
    if (!envio.enviado)
        return false;
    mostrarEnvio(pai, envio, mesa_nome, operador);
    return true;
}

void enviarProducaoBalcao(QWidget *pai, DatabaseManager *db, const QString &mesa_nome,
                          const QString &operador_nome, const QList<ItemComanda> &itens)
{
    const EnvioProducao envio = envioProducaoBalcao(db, mesa_nome, operador_nome, itens);
    // No test of `enviado` is needed: a send without tickets has empty lists, and mostrarEnvio
    // then shows nothing.
    mostrarEnvio(pai, envio, mesa_nome, operador_nome);
}
