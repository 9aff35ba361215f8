#pragma once

#include "app/i18n.h"

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

// The fixed texts of the front screens keep their I18n key in a property, so that a
// change of language sets them again from the key rather than from a list kept apart.

inline const char *const PROPRIEDADE_CHAVE_I18N = "i18nKey";

// Shows the text of `chave` on a label or button and keeps the key for retraduzir.
template <class W>
W *comChave(W *w, const char *chave)
{
    w->setProperty(PROPRIEDADE_CHAVE_I18N, QString::fromLatin1(chave));
    w->setText(I18n::t(QString::fromLatin1(chave)));
    return w;
}

// Sets the text of every label and button in the list that carries a key again, in the
// current language; the others (and null entries) are left alone.
inline void retraduzir(const QList<QWidget *> &widgets)
{
    for (QWidget *w : widgets) {
        if (!w)
            continue;
        const QString chave = w->property(PROPRIEDADE_CHAVE_I18N).toString();
        if (chave.isEmpty())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(I18n::t(chave));
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(I18n::t(chave));
    }
}
