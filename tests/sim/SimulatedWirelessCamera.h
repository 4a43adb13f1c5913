#pragma once

#include "CameraHttpApi.h"
#include "FakeNmcliState.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

namespace pavo::test {
class RtspTestServer;
}

namespace pavo::sim {

// A wireless camera on its access-point address: the HTTP API and the RTSP
// stream "/live", steered by a control file it reads again whenever the
// file changes (see camera-simulator-main.cpp for its keys), and the link
// to the PC, which carries traffic while the fake network-manager tool
// says the PC is on a network. Reports what it does on standard output,
// one "camera-sim ..." line each. GUI (main) thread only.
class SimulatedWirelessCamera : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString address;
        quint16 httpPort = 80;
        quint16 rtspPort = 554;
        QString controlPath;
        // The camera's end of the link; empty leaves the link alone.
        QString linkName;
        // The fake network-manager tool's folder; empty: the link follows
        // the control file's association alone.
        QString nmcliFolder;
    };

    explicit SimulatedWirelessCamera(const Options &options, QObject *parent = nullptr);
    ~SimulatedWirelessCamera() override;

    bool start(QString *error);

private:
    struct Control
    {
        QString rtsp = QStringLiteral("serve");
        QString ssid = QStringLiteral("TARK_PAVO01");
        // Unset: the control file does not steer the association.
        std::optional<QString> association;
        QString model = QStringLiteral("KRT510");
        int wifiStatus = 200;
        // The answer to the network form: its status, after this long.
        int formStatus = 200;
        int formDelayMs = 0;
        // Answered on "/httpapi/wifi" beside the name; -1 leaves it out.
        int channel = -1;
        QString revision;
    };

    static Control parse(const QByteArray &text, QStringList *problems);
    void poll();
    void apply(const Control &control);
    bool setRtspServing(bool serving);
    void followLink();
    void report(const QString &line);

    Options m_options;
    CameraHttpApi m_http;
    FakeNmcliState m_nmcli;
    std::unique_ptr<test::RtspTestServer> m_rtsp;
    QTimer m_pollTimer;
    QByteArray m_controlText;
    bool m_controlSeen = false;
    Control m_control;
    std::optional<bool> m_linkUp;
    // The display settings "/httpapi/disp" answers; a POST merges its JSON
    // body into them.
    QJsonObject m_display{{QStringLiteral("flip"), 0}, {QStringLiteral("mirror"), 0},
                          {QStringLiteral("showgrid"), 0}, {QStringLiteral("shading"), 3},
                          {QStringLiteral("sense"), 5}};
};

} // namespace pavo::sim
