#include "FakeNmcli.h"
#include "LinuxPlatformAdapter.h"
#include "TestRegistry.h"
#include "WirelessCameraAddress.h"

#include <QProcess>

using namespace pavo::platform;
using pavo::test::FakeNmcli;

// The PC's address on the camera subnet, from a veth pair in a network
// namespace that run-with-fake-nmcli.sh made for this process alone.
class CameraSubnetTest : public QObject
{
    Q_OBJECT

    static bool ip(const QStringList &args)
    {
        return QProcess::execute(QStringLiteral("/usr/sbin/ip"), args) == 0;
    }
    static QString subnetAddress(int host)
    {
        const QString camera = QString::fromLatin1(pavo::app::kWirelessCameraAddress);
        return camera.left(camera.lastIndexOf(QLatin1Char('.')) + 1) + QString::number(host);
    }
    static QJsonObject state(bool wifiActive)
    {
        return QJsonObject{{"radio", "enabled"},
                           {"devices", wifiActive ? "wifi:connected\n" : "wifi:disconnected\n"},
                           {"active", wifiActive ? "TARK_N:802-11-wireless\n" : "Wired:802-3-ethernet\n"},
                           {"ssids", QJsonObject{{"TARK_N", "TARK_N"}}}};
    }

    LinuxPlatformAdapter m_adapter;

private slots:
    void initTestCase()
    {
        if (!FakeNmcli::present() || qgetenv("PAVO_TEST_PRIVATE_NETNS") != "1")
            QSKIP("needs run-with-fake-nmcli.sh --private-net");
        QVERIFY(ip({"link", "add", "pavo-cam0", "type", "veth", "peer", "name", "pavo-cam1"}));
        // A down interface with a camera-subnet address comes first and is
        // skipped; the other end is up with another subnet's address.
        QVERIFY(ip({"link", "add", "pavo-down0", "type", "veth", "peer", "name", "pavo-down1"}));
        QVERIFY(ip({"addr", "add", subnetAddress(77) + "/24", "dev", "pavo-down0"}));
        QVERIFY(ip({"addr", "add", "10.77.0.2/24", "dev", "pavo-cam1"}));
        QVERIFY(ip({"addr", "add", subnetAddress(23) + "/24", "dev", "pavo-cam0"}));
        QVERIFY(ip({"link", "set", "pavo-cam0", "up"}));
        QVERIFY(ip({"link", "set", "pavo-cam1", "up"}));
    }
    void cleanupTestCase()
    {
        // The namespace goes with the process; the links go with it, but are
        // removed here all the same.
        ip({"link", "del", "pavo-cam0"});
        ip({"link", "del", "pavo-down0"});
    }

    void reportsTheAddressOfAnyInterfaceWhileConnected()
    {
        FakeNmcli fake;
        fake.setScenario(state(true), {});
        const WifiStatus status = m_adapter.queryWifiStatus();
        QVERIFY(status.connected);
        QCOMPARE(status.cameraSubnetAddress, subnetAddress(23));
    }

    void reportsNoAddressWithoutAWifiConnection()
    {
        FakeNmcli fake;
        fake.setScenario(state(false), {});
        const WifiStatus status = m_adapter.queryWifiStatus();
        QVERIFY(!status.connected);
        QVERIFY(status.cameraSubnetAddress.isEmpty());
    }
};

PAVO_REGISTER_TEST(CameraSubnetTest);
#include "tst_camerasubnet.moc"
