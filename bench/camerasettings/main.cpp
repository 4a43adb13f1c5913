// A verified wired settings batch (read before, four register writes with the
// save command, pause, read back) through the camera settings service, against
// a bare QSerialPort sending the same frames with the same waits, on the same
// pseudo-terminal camera peer in the same run.
#include "BenchSupport.h"
#include "CameraSettingsService.h"
#include "RegisterPtyPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>

#include <cstdio>

using namespace pavo;

namespace {

// An odd count gives the median a true middle: index 4 of the nine sorted times.
constexpr int kRounds = 9;

// Takes ints so that values above 0x7F can stand in the braces without a narrowing error where
// char is signed.
QByteArray frame(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

bool openBare(QSerialPort &port, const QString &path)
{
    port.setPortName(path);
    port.setBaudRate(QSerialPort::Baud115200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    // The control lines can only be set on an open port; their results are ignored.
    port.setDataTerminalReady(true);
    port.setRequestToSend(true);
    port.clear();
    return true;
}

// Asks for one register and succeeds once nine bytes are in. Only the length is checked, not the
// contents.
bool bareRead(QSerialPort &port, int low)
{
    // Drops leftover input so that a late reply to an earlier request is not counted for this one.
    port.clear(QSerialPort::Input);
    port.write(frame({0x02, 0x20, 0x80, low, 0x03}));
    port.waitForBytesWritten(1000);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    // Waiting in slices of 50 ms lets the loop look at the clock in between; a last slice begun at
    // 999 ms ends near 1049 ms. Each read asks only for the bytes still missing.
    while (reply.size() < 9 && clock.elapsed() <= 999) {
        if (port.bytesAvailable() > 0 || port.waitForReadyRead(50))
            reply += port.read(9 - reply.size());
    }
    return reply.size() == 9;
}

bool bareReadAll(const QString &path)
{
    QSerialPort port;
    if (!openBare(port, path))
        return false;
    // The comma operator puts an 80 ms pause before the second and third read, and && skips the
    // rest after a failure. The port is closed either way.
    const bool ok = bareRead(port, 0x11) && (QThread::msleep(80), bareRead(port, 0x12))
        && (QThread::msleep(80), bareRead(port, 0x18));
    port.close();
    return ok;
}

// Opens the port anew for each of its three phases. The fixed pauses alone come to 820 ms: 160 ms
// in each read pass, 400 ms after the four writes and 100 ms before the read back.
bool bareBatch(const QString &path)
{
    if (!bareReadAll(path))
        return false;
    QSerialPort port;
    if (!openBare(port, path))
        return false;
    const QByteArray writes[] = {frame({0x02, 0x10, 0x80, 0x11, 0x34, 0x03, 0, 0, 0x03}),
                                 frame({0x02, 0x10, 0x80, 0x12, 0x40, 0x05, 0, 0, 0x03}),
                                 frame({0x02, 0x10, 0x80, 0x18, 0, 0, 0x01, 0x01, 0x03}),
                                 frame({0x02, 0x10, 0x80, 0x1F, 0, 0, 0, 0x01, 0x03})};
    for (const QByteArray &write : writes) {
        port.write(write);
        port.waitForBytesWritten(1000);
        QThread::msleep(100);
    }
    port.close();
    QThread::msleep(100);
    return bareReadAll(path);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    sim::RegisterPtyPeer peer;
    if (!peer.start()) {
        std::printf("camerasettings-wired-batch: no pseudo-terminal\n");
        return 1;
    }
    // The peer is declared before the service, so it is destroyed after it and the path stays
    // valid throughout.
    const QString path = peer.slavePath();
    app::CameraSettingsService::Options options;
    options.serialPorts = [path] {
        app::SerialPortFacts facts;
        facts.portName = path;
        facts.systemLocation = path;
        facts.vendorId = 0x1209;
        return QList<app::SerialPortFacts>{facts};
    };
    app::CameraSettingsService service(options);
    service.bindCamera(QStringLiteral("usb-1"), QStringLiteral("wired"),
                       {{QStringLiteral("registeredCameraId"), QStringLiteral("reg_bench")},
                        {QStringLiteral("cameraModel"), QStringLiteral("KRT310")}});
    // The operator's pick: no port is the camera's before it.
    service.setSelectedSerialPort(path);
    // This first load is not timed; it shows that the peer answers before a round is spent on it.
    service.loadSettings();
    // WaitForMoreEvents sleeps until something arrives, so the wait does not burn CPU. busy() is
    // looked at again after each batch of events.
    while (service.busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!service.wiredRxCapable()) {
        std::printf("camerasettings-wired-batch: the peer did not answer\n");
        return 1;
    }
    std::vector<double> project;
    std::vector<double> baseline;
    for (int round = 0; round < kRounds; ++round) {
        // Alternate values so that every round writes all four registers.
        const int level = round % 2;
        // Even rounds send 0, 0, 0, 3 and 5, odd rounds 1, 1, 1, 4 and 6.
        const QVariantMap values{{QStringLiteral("flip"), level},  {QStringLiteral("mirror"), level},
                                 {QStringLiteral("focus"), level}, {QStringLiteral("shading"), 3 + level},
                                 {QStringLiteral("sense"), 5 + level}};
        QElapsedTimer clock;
        clock.start();
        service.applyWiredImageSettings(values);
        // The batch runs on the pool; its time is until the service is idle.
        while (service.busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        project.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Success is recognised by this exact status text, so a change of wording in the service
        // has to be made here too.
        if (service.statusTrSource() != QStringLiteral("유선 설정 적용 완료")) {
            std::printf("camerasettings-wired-batch: project batch failed: %s\n", qPrintable(service.lastError()));
            return 1;
        }
        // The bare batch follows in the same round, so a slow spell of the machine tends to weigh
        // on both sides.
        clock.restart();
        if (!bareBatch(path)) {
            std::printf("camerasettings-wired-batch: bare batch failed\n");
            return 1;
        }
        baseline.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    // With medians, a single slow round does not shift the result. A project median of 902 ms over
    // a baseline of 820 ms prints a ratio of 1.100.
    const double p = bench::median(project);
    const double b = bench::median(baseline);
    std::printf("camerasettings-wired-batch: ratio %.3f (project %.1f ms, baseline %.1f ms)\n", p / b, p, b);
    return 0;
}
