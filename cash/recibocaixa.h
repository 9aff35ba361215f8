#pragma once

// The pages of the three internal cash receipts (opening, withdrawal, closing) as HTML.
// Pure functions of their arguments and of the fiscal context's currency, so the pages
// can be checked without a dialog. The printed texts are fixed Portuguese whatever the
// interface language; every value placed in a page is HTML-escaped.

#include "app/registos.h"

#include <QString>

// Money as printed on the cash receipts: the currency symbol followed by the amount with
// two decimals and ",", no digit grouping, a minus sign after the symbol (€-5,00).
QString formatarValorReciboCaixa(double valor);

// Everything the closing receipt prints.
struct FechoCaixaRecibo {
    int sessaoId = 0;
    QString abertaPor;
    QString dataAbertura;
    QString fechadaPor;
    QString dataFecho;
    ResumoVendasPeriodo resumo;
    double saldoEsperado = 0;
    bool comContagem = false;
    double saldoContado = 0;
    double diferenca = 0;
};

// `loja` is the header text (the store name or the brand); dates are printed as given.
QString htmlReciboCaixaAbertura(const QString &loja, int sessaoId, const QString &operador,
                                const QString &dataHora, double fundo);
// `valor` is printed as given (the cash dialog passes the positive amount taken out).
QString htmlReciboCaixaMovimento(const QString &loja, int sessaoId, const QString &tipoMov,
                                 const QString &operador, const QString &dataHora, double valor,
                                 const QString &motivo);
QString htmlReciboCaixaFecho(const QString &loja, const FechoCaixaRecibo &fecho);
