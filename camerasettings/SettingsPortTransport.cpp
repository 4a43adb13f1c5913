/*
 * Opens a serial port with fixed line settings and exchanges single register frames on it. The
 * caller opens the port first; reads and writes then check that it is open, build their frame with
 * the protocol helpers and send it through one shared write step. A read goes on to collect a
 * reply of fixed size within a time window and parse it, and the retrying read repeats that whole
 * exchange. Failures return false with one general text for the caller, while the system's own
 * error detail goes to the log.
 */
#include "SettingsPortTransport.h"

#include "CameraSettingsLog.h"
#include "LogValue.h"
#include "RegisterProtocol.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>

namespace pavo::app {

namespace {

constexpr int kWriteWaitMs = 1000;
constexpr int kReplyWindowMs = 999;
constexpr int kReplyPollMs = 50;
constexpr int kRetryPauseMs = 80;
constexpr int kAfterWriteMs = 100;
constexpr int kReadAttempts = 3;

// The text handed out is the untranslated source. Callers depend on that: readWiredCamera, for
// one, passes it to isSettingsPortOpenError to tell an open failure from a failed read.
void report(QString *errorText, const char *source)
{
    if (errorText)
        *errorText = QString::fromUtf8(source);
}

// Only a value parsed as Off drops the line; every other result of parseEnvSwitch leaves it on.
bool lineWanted(const char *variable)
{
    return parseEnvSwitch(qEnvironmentVariable(variable)) != EnvSwitch::Off;
}

// Codes without a case of their own share the general open failure, so the operator gets a text
// for any code.
const char *openErrorText(QSerialPort::SerialPortError code)
{
    switch (code) {
    case QSerialPort::DeviceNotFoundError: return serialtext::kPortNotFound;
    case QSerialPort::PermissionError: return serialtext::kPortPermission;
    case QSerialPort::OpenError:
    case QSerialPort::ResourceError: return serialtext::kPortOpen;
    case QSerialPort::TimeoutError: return serialtext::kPortOpenTimeout;
    default: return serialtext::kPortOpenFailed;
    }
}

// write() only queues the bytes; waitForBytesWritten() moves them out without an event loop, which
// a pool thread may not have. An error result of -1 is below the frame size too, so the one
// comparison covers both a refused and a short write.
bool sendFrame(QSerialPort *port, const QByteArray &frame)
{
    const qint64 written = port->write(frame);
    if (written < frame.size() || !port->waitForBytesWritten(kWriteWaitMs)) {
        qCWarning(lcCameraSettings()).noquote().nospace()
            << "serial-write-failed osDetail= " << sanitizeLogValue(port->errorString());
        return false;
    }
    return true;
}

} // namespace

bool openSettingsPort(QSerialPort *port, const QString &portName, QString *errorText, bool *accessDenied)
{
    // Reset before the first return, so that a missing port or a successful open never leaves the
    // caller's earlier value standing.
    if (accessDenied)
        *accessDenied = false;
    if (!port || portName.isEmpty()) {
        report(errorText, serialtext::kNoPort);
        return false;
    }
    // QSerialPort keeps settings made on a closed port and applies them when it opens.
    port->setPortName(portName);
    port->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    const QString shownName = sanitizeLogValue(portName);
    if (port->open(QIODevice::ReadWrite)) {
        // DTR and RTS can be set only on an open port. A failure to set either is logged and the
        // open still counts as successful.
        const bool dtr = lineWanted("PAVO_SERIAL_DTR");
        const bool rts = lineWanted("PAVO_SERIAL_RTS");
        if (!port->setDataTerminalReady(dtr))
            qCWarning(lcCameraSettings()).noquote() << "serial-dtr-set-failed port=" << shownName << "wanted=" << int(dtr)
                                                    << "osDetail=" << sanitizeLogValue(port->errorString());
        if (!port->setRequestToSend(rts))
            qCWarning(lcCameraSettings()).noquote() << "serial-rts-set-failed port=" << shownName << "wanted=" << int(rts)
                                                    << "osDetail=" << sanitizeLogValue(port->errorString());
        const QSerialPort::PinoutSignals pins = port->pinoutSignals();
        qCInfo(lcCameraSettings()).noquote()
            << "serial-open-ok port=" << shownName << "dtr=" << int(dtr) << "rts=" << int(rts)
            << "cts=" << int(pins.testFlag(QSerialPort::ClearToSendSignal))
            << "dsr=" << int(pins.testFlag(QSerialPort::DataSetReadySignal))
            << "dcd=" << int(pins.testFlag(QSerialPort::DataCarrierDetectSignal))
            << "ri=" << int(pins.testFlag(QSerialPort::RingIndicatorSignal));
        // Empties both buffers, so the first request does not start behind bytes that were already
        // there.
        port->clear(QSerialPort::AllDirections);
        return true;
    }
    const QSerialPort::SerialPortError code = port->error();
    const QString detail = port->errorString().trimmed();
    // A refusal can also arrive under another code, so the system's message is searched as well,
    // in English and Korean. With OpenError and the detail "Permission denied", accessDenied
    // becomes true while the error text stays kPortOpen, because that text is chosen from the code
    // alone.
    bool denied = code == QSerialPort::PermissionError;
    if (!denied && !detail.isEmpty())
        denied = detail.contains(QLatin1String("Permission"), Qt::CaseInsensitive) || detail.contains(QStringLiteral("권한"));
    if (accessDenied)
        *accessDenied = denied;
    qCWarning(lcCameraSettings()).noquote() << "serial-open-failed port=" << shownName << "code=" << int(code)
                                            << "osDetail=" << sanitizeLogValue(detail);
    report(errorText, openErrorText(code));
    return false;
}

bool readSettingsRegister(QSerialPort *port, quint16 address, quint32 *value, QString *errorText)
{
    // Unlike errorText, value is required. It is assigned only after the reply has parsed, so a
    // failed read leaves the caller's number as it was.
    if (!port || !port->isOpen() || !value) {
        report(errorText, serialtext::kNotOpen);
        return false;
    }
    const QByteArray request = buildReadRequest(address);
    const QString shownAddress = formatRegisterAddress(address);
    qCInfo(lcCameraSettings()).noquote() << "serial-tx port=" << sanitizeLogValue(port->portName())
                                         << "address=0x" + shownAddress << "bytes=" << formatSerialBytes(request);
    // Bytes left over from an earlier reply must not be taken for this one.
    port->clear(QSerialPort::Input);
    if (!sendFrame(port, request)) {
        report(errorText, serialtext::kWriteFailed);
        return false;
    }
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    // A reply may arrive in pieces, so each pass asks for no more than is still missing. Buffered
    // bytes are checked first because waitForReadyRead() waits for new ones. The clock is checked
    // only between waits, so a silent camera ends the loop at most about one 50 ms poll after the
    // 999 ms window.
    while (reply.size() < kReadReplySize && clock.elapsed() <= kReplyWindowMs) {
        if (port->bytesAvailable() > 0 || port->waitForReadyRead(kReplyPollMs))
            reply += port->read(kReadReplySize - reply.size());
    }
    if (reply.size() < kReadReplySize) {
        qCWarning(lcCameraSettings()).noquote() << "serial-rx-timeout address=0x" + shownAddress
                                                << "received=" << reply.size() << "bytes=" << formatSerialBytes(reply);
        report(errorText, serialtext::kReadTimeout);
        return false;
    }
    const std::optional<quint32> parsed = parseReadReply(reply);
    // Here the reply had its full length but was not a valid frame, which is reported apart from a
    // timeout.
    if (!parsed) {
        qCWarning(lcCameraSettings()).noquote() << "serial-rx-badframe address=0x" + shownAddress
                                                << "bytes=" << formatSerialBytes(reply);
        report(errorText, serialtext::kBadFrame);
        return false;
    }
    *value = *parsed;
    qCInfo(lcCameraSettings()).noquote() << "serial-rx address=0x" + shownAddress << "bytes=" << formatSerialBytes(reply)
                                         << "value=0x" + QStringLiteral("%1").arg(*parsed, 8, 16, QLatin1Char('0'));
    return true;
}

// Every attempt is a complete exchange: input cleared, request sent again, reply awaited. The
// particular error of the last attempt reaches only the log. A silent camera blocks the thread for
// a little over three seconds: three windows of 999 ms plus two pauses of 80 ms.
bool readSettingsRegisterWithRetry(QSerialPort *port, quint16 address, quint32 *value, QString *errorText)
{
    QString lastError;
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        lastError.clear();
        const bool ok = readSettingsRegister(port, address, value, &lastError);
        qCInfo(lcCameraSettings()).noquote() << "serial-read-attempt address=0x" + formatRegisterAddress(address)
                                             << "attempt=" << QStringLiteral("%1/%2").arg(attempt).arg(kReadAttempts)
                                             << "ok=" << (ok ? "true" : "false");
        if (ok)
            return true;
        // No pause after the last attempt, since nothing follows it.
        if (attempt < kReadAttempts)
            QThread::msleep(kRetryPauseMs);
    }
    qCWarning(lcCameraSettings()).noquote() << "serial-read-register-failed address=0x" + formatRegisterAddress(address)
                                            << "error=" << lastError;
    report(errorText, serialtext::kReadFailed);
    return false;
}

// True means that the frame was sent, not that the camera took the value; confirming it needs a
// separate read, as runVerifiedWiredApply does.
bool writeSettingsRegister(QSerialPort *port, quint16 address, quint32 value, QString *errorText)
{
    if (!port || !port->isOpen()) {
        report(errorText, serialtext::kNotOpen);
        return false;
    }
    const QByteArray request = buildWriteRequest(address, value);
    qCInfo(lcCameraSettings()).noquote() << "serial-tx port=" << sanitizeLogValue(port->portName())
                                         << "address=0x" + formatRegisterAddress(address)
                                         << "bytes=" << formatSerialBytes(request);
    if (!sendFrame(port, request)) {
        report(errorText, serialtext::kWriteFailed);
        return false;
    }
    // The pause follows every frame, the last one included, so a batch of four writes spends at
    // least 400 ms here.
    QThread::msleep(kAfterWriteMs);
    return true;
}

} // namespace pavo::app
