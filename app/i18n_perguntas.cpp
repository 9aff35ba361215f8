#include "app/i18n.h"

#include "app/modal.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

// The question boxes of I18n: the one part of the translations that opens a window, so
// it is built with the screens.

namespace {

// One modal question with two buttons; true only when the first (affirmative) button
// was the one clicked. Escape and the window's close button count as the second.
bool perguntar(QWidget *parent, const QString &titulo, const QString &texto,
               const QString &textoSim, QMessageBox::ButtonRole papelSim,
               const QString &textoNao, QMessageBox::ButtonRole papelNao, bool simPorDefeito)
{
    QMessageBox caixa(QMessageBox::Question, titulo, texto, QMessageBox::NoButton, parent);
    // A question may name a store as the server or a file gives it.
    textoSimples(&caixa);
    QPushButton *sim = caixa.addButton(textoSim, papelSim);
    QPushButton *nao = caixa.addButton(textoNao, papelNao);
    sim->setObjectName(QStringLiteral("botaoSim"));
    nao->setObjectName(QStringLiteral("botaoNao"));
    caixa.setDefaultButton(simPorDefeito ? sim : nao);
    caixa.setEscapeButton(nao);
    executarModal(&caixa);
    return caixa.clickedButton() == sim;
}

} // namespace

bool I18n::perguntarSimNao(QWidget *parent, const QString &titulo, const QString &texto,
                           bool simPorDefeito)
{
    return perguntar(parent, titulo, texto, t(QStringLiteral("app.sim")), QMessageBox::YesRole,
                     t(QStringLiteral("app.nao")), QMessageBox::NoRole, simPorDefeito);
}

bool I18n::perguntarOkCancelar(QWidget *parent, const QString &titulo, const QString &texto,
                               bool okPorDefeito)
{
    return perguntar(parent, titulo, texto, t(QStringLiteral("app.ok")), QMessageBox::AcceptRole,
                     t(QStringLiteral("app.cancelar")), QMessageBox::RejectRole, okPorDefeito);
}
