#pragma once

// A text of the program by its dictionary key, in the current language, with its
// placeholders filled from `vars`: what a test expects a screen or a message to say.

#include "app/i18n.h"

#include <QString>
#include <QVariantMap>

inline QString tx(const char *chave, const QVariantMap &vars = {})
{
    return I18n::t(QString::fromLatin1(chave), vars);
}
