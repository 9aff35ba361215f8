#pragma once

// The on-screen face of production tickets: the dialog that shows the tickets of screen
// sections as cards.

#include "app/registos.h"

#include <QDialog>
#include <QList>
#include <QString>

class QTextBrowser;

// Shows one send's screen tickets: the new items first, then the cancellations. Built
// whole in the constructor; closing is the only interaction.
class ComandaProducaoDialog : public QDialog
{
    Q_OBJECT

public:
    ComandaProducaoDialog(const QList<ComandaProducao> &novas, const QList<ComandaProducao> &anuladas,
                          const QString &mesa, const QString &operador, QWidget *parent);

    // The page shown, for whoever needs to look at it (tests, a later print).
    QString html() const;

private:
    void construirUi();
    QString gerarHtml() const;
    QString htmlCartao(const ComandaProducao &comanda, bool anulada) const;

    QList<ComandaProducao> novas;
    QList<ComandaProducao> anuladas;
    QString mesa;
    QString operador;
    QString dataHora;
    QTextBrowser *pagina = nullptr;
    QString paginaHtml;
};
