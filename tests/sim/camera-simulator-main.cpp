// pavo-camera-sim: a wireless camera for the end-to-end tests, run in the
// camera's network namespace that tests/sim/run-with-camera-network.sh makes
// (nsenter --net="$PAVO_TEST_CAMERA_NETNS" pavo-camera-sim ...).
//
//   pavo-camera-sim --control FILE [--address 192.168.10.1] [--http-port 80]
//                   [--rtsp-port 554] [--link IFNAME] [--nmcli-dir DIR]
//
// It serves the HTTP API ("/httpapi/system", "/httpapi/wifi", "/httpapi/disp",
// whose display settings a POST changes, and the network form a POST to
// "/wifi.esp" sends, answered empty) and the RTSP
// stream "/live" on the address, and reads the control file again whenever
// it changes (write it whole and rename it into place). The control file
// holds key=value lines, '#' starts a comment; a missing key takes its
// default:
//   rtsp=serve|refuse     serve the stream (default) or refuse connections
//                         to the RTSP port
//   ssid=NAME             the camera's network name, answered on
//                         "/httpapi/wifi" as {"ssid": NAME} (TARK_PAVO01)
//   channel=0..11         the Wi-Fi channel "/httpapi/wifi" answers beside
//                         the name, 0 for AUTO (left out unless set)
//   wifiStatus=CODE       the HTTP status of "/httpapi/wifi" (200)
//   formStatus=CODE       the HTTP status of the answer to the network
//                         form posted to "/wifi.esp" (200)
//   formDelay=MS          how long that answer waits (0)
//   model=NAME            the model "/httpapi/system" answers (KRT510)
//   association=NAME|none the PC joins network NAME, or leaves its network:
//                         written into the fake nmcli's state (--nmcli-dir)
//                         each time the value changes, so a join the
//                         application makes through the tool later stands
//   revision=TEXT         echoed in the "control" line once applied
// With --link, the camera's end of the link is up exactly while the fake
// nmcli says the PC is on a network (without --nmcli-dir: unless
// association=none). Every step is one line on standard output:
// "camera-sim ready ...", "camera-sim control revision=... rtsp=...",
// "camera-sim link up|down", "camera-sim http path=...", "camera-sim disp
// method=GET|POST [body=...]", and "camera-sim post path=/wifi.esp|/httpapi/system
// body=..." for the network form and the restart request. Exits 1 when it
// cannot listen.
#include "SimulatedWirelessCamera.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <gst/gst.h>

#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_termPipe[2] = {-1, -1};

} // namespace

int main(int argc, char **argv)
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption control(QStringLiteral("control"), QStringLiteral("The control file."),
                                     QStringLiteral("file"));
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("The camera's address."),
                                     QStringLiteral("address"), QStringLiteral("192.168.10.1"));
    const QCommandLineOption httpPort(QStringLiteral("http-port"), QStringLiteral("The HTTP API's port."),
                                      QStringLiteral("port"), QStringLiteral("80"));
    const QCommandLineOption rtspPort(QStringLiteral("rtsp-port"), QStringLiteral("The RTSP server's port."),
                                      QStringLiteral("port"), QStringLiteral("554"));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("The camera's end of the link."),
                                  QStringLiteral("name"));
    const QCommandLineOption nmcli(QStringLiteral("nmcli-dir"), QStringLiteral("The fake nmcli's folder."),
                                   QStringLiteral("folder"));
    parser.addOptions({control, address, httpPort, rtspPort, link, nmcli});
    parser.process(app);
    if (!parser.isSet(control)) {
        std::fputs("pavo-camera-sim: --control is required\n", stderr);
        return 2;
    }

    pavo::sim::SimulatedWirelessCamera::Options options;
    options.controlPath = parser.value(control);
    options.address = parser.value(address);
    options.httpPort = quint16(parser.value(httpPort).toUInt());
    options.rtspPort = quint16(parser.value(rtspPort).toUInt());
    options.linkName = parser.value(link);
    options.nmcliFolder = parser.value(nmcli);
    pavo::sim::SimulatedWirelessCamera camera(options);
    QString error;
    if (!camera.start(&error)) {
        std::fprintf(stderr, "pavo-camera-sim: %s\n", qPrintable(error));
        return 1;
    }
    // A test ends the camera with SIGTERM: leave through the event loop so
    // the RTSP server's thread is joined. The handler only writes a byte.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_termPipe) != 0) {
        std::perror("pavo-camera-sim: socketpair");
        return 1;
    }
    QSocketNotifier terminated(g_termPipe[1], QSocketNotifier::Read);
    QObject::connect(&terminated, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, [](int) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_termPipe[0], &byte, 1);
    });
    return app.exec();
}
