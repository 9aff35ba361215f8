#pragma once

// The texts a screen shows, to compare a screen that changed language with one built in
// that language.

#include "support/paineis.h"
#include "ui/front/tilecatalogo.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

// Every text the screen shows outside the rows of its lists: labels, buttons and their
// tooltips, placeholders, tab titles and column titles, the captions of catalogue tiles, one line each ("class name:
// text"), in the order of the widget tree (the same for two screens built alike), then
// the same for the panels of its scaling views. Widgets waiting for deletion are gone
// first.
inline QStringList textosDoEcra(QWidget *raiz)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList textos;
    auto juntar = [&textos](QWidget *w) {
        const QString nome = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        if (auto *l = qobject_cast<QLabel *>(w))
            textos << nome + QStringLiteral(": ") + l->text();
        else if (auto *tile = qobject_cast<TileCatalogo *>(w))
            textos << nome + QStringLiteral(": ") + tile->legenda();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            textos << nome + QStringLiteral(": ") + b->text() + QStringLiteral(" / ") + b->toolTip();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            textos << nome + QStringLiteral(": ") + e->placeholderText();
        else if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                textos << nome + QStringLiteral(" tab: ") + tabs->tabText(i);
        else if (auto *tabela = qobject_cast<QTableWidget *>(w))
            for (int c = 0; c < tabela->columnCount(); ++c)
                textos << nome + QStringLiteral(" col: ")
                        + (tabela->horizontalHeaderItem(c) ? tabela->horizontalHeaderItem(c)->text() : QString());
    };
    const auto widgets = raiz->findChildren<QWidget *>();
    for (QWidget *w : widgets)
        juntar(w);
    const auto paineis = paineisDe(raiz);
    for (QWidget *painel : paineis) {
        juntar(painel);
        const auto dentro = painel->findChildren<QWidget *>();
        for (QWidget *w : dentro)
            juntar(w);
    }
    return textos;
}
