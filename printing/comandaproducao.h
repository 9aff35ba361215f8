#pragma once

// The text of a production ticket: the 32-column text for a kitchen or bar printer. The
// on-screen dialog that shows the tickets of screen sections as cards is
// ComandaProducaoDialog (printing/comandaproducaodialog.h).

#include "app/registos.h"

#include <QList>
#include <QString>

// The date and time a ticket or its card shows: now, as "dd/MM/yyyy HH:mm".
QString dataHoraProducao();

// A quantity on a ticket: whole numbers without decimals (2), others with two (0.50).
QString textoQuantidadeProducao(double qtd);

// The plain text of one section's ticket, without control characters and without a
// line end after its closing rule.
QString textoComandaProducao(const ComandaProducao &comanda, bool anulacao, const QString &mesa,
                             const QString &operador);
