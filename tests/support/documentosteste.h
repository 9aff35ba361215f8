#pragma once

// Issued documents written straight into a test database, with their payment rows and
// lines, for the tests that read documents back (dashboard, documents list, second
// copies, reports).

#include "support/bdteste.h"

#include <QDate>
#include <QString>
#include <QVariant>

// A document row: type "FS", series "260101A", time 12:30:00; everything else as given.
struct DocTeste {
    QString data = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    double total = 10;
    bool anulado = false;
    int posto = 1;
    QVariant numFormPag = 2;
    QString nomeCf = QStringLiteral("Consumidor Final");
    QString contribuinte = QStringLiteral("999999990");
    QVariant operador = 1;
    int numero = 1;
    // The four VAT slots' first: rate and net amount (the VAT is total - base).
    double taxa = 23;
};

// Inserts the document and returns its id (0 when the insert fails).
int inserirDocTeste(BdTeste &t, const DocTeste &d);

// One payment row (`metodo_cod`, stored label, amount).
bool pagamentoDocTeste(BdTeste &t, int docId, int codigo, double valor, const QString &rotulo = QStringLiteral("X"));

// A day of the dashboard, today and yesterday:
// - today, till 1: 10.00 paid 6.00 by card and 4.00 in cash (payment rows);
// - today, till 2: 20.00 without payment rows, payment form 2 (cash);
// - today: 3.00 with form 7 and 2.00 without a form, no payment rows (unknown method);
// - today: a cancelled 100.00 paid by card, which counts nowhere;
// - yesterday: 40.00;
// - open bills of 5.00 and 7.00 on table 1 and an empty one on table 2;
// - articles: two active, one inactive, one deleted.
// Figures: 4 documents and 35.00 today (-12.5 % on yesterday); cash 24.00 in 2 rows,
// card 6.00 in 1, unknown 5.00 in 2; 1 open table; 2 active articles.
bool diaDeVendasTeste(BdTeste &t);

// One line; its value is quantity times price.
bool linhaDocTeste(BdTeste &t, int docId, int ordem, const QString &designacao, double qtd, double preco, int opr = 1,
    const QString &codigo = QString());
