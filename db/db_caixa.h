#pragma once

// Free helpers of the cash-session group, shared by the cash store, the period summary,
// the sales reports and the cash receipts.

#include <QString>
#include <QVariant>

// A date-time value as "yyyy-MM-dd HH:mm:ss"; a value that does not read as a date-time
// comes back as its plain text (NULL gives "").
QString dataHoraTexto(const QVariant &valor);

// The store name printed on receipts: the store field "nome" when it is not empty,
// else the fiscal module's brand text.
QString nomeLojaOuMarca();
