#pragma once

// The customer receipt of one issued document in a frameless modal preview, with a print
// button. Everything it shows comes through the constructor; it reads and writes no data.

#include "app/registos.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

class QTextBrowser;

class ReceiptDialog : public QDialog
{
    Q_OBJECT

public:
    ReceiptDialog(const QString &mesa, const QString &operador, const QList<ItemComanda> &itens,
                  const DocumentoEmitido &doc, QWidget *parent = nullptr);
    ~ReceiptDialog() override;

    // The receipt page; the date and time are the ones fixed at construction.
    QString gerarHtml() const;

public Q_SLOTS:
    void imprimir();

private:
    void construirUi();

    QString mesa;
    QString operador;
    QList<ItemComanda> itens;
    DocumentoEmitido doc;
    QString dataDoc;
    QString horaDoc;
    bool modoTeste = false;
    QList<ResumoTaxaIva> ivas;
    QImage qr;
    QTextBrowser *browser = nullptr;
};
