#pragma once

// A cash receipt (opening, closing or withdrawal) in a frameless modal preview with a
// print button. Everything it prints comes through its constructor; it reads no data.

#include "app/registos.h"

#include <QDialog>
#include <QString>

class QTextBrowser;

class CaixaReciboDialog : public QDialog
{
    Q_OBJECT

public:
    // Opening receipt.
    CaixaReciboDialog(int sessaoId, const QString &operador, const QString &dataHora, double fundo,
                      QWidget *parent);
    // Closing receipt.
    CaixaReciboDialog(int sessaoId, const QString &abertaPor, const QString &dataAbertura,
                      const QString &fechadaPor, const QString &dataFecho,
                      const ResumoVendasPeriodo &resumo, double saldoEsperado, bool comContagem,
                      double saldoContado, double diferenca, QWidget *parent);
    // Withdrawal receipt; `tipo` is the movement's label ("Sangria", "Saída").
    CaixaReciboDialog(int sessaoId, const QString &tipo, const QString &operador,
                      const QString &dataHora, double valor, const QString &motivo, QWidget *parent);
    ~CaixaReciboDialog() override;

    // 0 opening, 1 closing, 2 withdrawal.
    int tipoRecibo() const { return tipo; }

    // The receipt page, generated afresh on every call.
    QString gerarHtml() const;

private Q_SLOTS:
    void imprimir();

private:
    void construirUi();

    int tipo = 0;
    int sessaoId = 0;
    QString operador;
    QString dataHora;
    double fundo = 0;
    QString abertaPor;
    QString fechadaPor;
    QString dataAbertura;
    QString dataFecho;
    ResumoVendasPeriodo resumo;
    double saldoEsperado = 0;
    double saldoContado = 0;
    double diferenca = 0;
    bool comContagem = false;
    QString tipoMov;
    QString motivo;
    double valor = 0;
    QTextBrowser *browser = nullptr;
};
