/*
 * Plays a Wi-Fi camera whose behaviour a control file steers while it runs. A timer calls poll(),
 * which rereads the file; changed text goes through parse() to apply(), which stores it in
 * m_control and switches the RTSP server and the association. followLink() then brings the network
 * interface in line. The HTTP handlers read m_control when a request comes, so a change holds from
 * the next request on without registering them again. What happens is printed to stdout through
 * report().
 */
#include "SimulatedWirelessCamera.h"

#include "RtspTestServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstring>

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pavo::sim {

namespace {

constexpr int kPollIntervalMs = 100;
constexpr char kWifiPath[] = "/httpapi/wifi";
constexpr char kDisplayPath[] = "/httpapi/disp";
constexpr char kWifiFormPath[] = "/wifi.esp";

// Up or down as "ip link set" would: the PC's end of a veth loses its
// carrier while this end is down, and what it sends is dropped.
bool setInterfaceUp(const QString &name, bool up, QString *error)
{
    // The socket carries no traffic; the interface ioctls just need a descriptor.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct ifreq request;
    std::memset(&request, 0, sizeof request);
    const QByteArray ifName = name.toLocal8Bit();
    std::strncpy(request.ifr_name, ifName.constData(), IFNAMSIZ - 1);
    // The current flags are read first so that only IFF_UP changes when they are written back.
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        if (up)
            request.ifr_flags |= IFF_UP;
        else
            request.ifr_flags &= ~IFF_UP;
        ok = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    // errno is read before close(), which may overwrite it.
    if (!ok)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return ok;
}

} // namespace

SimulatedWirelessCamera::SimulatedWirelessCamera(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_nmcli(options.nmcliFolder)
{
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &SimulatedWirelessCamera::poll);
    // The last entry of requests() is taken for the request signalled, so it must be recorded
    // before the signal is sent.
    connect(&m_http, &CameraHttpApi::requestReceived, this,
            [this](const QString &path) {
                report(QStringLiteral("http path=%1").arg(path));
                // The network form and the restart, with what they carried.
                const CameraHttpApi::Request request = m_http.requests().constLast();
                if (request.method == "POST"
                    && (path == QLatin1String(kWifiFormPath) || path == QLatin1String(CameraHttpApi::kSystemPath)))
                    report(QStringLiteral("post path=%1 body=%2").arg(path, QString::fromUtf8(request.body)));
            });
    m_http.setHandler(QLatin1String(kWifiPath), [this](const CameraHttpApi::Request &) {
        if (m_control.wifiStatus != 200)
            return CameraHttpApi::Reply::withStatus(m_control.wifiStatus);
        QJsonObject body{{QStringLiteral("ssid"), m_control.ssid}};
        // A negative channel leaves the key out of the answer; ssid "cam" with channel 6 gives
        // {"channel":6,"ssid":"cam"}.
        if (m_control.channel >= 0)
            body.insert(QStringLiteral("channel"), m_control.channel);
        return CameraHttpApi::Reply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
    });
    m_http.setHandler(QLatin1String(kDisplayPath), [this](const CameraHttpApi::Request &request) {
        if (request.method == "POST") {
            const QJsonObject posted = QJsonDocument::fromJson(request.body).object();
            // Merged key by key, so settings not posted keep their value: {"a":1,"b":2} after a
            // post of {"b":3} reads {"a":1,"b":3}. A body that is no JSON object parses as an
            // empty one and changes nothing, yet is answered with ok.
            for (auto it = posted.begin(); it != posted.end(); ++it)
                m_display.insert(it.key(), it.value());
            report(QStringLiteral("disp method=POST body=%1")
                       .arg(QString::fromUtf8(QJsonDocument(posted).toJson(QJsonDocument::Compact))));
            return CameraHttpApi::Reply::json(R"({"ok":1})");
        }
        report(QStringLiteral("disp method=GET"));
        return CameraHttpApi::Reply::json(QJsonDocument(m_display).toJson(QJsonDocument::Compact));
    });
    // The settings page takes the network form with an empty answer, or
    // the status the control file asks for, as late as it asks; the page
    // itself is not served.
    m_http.setHandler(QLatin1String(kWifiFormPath), [this](const CameraHttpApi::Request &request) {
        if (request.method != "POST")
            return CameraHttpApi::Reply::withStatus(404);
        CameraHttpApi::Reply reply = CameraHttpApi::Reply::withStatus(m_control.formStatus);
        reply.delayMs = m_control.formDelayMs;
        return reply;
    });
}

SimulatedWirelessCamera::~SimulatedWirelessCamera() = default;

bool SimulatedWirelessCamera::start(QString *error)
{
    if (!m_http.listen(m_options.address, m_options.httpPort)) {
        *error = QStringLiteral("cannot listen on %1:%2 for HTTP").arg(m_options.address).arg(m_options.httpPort);
        return false;
    }
    // Run once directly, so the file is applied before "ready" is printed and a failed RTSP start
    // shows as a null m_rtsp below. Later failures are only reported, and the camera goes on.
    poll();
    if (m_control.rtsp == QLatin1String("serve") && !m_rtsp) {
        *error = QStringLiteral("cannot serve RTSP on %1:%2").arg(m_options.address).arg(m_options.rtspPort);
        return false;
    }
    m_pollTimer.start();
    report(QStringLiteral("ready address=%1 http=%2 rtsp=%3")
               .arg(m_options.address)
               .arg(m_options.httpPort)
               .arg(m_options.rtspPort));
    return true;
}

SimulatedWirelessCamera::Control SimulatedWirelessCamera::parse(const QByteArray &text, QStringList *problems)
{
    // Starts from the defaults, not from the current state, so deleting a line from the file
    // resets its setting.
    Control control;
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Only the first '=' splits: "model=A=B" gives the value "A=B". Without one, equals is -1
        // and left() returns the whole line as the key, with an empty value.
        const QString key = line.left(equals).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        // A known key with a value out of range fails its condition and falls through to problems:
        // "channel=12" is reported and leaves the channel as it was. When a key is repeated, the
        // last accepted line wins.
        if (key == QLatin1String("rtsp") && (value == QLatin1String("serve") || value == QLatin1String("refuse")))
            control.rtsp = value;
        else if (key == QLatin1String("ssid"))
            control.ssid = value;
        else if (key == QLatin1String("association"))
            control.association = value;
        else if (key == QLatin1String("model"))
            control.model = value;
        else if (key == QLatin1String("channel") && value.toInt() >= 0 && value.toInt() <= 11)
            control.channel = value.toInt();
        else if (key == QLatin1String("wifiStatus") && value.toInt() >= 100)
            control.wifiStatus = value.toInt();
        else if (key == QLatin1String("formStatus") && value.toInt() >= 100)
            control.formStatus = value.toInt();
        else if (key == QLatin1String("formDelay") && value.toInt() >= 0)
            control.formDelayMs = value.toInt();
        else if (key == QLatin1String("revision"))
            control.revision = value;
        else
            problems->append(line);
    }
    return control;
}

