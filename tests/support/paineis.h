#pragma once

// Touch panels are shown through a scaling view: the panel widget lives in a graphics
// scene, outside its page's or dialog's widget tree, so findChild on the owner does not
// reach it. These helpers look into those panels too.

#include <QAbstractButton>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QTest>
#include <QWidget>

// The panel widgets of every graphics view inside `dono` (only of the views shown, when
// `soVisiveis`).
inline QList<QWidget *> paineisDe(QWidget *dono, bool soVisiveis = false)
{
    QList<QWidget *> paineis;
    const auto vistas = dono->findChildren<QGraphicsView *>();
    for (QGraphicsView *vista : vistas) {
        if (!vista->scene() || (soVisiveis && !vista->isVisible()))
            continue;
        const auto itens = vista->scene()->items();
        for (QGraphicsItem *item : itens) {
            if (auto *proxy = qgraphicsitem_cast<QGraphicsProxyWidget *>(item); proxy && proxy->widget())
                paineis << proxy->widget();
        }
    }
    return paineis;
}

// A widget by object name, in `dono` itself or in one of its panels.
template <class T>
T procurarWidget(QWidget *dono, const QString &nome)
{
    if (T w = dono->findChild<T>(nome))
        return w;
    const auto paineis = paineisDe(dono);
    for (QWidget *painel : paineis) {
        if (painel->objectName() == nome)
            if (T w = qobject_cast<T>(painel))
                return w;
        if (T w = painel->findChild<T>(nome))
            return w;
    }
    return nullptr;
}

// Clicks the button `nome` in `dono` or its panels; the test fails naming it when it is not there.
inline void clicarBotao(QWidget *dono, const QString &nome)
{
    auto *b = procurarWidget<QAbstractButton *>(dono, nome);
    QVERIFY2(b, qPrintable(nome));
    b->click();
}
