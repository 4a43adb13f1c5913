#pragma once

#include "PlatformAdapter.h"

#include <QList>
#include <QString>
#include <QStringList>

// Codec and serial-port probing shared by both adapters. Any thread; the
// element filter needs GStreamer initialised.
namespace pavo::platform {

// The names, in their order, that have an element factory in GStreamer's
// registry.
QStringList availableGstElements(const QStringList &names);

struct SerialPortDescription
{
    QString portName;
    QString description;
};

// Ports with a name, labelled "<name> — <trimmed description>" or by their
// name alone.
QList<SerialPortChoice> serialPortChoices(const QList<SerialPortDescription> &ports);
// The ports present now, as the serial-port library lists them.
QList<SerialPortDescription> presentSerialPorts();

} // namespace pavo::platform
