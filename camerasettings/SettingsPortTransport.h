#pragma once

#include <QString>

class QSerialPort;

// Opening the settings port and one register request on it. Runs on the
// thread that owns the port (the GUI thread, or a pool thread for a
// write-only batch); every wait blocks that thread. The caller owns the port
// and closes it; nothing here keeps state.
namespace pavo::app {

// 115200 8N1, no flow control; DTR and RTS on unless PAVO_SERIAL_DTR /
// PAVO_SERIAL_RTS switch them off. On failure writes one error text and
// whether the failure was a refused permission.
bool openSettingsPort(QSerialPort *port, const QString &portName, QString *errorText = nullptr,
                      bool *accessDenied = nullptr);
bool readSettingsRegister(QSerialPort *port, quint16 address, quint32 *value, QString *errorText);
// Up to three attempts, 80 ms apart; after three failures the text is the
// general read failure.
bool readSettingsRegisterWithRetry(QSerialPort *port, quint16 address, quint32 *value, QString *errorText);
// The camera sends nothing back; a written frame is followed by a 100 ms pause.
bool writeSettingsRegister(QSerialPort *port, quint16 address, quint32 value, QString *errorText);

} // namespace pavo::app
