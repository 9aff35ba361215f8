#pragma once

// The utilities tab's tests share this: the texts of its messages, an answer that types
// into a text prompt, and the cleanup after each test.

#include "app/i18n.h"
#include "support/roteiromodal.h"
#include "support/textoteste.h"

#include <QApplication>
#include <QInputDialog>
#include <QWidget>

inline RoteiroModal::Passo escrever(const QString &texto)
{
    return [texto](QDialog *d) {
        auto *dialogo = qobject_cast<QInputDialog *>(d);
        if (!dialogo)
            return int(QDialog::Rejected);
        dialogo->setTextValue(texto);
        return int(QDialog::Accepted);
    };
}

// Closes every window a test left open and goes back to the default language.
inline void fecharJanelasEIdioma()
{
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->close();
    I18n::carregarIdiomaGlobal(nullptr);
}
