#pragma once

// The figures a second copy prints: the ones its document was issued with, read back from
// what the document stored, never worked out again under a later rule. The stored total
// and VAT slots hold them as issued. The rows of the lines table are kept only as the
// lines, and two rules have made rows of them: documents issued before the bill was
// rounded once added up each line's amount rounded on its own (the amount each line
// stores), and so did their VAT buckets; documents issued since round each row's price x
// quantity once. Which rule a document was issued under is told from its stored figures.
// Pure functions; no database, no widgets.

#include "app/registos.h"

#include <QList>

// What a stored document keeps of its printed figures.
struct DocumentoGuardado {
    QList<ItemComanda> itens; // its lines in order; lines of one article share artigo_id
    QList<double> valores; // each line's stored amount, in the order of itens
    double total = 0; // the stored total
    QList<ResumoTaxaIva> faixas; // the stored VAT slots in order: rate, base and VAT
};

struct FigurasImpressas {
    QList<ResumoTaxaIva> ivas; // the VAT table, which the QR text is made of as well
    QList<double> totaisArtigos; // the total of each row, in the order of agruparArtigosRecibo
};

// Whether the document was issued with each line rounded on its own: its lines' stored
// amounts add up to its stored total, and rounding the bill once would give another
// total or other VAT buckets. When the stored figures fit both rules, the later one: its
// rows could then differ only if lines of one article rounded up by as much as lines of
// another rounded down.
bool emitidoLinhaALinha(const DocumentoGuardado &d);

// The VAT rows and row totals the document printed: the stored slots for its first four
// rates (a slot whose rate is not the rate of that row, as no sale writes it, leaves the
// row worked out), the rows' and any further rates' figures worked out of the lines by
// the rule the document was issued under.
FigurasImpressas figurasImpressas(const DocumentoGuardado &d);
