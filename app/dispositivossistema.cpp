/*
 * Each list comes from a replaceable source when one is set; otherwise Qt is asked afresh on every
 * call, so a device plugged in later shows up at the next one.
 */
#include "app/dispositivossistema.h"

#include <QPrinterInfo>
#include <QSerialPortInfo>

#include <utility>

namespace DispositivosSistema {

namespace {

FonteImpressoras &fonteImpressoras()
{
    // Built on the first call and empty until definirFontes fills it; an empty std::function tests
    // false, which is how the readers choose the machine's list.
    static FonteImpressoras fonte;
    return fonte;
}

FontePortas &fontePortas()
{
    static FontePortas fonte;
    return fonte;
}

} // namespace

QList<ImpressoraSistema> impressoras()
{
    if (fonteImpressoras())
        return fonteImpressoras()();
    QList<ImpressoraSistema> lista;
    const QList<QPrinterInfo> sistema = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo &p : sistema)
        lista.append({ p.printerName(), p.isDefault() });
    return lista;
}

QList<PortaSerieSistema> portasSerie()
{
    if (fontePortas())
        return fontePortas()();
    QList<PortaSerieSistema> lista;
    const QList<QSerialPortInfo> sistema = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &p : sistema)
        lista.append({ p.portName(), p.description() });
    return lista;
}

void definirFontes(FonteImpressoras impressoras, FontePortas portas)
{
    // Both sources are overwritten on every call.
    fonteImpressoras() = std::move(impressoras);
    fontePortas() = std::move(portas);
}

} // namespace DispositivosSistema