void SimulatedWirelessCamera::poll()
{
    QFile file(m_options.controlPath);
    // A missing file is a camera with every default.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // A missing file reads as empty text, the same as an empty m_controlText, so m_controlSeen is
    // what gets the defaults applied on the first poll.
    if (!m_controlSeen || text != m_controlText) {
        m_controlSeen = true;
        m_controlText = text;
        QStringList problems;
        const Control control = parse(text, &problems);
        for (const QString &problem : problems)
            report(QStringLiteral("control-ignored line=%1").arg(problem));
        apply(control);
    }
    // Runs even when the file is unchanged, because the active network can also change through the
    // nmcli tool.
    followLink();
}

void SimulatedWirelessCamera::apply(const Control &control)
{
    const Control previous = std::exchange(m_control, control);
    m_http.setSystemModel(control.model);
    // The state reached, not the one asked for: if the server cannot start, the control line below
    // says "refuse". The next attempt comes with the next change of the file.
    const bool serving = setRtspServing(control.rtsp == QLatin1String("serve"));
    // The association is written only when the file changes it, so a join
    // the application makes through the tool afterwards stands.
    if (control.association && control.association != previous.association && !m_options.nmcliFolder.isEmpty()) {
        const QString network = *control.association == QLatin1String("none") ? QString() : *control.association;
        QString error;
        if (!m_nmcli.setActiveNetwork(network, &error))
            report(QStringLiteral("association-failed error=%1").arg(error));
    }
    // Printed after the RTSP server and the association are dealt with, so whoever reads this
    // revision knows both were tried. The link follows later, with a line of its own.
    report(QStringLiteral("control revision=%1 rtsp=%2 ssid=%3 association=%4 model=%5 wifiStatus=%6")
               .arg(control.revision.isEmpty() ? QStringLiteral("-") : control.revision,
                    serving ? QStringLiteral("serve") : QStringLiteral("refuse"), control.ssid,
                    control.association.value_or(QStringLiteral("-")), control.model)
               .arg(control.wifiStatus));
}

bool SimulatedWirelessCamera::setRtspServing(bool serving)
{
    if (!serving) {
        // Gone with its listening socket: a connection is refused.
        m_rtsp.reset();
        return false;
    }
    // A running server is kept, so a change to another setting does not interrupt its viewers.
    if (m_rtsp)
        return true;
    auto server = std::make_unique<test::RtspTestServer>();
    test::RtspTestServer::Stream stream;
    // 16:9 bars, as the end-to-end cases read a wired test camera's.
    stream.width = 640;
    stream.height = 360;
    stream.fps = 15;
    stream.pattern = QStringLiteral("smpte");
    stream.address = m_options.address;
    stream.port = m_options.rtspPort;
    if (!server->start(stream)) {
        report(QStringLiteral("rtsp-failed error=%1").arg(server->errorString()));
        return false;
    }
    // Stored only once started, so a non-null m_rtsp means that RTSP is served.
    m_rtsp = std::move(server);
    return true;
}

void SimulatedWirelessCamera::followLink()
{
    if (m_options.linkName.isEmpty())
        return;
    // With an nmcli folder the tool's active network decides, whoever set it. Without one the
    // control file does: "association=none" means down, and any other value or no such line means
    // up.
    const bool up = m_options.nmcliFolder.isEmpty()
                        ? m_control.association.value_or(QString()) != QLatin1String("none")
                        : !m_nmcli.activeNetwork().isEmpty();
    if (m_linkUp == up)
        return;
    QString error;
    const bool done = setInterfaceUp(m_options.linkName, up, &error);
    // Tried once per change: a link that cannot be switched is reported,
    // not retried every poll.
    m_linkUp = up;
    if (!done) {
        report(QStringLiteral("link-failed error=%1").arg(error));
        return;
    }
    report(QStringLiteral("link %1").arg(up ? QStringLiteral("up") : QStringLiteral("down")));
}

void SimulatedWirelessCamera::report(const QString &line)
{
    // Flushed line by line, since stdout to a pipe is buffered in blocks and a waiting reader
    // would see nothing for a while.
    std::fputs(qPrintable(QStringLiteral("camera-sim ") + line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace pavo::sim
