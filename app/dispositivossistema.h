#pragma once

// What this machine offers for printing, as the devices tab lists it: the printers of
// the system's print spooler (Windows printers, CUPS queues) and the serial ports present
// now. The lists are read through replaceable sources, so tests can supply their own
// instead of the machine's.

#include <QList>
#include <QString>

#include <functional>

struct ImpressoraSistema {
    QString nome;
    bool predefinida = false;
};

struct PortaSerieSistema {
    QString nome; // as the system names it: COM3, ttyUSB0
    QString descricao; // empty when the system gives none
};

namespace DispositivosSistema {

using FonteImpressoras = std::function<QList<ImpressoraSistema>()>;
using FontePortas = std::function<QList<PortaSerieSistema>()>;

// The installed printers in the order the system gives them.
QList<ImpressoraSistema> impressoras();
// The serial ports present now, in the order the system gives them.
QList<PortaSerieSistema> portasSerie();

// Replaces the sources of both lists; an empty function restores the machine's list.
void definirFontes(FonteImpressoras impressoras, FontePortas portas);

} // namespace DispositivosSistema
