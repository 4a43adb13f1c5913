/*
 * Reduces what GStreamer and Qt report about the machine to plain lists for the platform adapters.
 * Serial ports are read and labelled in separate steps, so the labelling works on given data
 * without touching hardware.
 */
#include "DeviceProbing.h"

#include <QSerialPortInfo>

#include <gst/gst.h>

namespace pavo::platform {

QStringList availableGstElements(const QStringList &names)
{
    QStringList present;
    for (const QString &name : names) {
        // A successful find returns a reference that the caller owns, hence the unref below; only
        // presence matters here, so no element is created.
        if (GstElementFactory *factory = gst_element_factory_find(name.toUtf8().constData())) {
            present << name;
            gst_object_unref(factory);
        }
    }
    return present;
}

QList<SerialPortChoice> serialPortChoices(const QList<SerialPortDescription> &ports)
{
    QList<SerialPortChoice> choices;
    for (const SerialPortDescription &port : ports) {
        if (port.portName.isEmpty())
            continue;
        const QString description = port.description.trimmed();
        // Port "ttyUSB0" with description " USB Serial " is labelled "ttyUSB0 — USB Serial". The
        // two-argument arg() substitutes in one pass, so a "%2" inside a port name stays as it is.
        choices << SerialPortChoice{port.portName, description.isEmpty()
                                                       ? port.portName
                                                       : QStringLiteral("%1 \u2014 %2").arg(port.portName, description)};
    }
    return choices;
}

QList<SerialPortDescription> presentSerialPorts()
{
    QList<SerialPortDescription> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports << SerialPortDescription{info.portName(), info.description()};
    return ports;
}

} // namespace pavo::platform
