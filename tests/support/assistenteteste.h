#pragma once

// Drives the first-run wizard by its object names, as a person would with a keyboard:
// choose a language and a module by their "codigo", type the administrator, go on.

#include "ui/management/setupwizarddialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

// The option button of that code ("pt", "en", "nl", "PT", "MZ", ...), or null.
inline QAbstractButton *opcaoAssistente(SetupWizardDialog *assistente, const QString &codigo)
{
    const auto botoes = assistente->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : botoes) {
        if (b->property("codigo").toString() == codigo)
            return b;
    }
    return nullptr;
}

inline void seguinteAssistente(SetupWizardDialog *assistente)
{
    assistente->findChild<QPushButton *>(QStringLiteral("btnConcluir"))->click();
}

// Types into a field one character at a time, as a keyboard would, so its validator and
// length limit apply to each.
inline void escreverAssistente(SetupWizardDialog *assistente, const QString &campo, const QString &texto)
{
    auto *edit = assistente->findChild<QLineEdit *>(campo);
    edit->clear();
    for (const QChar c : texto)
        edit->insert(QString(c));
}

// From page 1 to page 3 with the given administrator; the language and the module are
// clicked first when given.
inline void preencherAssistente(SetupWizardDialog *assistente, const QString &nome, const QString &pin,
                                const QString &idioma = QString(), const QString &modulo = QString())
{
    if (!idioma.isEmpty())
        opcaoAssistente(assistente, idioma)->click();
    if (!modulo.isEmpty())
        opcaoAssistente(assistente, modulo)->click();
    seguinteAssistente(assistente);
    escreverAssistente(assistente, QStringLiteral("campoNomeAdmin"), nome);
    escreverAssistente(assistente, QStringLiteral("campoPin"), pin);
    escreverAssistente(assistente, QStringLiteral("campoPinConfirmar"), pin);
    seguinteAssistente(assistente);
}
