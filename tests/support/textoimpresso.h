#pragma once

// What an HTML page prints, as the test compares it.

#include <QString>
#include <QStringList>
#include <QTextDocument>

// One line per paragraph or table cell, without empty lines.
inline QStringList linhasImpressas(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    QStringList linhas = doc.toPlainText().split(QLatin1Char('\n'));
    linhas.removeAll(QString());
    return linhas;
}
