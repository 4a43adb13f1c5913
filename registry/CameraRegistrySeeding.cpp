// Demonstration records for working on the interface without cameras; they
// live in memory only.
#include "CameraRegistry.h"

#include "DefaultCameraNames.h"
#include "RegisteredCameraRecord.h"
#include "RegistryLogging.h"
#include "WirelessNetworkNames.h"

namespace pavo::app {

using namespace record;

namespace {

constexpr int kMaxDummyWired = 40;
// Wired record b gets base + b, so with the cap of 40 the serials run from 9000000001 to
// 9000000040 and stay clear of the wireless 9000000099.
constexpr qint64 kDummySerialBase = 9000000000LL;
const QString kDummyWirelessSsid = QStringLiteral("TARK_DUMMYCAM1");
const QString kDummyWirelessSerial = QStringLiteral("9000000099");

} // namespace

// Returns how many records were appended. They are not passed to persistCameras here, and the
// kDummy flag marks them as demonstration records.
int CameraRegistry::seedDummyCameras(int wiredCount)
{
    if (wiredCount < 1)
        return 0;
    // A single dummy record is enough to stop, so a second call adds nothing, even with a larger
    // count.
    for (const QVariant &entry : std::as_const(m_cameras)) {
        if (entry.toMap().value(kDummy).toBool())
            return 0;
    }
    static const QString kModels[] = {QStringLiteral("KRT310"), QStringLiteral("KRT510"), QStringLiteral("ZQ4+")};
    const int capped = std::min(wiredCount, kMaxDummyWired);
    const QString now = nowUtcText();
    int added = 0;
    for (int b = 1; b <= capped; ++b) {
        const QString serial = QString::number(kDummySerialBase + b);
        // A taken serial is skipped without a replacement, so fewer than the capped number may be
        // added.
        if (isSerialNumberTaken(serial))
            continue;
        const int number = resolveWiredDefaultNumber(0);
        // Every third record is online, starting with the first: 1, 4, 7 and so on. Only those get
        // a device id below.
        const bool online = (b - 1) % 3 == 0;
        // The names cover display cases: the first fills the maximum length, the second and third
        // are identical, and the rest use the default wired name. The first three are also flagged
        // as user-edited, so decorateCameraForUi shows them unchanged.
        QString name;
        if (b == 1)
            name = QString(kMaxDisplayNameLength, QLatin1Char('W'));
        else if (b <= 3)
            name = QStringLiteral("복제이름카메라");
        else
            name = defaultnames::wiredName(number);
        QVariantMap dummy = makeRecord({kWired, true, name, b <= 3, serial, QStringLiteral("dummy:wired:%1").arg(b),
                                        kModels[(b - 1) % 3], QString(), QString(), now, online,
                                        online ? QStringLiteral("dummy-dev-%1").arg(b) : QString()});
        dummy.insert(kDummy, true);
        dummy.insert(kWiredDefaultNumber, number);
        m_cameras.append(dummy);
        ++added;
    }
    // beginRegisterWireless and registerWireless admit one wireless camera, so none is added
    // beside an existing one.
    if (wirelessCount() == 0 && !isSerialNumberTaken(kDummyWirelessSerial)
        && wireless::isValidConfigurableSsid(kDummyWirelessSsid)) {
        QVariantMap dummy = makeRecord({kWireless, true, kDummyWirelessSsid, false, kDummyWirelessSerial,
                                        wireless::stableKey(kDummyWirelessSsid, kDummyWirelessSerial),
                                        QStringLiteral("KRT510"), QString(), wireless::defaultRtspUrl(), now, true,
                                        QString()});
        dummy.insert(kDummy, true);
        m_cameras.append(dummy);
        ++added;
    }
    if (added > 0) {
        emit camerasChanged();
        qCInfo(lcCameraRegistry) << "seeded dummy cameras" << added;
    }
    return added;
}

} // namespace pavo::app
