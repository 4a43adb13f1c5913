/*
 * Checks how a wired camera that comes back is matched with a stored registration, and when the
 * operator is asked to confirm the match. The first class drives WiredReconnectPairing alone: a
 * fixture supplies the device list and records the callbacks, and rebuild() turns that list into
 * candidates before a dialog or a pairing is tried. The second class takes the same path through
 * CameraManager with test cameras, where device lists, slot assignments and previews play
 * together. Results are read from signals, registry records and log lines, so the exact wording of
 * those lines is part of what is checked.
 */
#include "DeviceDiscovery.h"
#include "LogCapture.h"
#include "ManagerFixture.h"
#include "RegistryFixture.h"
#include "RegistryMessages.h"
#include "TestRegistry.h"
#include "WiredReconnectPairing.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace pavo::app;
using pavo::test::idOf;
using pavo::test::kCaps;
using pavo::test::keyOf;
using pavo::test::LogCapture;
using pavo::test::ManagerFixture;

namespace {

// These ids stand in the stored key of reg_a and of no other stored record, so a device that
// carries them can only be offered for reg_a.
const QString kVid = QStringLiteral("1209");
const QString kPid = QStringLiteral("0001");

// Builds one entry of the device list, not yet registered. The device path is derived from the
// key, so the two cannot disagree. The USB ids and the cable serial stay empty unless a test gives
// them, and empty ids are a case of their own in the matching.
QVariantMap device(const QString &id, const QString &stableKey, const QString &name, const QString &usbVid = {},
                   const QString &usbPid = {}, const QString &cableSerial = {})
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("stableKey"), stableKey},
            {QStringLiteral("name"), name},
            {QStringLiteral("devicePath"), normalizeVideoDevicePath(stableKey)},
            {QStringLiteral("usbVid"), usbVid},
            {QStringLiteral("usbPid"), usbPid},
            {QStringLiteral("wiredCableSerial"), cableSerial},
            {QStringLiteral("registered"), false},
            {QStringLiteral("discoveryOrdinal"), 1}};
}

// A key that names the camera's USB ids, as the by-id links do.
QString byIdKey(const QString &vid, const QString &pid, const QString &serial)
{
    // With "1209", "0001" and "a" this gives
    // v4l2:/dev/v4l/by-id/usb-vid_1209_pid_0001_a-video-index0. The ids can be read back from such
    // a key when the device entry itself has none.
    return QStringLiteral("v4l2:/dev/v4l/by-id/usb-vid_%1_pid_%2_%3-video-index0").arg(vid, pid, serial);
}

// The pairing over a registry of stored (so offline) registrations and a
// device list the test sets, with what the pairing asks of the manager.
struct PairingFixture
{
    // The callbacks capture this, so the fixture has to stay at the address where it was built.
    // They are handed over before the registry is set and read the device list anew on each call,
    // which lets a test swap the list without telling the pairing.
    explicit PairingFixture(const QVariantList &stored) : world(stored)
    {
        WiredReconnectPairing::Links links;
        links.devices = [this]() { return devices; };
        links.paired = [this](const QString &regId, const QString &previous, const QString &deviceId) {
            // Both callbacks write into the same list, so a test can check their order as well as
            // their arguments.
            calls << QStringLiteral("paired:%1:%2:%3").arg(regId, previous, deviceId);
        };
        links.syncAfterClaim = [this]() { calls << QStringLiteral("sync"); };
        pairing = std::make_unique<WiredReconnectPairing>(std::move(links));
        pairing->setRegistry(world.registry.get());
    }

    QStringList occurrenceKeys() const
    {
        QStringList keys;
        for (const QVariant &entry : pairing->candidates())
            keys << entry.toMap().value(QStringLiteral("occurrenceKey")).toString();
        return keys;
    }

    // The order of the members matters: pairing is declared last and so destroyed first, while the
    // registry it points to and the lists its callbacks use still exist.
    RegistryFixture world;
    QVariantList devices;
    QStringList calls;
    std::unique_ptr<WiredReconnectPairing> pairing;
};

// Two registrations that differ in USB ids and in serial: reg_a has 1209:0001 and 1001, reg_b has
// AAAA:BBBB and 1002. The upper-case ids of reg_b let a test check that case does not matter in
// the comparison.
QVariantList twoStoredCameras()
{
    return {wiredRecord(QStringLiteral("reg_a"), byIdKey(kVid, kPid, QStringLiteral("a")), QStringLiteral("1001"),
                        QStringLiteral("Line A")),
            wiredRecord(QStringLiteral("reg_b"), byIdKey(QStringLiteral("AAAA"), QStringLiteral("BBBB"), QStringLiteral("x")),
                        QStringLiteral("1002"), QStringLiteral("Line B"))};
}

} // namespace

// Which devices are offered for pairing, with which registrations.
class WiredReconnectCandidatesTest : public QObject
{
    Q_OBJECT
private slots:
    // A device is bound without its exact key only to the one online
    // registration on its device id that names the same video node.
    void aDeviceBindsToItsOneLiveRegistration_data()
    {
        QTest::addColumn<QVariantList>("registrations");
        QTest::addColumn<QString>("bound");

        // A registration as it looks once bound: online and tied to a device id. Each row then
        // breaks one of the conditions for a match, and an empty expected id means that no
        // registration was chosen.
        const auto live = [](const QString &id, const QString &key, const QString &deviceId, bool online = true) {
            QVariantMap record = wiredRecord(id, key, QStringLiteral("1001"), id);
            record.insert(QStringLiteral("online"), online);
            record.insert(QStringLiteral("deviceId"), deviceId);
            return QVariant(record);
        };
        QTest::newRow("same key") << QVariantList{live("reg_a", "/dev/video7", "cam_1")} << QStringLiteral("reg_a");
        // The prefix does not count as a difference: "v4l2:/dev/video7" and "/dev/video7" name the
        // same node.
        QTest::newRow("the node with the prefix")
            << QVariantList{live("reg_a", "v4l2:/dev/video7", "cam_1")} << QStringLiteral("reg_a");
        QTest::newRow("offline") << QVariantList{live("reg_a", "v4l2:/dev/video7", "cam_1", false)} << QString();
        QTest::newRow("bound to another device")
            << QVariantList{live("reg_a", "v4l2:/dev/video7", "cam_2")} << QString();
        QTest::newRow("another node") << QVariantList{live("reg_a", "v4l2:/dev/video8", "cam_1")} << QString();
        // With two registrations that fit, none is chosen, even though the key of reg_b equals the
        // device's key exactly. Picking one would be a guess.
        QTest::newRow("two qualify")
            << QVariantList{live("reg_a", "v4l2:/dev/video7", "cam_1"), live("reg_b", "/dev/video7", "cam_1")}
            << QString();
        // A placeholder key names no video node, so the matching device id alone is not enough.
        QTest::newRow("placeholder key")
            << QVariantList{live("reg_a", "unbound-wired:reg_a", "cam_1")} << QString();
    }

    void aDeviceBindsToItsOneLiveRegistration()
    {
        QFETCH(QVariantList, registrations);
        QFETCH(QString, bound);
        const QVariantMap shown = device(QStringLiteral("cam_1"), QStringLiteral("/dev/video7"), QStringLiteral("Cam"));
        QCOMPARE(uniqueLiveWiredRegistration(registrations, shown).value(QStringLiteral("registeredCameraId")).toString(),
                 bound);
    }

    void devicesAreOfferedWithTheRegistrationsTheyMayBe_data()
    {
        // Each row gives one device and what should come of it next to the two stored cameras: the
        // ids offered, the label shown, the single id filled in beforehand, and the log line if
        // the device is skipped. An empty eligible list means that no candidate appears at all.
        QTest::addColumn<QVariantMap>("shown");
        QTest::addColumn<QStringList>("eligible");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("onlyId");
        QTest::addColumn<QString>("skipLine");

        const QString path = keyOf(QStringLiteral("/dev/video7"));
        QTest::newRow("placeholder name, no USB ids: still being identified")
            << device(QStringLiteral("cam_1"), path, QStringLiteral("1a2b (V4L2)")) << QStringList() << QString()
            << QString()
            << QStringLiteral("wired-reconnect-candidate-skip reason=provisional-v4l-identity deviceId=cam_1 "
                              "stableKey=v4l2:/dev/video7 displayName=1a2b (V4L2)");
        // Known USB ids are enough to offer a device whose name is still a placeholder. The
        // placeholder is not shown to the operator; the label becomes "UVC Camera".
        QTest::newRow("placeholder name with USB ids")
            << device(QStringLiteral("cam_1"), path, QStringLiteral("1a2b (V4L2)"), kVid, kPid)
            << QStringList{QStringLiteral("reg_a")} << QStringLiteral("UVC Camera") << QString() << QString();
        // Without USB ids nothing rules a registration out, so both are offered and none is filled
        // in.
        QTest::newRow("no USB ids: every offline registration")
            << device(QStringLiteral("cam_1"), path, QStringLiteral("PAVO KRT310"))
            << QStringList{QStringLiteral("reg_a"), QStringLiteral("reg_b")} << QStringLiteral("PAVO KRT310")
            << QString() << QString();
        // The lower-case ids match AAAA and BBBB in the key of reg_b, and the "(aaaa:bbbb)" ending
        // is cut from the label.
        QTest::newRow("USB ids of the second registration's key")
            << device(QStringLiteral("cam_1"), path, QStringLiteral("PAVO KRT310 (aaaa:bbbb)"), QStringLiteral("aaaa"),
                      QStringLiteral("bbbb"))
            << QStringList{QStringLiteral("reg_b")} << QStringLiteral("PAVO KRT310") << QString() << QString();
        // The entry has no ids of its own; 1209 and 0001 come from its by-id key. Only reg_a is
        // left, yet it is not filled in, because there is no cable serial.
        QTest::newRow("USB ids read from the key")
            << device(QStringLiteral("cam_1"), byIdKey(kVid, kPid, QStringLiteral("s")), QStringLiteral("PAVO KRT310"))
            << QStringList{QStringLiteral("reg_a")} << QStringLiteral("PAVO KRT310") << QString() << QString();
        // Filling in a registration takes both conditions: a single eligible registration and a
        // cable serial. The row above has only the first of them.
        QTest::newRow("one eligible registration and a cable serial")
            << device(QStringLiteral("cam_1"), path, QStringLiteral("PAVO KRT310"), kVid, kPid, QStringLiteral("ab12"))
            << QStringList{QStringLiteral("reg_a")} << QStringLiteral("PAVO KRT310") << QStringLiteral("reg_a")
            << QString();
        // The skip line prints the ids as they stand in the key, in upper case, and a dash for the
        // missing cable serial.
        QTest::newRow("USB ids no registration has")
            << device(QStringLiteral("cam_1"), byIdKey(QStringLiteral("CCCC"), QStringLiteral("DDDD"), QStringLiteral("s")),
                      QStringLiteral("Other"))
            << QStringList() << QString() << QString()
            << QStringLiteral("wired-reconnect-candidate-skip reason=no-offline-vid-pid-match deviceId=cam_1 "
                              "stableKey=%1 usbVid=CCCC usbPid=DDDD wiredCableSerial=-")
                   .arg(byIdKey(QStringLiteral("CCCC"), QStringLiteral("DDDD"), QStringLiteral("s")));
        // This key holds a name and capabilities but no device node. Such a device is left out
        // without a skip line, as is the one already bound below.
        QTest::newRow("capabilities-only key")
            << device(QStringLiteral("cam_1"), QStringLiteral("PAVO KRT310|video/x-raw"), QStringLiteral("PAVO KRT310"))
            << QStringList() << QString() << QString() << QString();
        QVariantMap registered = device(QStringLiteral("cam_1"), path, QStringLiteral("PAVO KRT310"));
        registered.insert(QStringLiteral("registered"), true);
        QTest::newRow("already bound") << registered << QStringList() << QString() << QString() << QString();
    }

    void devicesAreOfferedWithTheRegistrationsTheyMayBe()
    {
        QFETCH(QVariantMap, shown);
        QFETCH(QStringList, eligible);
        QFETCH(QString, label);
        QFETCH(QString, onlyId);
        QFETCH(QString, skipLine);

        // The log capture starts only after the fixture is built, so the lines compared below come
        // from this one rebuild().
        PairingFixture f(twoStoredCameras());
        f.devices = {shown};
        LogCapture lines;
        f.pairing->rebuild();

        const QVariantList candidates = f.pairing->candidates();
        QCOMPARE(candidates.size(), eligible.isEmpty() ? 0 : 1);
        if (!skipLine.isEmpty())
            QCOMPARE(lines.events(QStringLiteral("wired-reconnect-candidate-skip ")), QStringList{skipLine});
        else
            QCOMPARE(lines.events(QStringLiteral("wired-reconnect-candidate-skip ")), QStringList());
        // Rows without an eligible registration have no candidate, and first() below must not be
        // called on an empty list.
        if (eligible.isEmpty())
            return;
        const QVariantMap candidate = candidates.first().toMap();
        QCOMPARE(candidate.value(QStringLiteral("eligibleRegisteredIds")).toStringList(), eligible);
        QCOMPARE(candidate.value(QStringLiteral("occurrenceKey")).toString(), QStringLiteral("cam_1"));
        QCOMPARE(candidate.value(QStringLiteral("deviceId")).toString(), QStringLiteral("cam_1"));
        QCOMPARE(candidate.value(QStringLiteral("deviceLabel")).toString(), label);
        QCOMPARE(candidate.value(QStringLiteral("registeredCameraId")).toString(), onlyId);
        QCOMPARE(candidate.value(QStringLiteral("displayName")).toString(),
                 onlyId.isEmpty() ? QString() : QStringLiteral("Line A"));
        QCOMPARE(candidate.value(QStringLiteral("cameraModel")).toString(),
                 onlyId.isEmpty() ? QString() : QStringLiteral("KRT310"));
        // The registrations offered give up their old key so that the
        // device's key can be claimed for them.
        for (const QString &id : eligible) {
            const QVariantMap record = f.world.registry->cameraById(id);
            QCOMPARE(record.value(QStringLiteral("stableKey")).toString(), QStringLiteral("unbound-wired:") + id);
        }
        // The id is accepted with spaces around it, while an id that is not among the offered ones
        // is refused.
        QCOMPARE(f.pairing->isEligible(QStringLiteral(" %1 ").arg(eligible.first())), true);
        QCOMPARE(f.pairing->isEligible(QStringLiteral("reg_none")), false);
    }

    void theListIsAnnouncedOnlyWhenItChanges()
    {
        PairingFixture f(twoStoredCameras());
        f.devices = {device(QStringLiteral("cam_1"), keyOf(QStringLiteral("/dev/video7")), QStringLiteral("PAVO KRT310"))};
        QSignalSpy changed(f.pairing.get(), &WiredReconnectPairing::candidatesChanged);
        // The second rebuild() sees the same device and must stay silent, so the count is 1 after
        // both. Emptying the list is a change again and brings it to 2.
        f.pairing->rebuild();
        f.pairing->rebuild();
        QCOMPARE(changed.count(), 1);
        f.devices.clear();
        f.pairing->rebuild();
        QCOMPARE(changed.count(), 2);
        QVERIFY(f.pairing->candidates().isEmpty());
    }

    // When the dialog is requested on its own, by the operator, or not at
    // all. Steps: "list:<ids>" sets the devices and rebuilds, "auto" is the
    // check posted after a device list, "open", "ack", "cancel:<key>",
    // "suspend", "resume".
    void theDialogIsRequestedOncePerOccurrence_data()
    {
        // The expected number is the total of all requests over the whole row, whether they come
        // from the automatic check or from the operator.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("requests");

        QTest::newRow("one device seen by two lists") << QStringList{"list:a", "auto", "ack", "list:a", "auto"} << 1;
        // The empty list in between makes the pairing forget the device, so its return is a new
        // occurrence and asks a second time. In the row above the device never left, and one
        // request is all.
        QTest::newRow("a device that leaves and comes back")
            << QStringList{"list:a", "auto", "ack", "list:", "auto", "list:a", "auto"} << 2;
        // Device b arrives while the dialog is open. It causes no second request then, and none
        // after the dialog is closed either, since it counts as already shown.
        QTest::newRow("not again while the dialog is open")
            << QStringList{"list:a", "auto", "list:a,b", "auto", "ack", "auto"} << 1;
        QTest::newRow("rejected: the occurrence is handled")
            << QStringList{"list:a", "auto", "cancel:", "ack", "list:a", "auto"} << 1;
        // Here b arrives after the dialog was closed, so it gets a request of its own: one for a,
        // one for b.
        QTest::newRow("a second device asks again after the first was closed")
            << QStringList{"list:a", "auto", "ack", "list:a,b", "auto"} << 2;
        // Cancelling a before the first check leaves only b to ask for. With both cancelled, as in
        // the next row, the check finds nothing new and the count stays 0.
        QTest::newRow("one occurrence cancelled, the other still asks")
            << QStringList{"list:a,b", "cancel:cam_a", "auto"} << 1;
        QTest::newRow("both cancelled one by one") << QStringList{"list:a,b", "cancel:cam_a", "cancel:cam_b", "auto"} << 0;
        QTest::newRow("suspended while the wizard is open")
            << QStringList{"suspend", "list:a", "auto", "list:a", "auto"} << 0;
        // Suspending is a switch and not a counter: two suspends are undone by a single resume.
        QTest::newRow("the next list after the resume asks")
            << QStringList{"suspend", "suspend", "list:a", "auto", "resume", "list:a", "auto"} << 1;
        QTest::newRow("the operator opens it while suspended") << QStringList{"suspend", "list:a", "open"} << 1;
        // An operator's request needs at least one candidate; with an empty list no dialog is
        // requested.
        QTest::newRow("the operator opens it with nothing to show") << QStringList{"list:", "open"} << 0;
        QTest::newRow("the operator opens it while it is open") << QStringList{"list:a", "auto", "open"} << 1;
        QTest::newRow("opened by the operator: the automatic request still comes after closing")
            << QStringList{"list:a", "open", "ack", "list:a", "auto"} << 1;
        QTest::newRow("opened by the operator, the new device is shown in it")
            << QStringList{"list:a", "open", "auto", "ack", "list:a", "auto"} << 1;
    }

    void theDialogIsRequestedOncePerOccurrence()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, requests);

        PairingFixture f(twoStoredCameras());
        QSignalSpy requested(f.pairing.get(), &WiredReconnectPairing::dialogRequested);
        for (const QString &step : steps) {
            // A step is cut at its first colon: "list:a,b" gives the verb "list" and the argument
            // "a,b". Everything after that colon belongs to the argument, and a step without one
            // has an empty argument.
            const QString verb = step.section(QLatin1Char(':'), 0, 0);
            const QString argument = step.section(QLatin1Char(':'), 1);
            if (verb == QLatin1String("list")) {
                f.devices.clear();
                // Device a gets the id cam_a, which is why the cancel steps name cam_a. "list:"
                // has no names, and skipping empty parts makes it an empty device list instead of
                // one device without a name.
                for (const QString &name : argument.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    f.devices << device(QStringLiteral("cam_") + name, keyOf(QStringLiteral("/dev/video-") + name),
                                        QStringLiteral("PAVO KRT310"));
                f.pairing->rebuild();
            } else if (verb == QLatin1String("auto")) {
                f.pairing->maybeAutoPrompt();
            } else if (verb == QLatin1String("open")) {
                f.pairing->openDialog();
            } else if (verb == QLatin1String("ack")) {
                f.pairing->acknowledgeDialog();
            } else if (verb == QLatin1String("cancel")) {
                f.pairing->cancelOccurrence(argument);
            } else if (verb == QLatin1String("suspend")) {
                f.pairing->suspendAutoPrompt();
            } else if (verb == QLatin1String("resume")) {
                f.pairing->resumeAutoPrompt();
            }
        }
        QCOMPARE(requested.count(), requests);
    }

    // A refused pairing changes nothing in the manager and always names its
    // reason, never an empty or a success text.
    void refusedPairingsNameTheirReason_data()
    {
        // The last column tells who refuses: true when the registry was asked and turned the
        // pairing down, false when the pairing stopped before asking it.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("statusBefore");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("askedRegistry");

        const QString wait = msg::tr(msg::kWaitForIdentification);
        QTest::newRow("serial of another camera")
            << QStringLiteral("9999") << QStringLiteral("PAVO KRT310") << QString()
            << msg::tr(msg::kSerialMismatch) << true;
        QTest::newRow("no serial") << QString() << QStringLiteral("PAVO KRT310") << QString()
                                   << msg::tr(msg::kSerialEmpty) << true;
        QTest::newRow("device still being identified, nothing shown before")
            << QStringLiteral("1001") << QStringLiteral("1a2b (V4L2)") << QString() << wait << false;
        // A success text is already on display before the attempt. It must be replaced by the
        // reason, or the operator would take the refused pairing for a successful one.
        QTest::newRow("device still being identified, an earlier pairing's success shown")
            << QStringLiteral("1001") << QStringLiteral("1a2b (V4L2)") << msg::tr(msg::kReconnected) << wait << false;
        QTest::newRow("device still being identified, another success shown")
            << QStringLiteral("1001") << QStringLiteral("1a2b (V4L2)") << msg::tr(msg::kReassigned) << wait << false;
    }

    void refusedPairingsNameTheirReason()
    {
        QFETCH(QString, serial);
        QFETCH(QString, deviceName);
        QFETCH(QString, statusBefore);
        QFETCH(QString, reason);
        QFETCH(bool, askedRegistry);

        PairingFixture f(twoStoredCameras());
        const QString key = keyOf(QStringLiteral("/dev/video7"));
        // The list is rebuilt with an identified device first, so that a candidate for reg_a
        // exists. Then the device is swapped without another rebuild(), and confirm() has to
        // notice the placeholder name in the current list by itself.
        f.devices = {device(QStringLiteral("cam_1"), key, QStringLiteral("PAVO KRT310"))};
        f.pairing->rebuild();
        f.devices = {device(QStringLiteral("cam_1"), key, deviceName)};
        f.world.registry->setStatusMessage(statusBefore);
        // Taken after rebuild(), which already replaces stored keys with placeholders. An earlier
        // copy would differ from the records for that reason alone.
        const QVariantList recordsBefore = f.world.registry->records();
        LogCapture lines;

        // The last argument asks for a synchronisation afterwards. The empty list of calls below
        // shows that a refusal leaves out both callbacks, the synchronisation included.
        QVERIFY(!f.pairing->confirm(QStringLiteral("reg_a"), serial, key, QStringLiteral("cam_1"), QString(), true));
        QCOMPARE(f.world.registry->statusMessage(), reason);
        QCOMPARE(f.calls, QStringList());
        QCOMPARE(f.world.registry->records(), recordsBefore);
        const QString line = askedRegistry
            ? QStringLiteral("wired-reconnect-claim-result ok=false regId=reg_a syncAfter=true status=%1").arg(reason)
            : QStringLiteral("wired-reconnect-claim-result ok=false reason=provisional-v4l-identity regId=reg_a");
        QVERIFY2(lines.messages().contains(line), qPrintable(lines.messages().join(QLatin1Char('\n'))));
        // The attempt line is written only when the registry is asked, so it has to be absent
        // exactly in the rows that are refused earlier.
        QCOMPARE(lines.events(QStringLiteral("wired-reconnect-claim-attempt ")).isEmpty(), !askedRegistry);
    }

    void withoutARegistryNothingIsPaired()
    {
        PairingFixture f(twoStoredCameras());
        // Without a registry confirm() gives up with a log line of its own and calls neither
        // callback, although a synchronisation was asked for.
        f.pairing->setRegistry(nullptr);
        LogCapture lines;
        QVERIFY(!f.pairing->confirm(QStringLiteral("reg_a"), QStringLiteral("1001"), QStringLiteral("k"),
                                    QStringLiteral("cam_1"), QString(), true));
        QCOMPARE(lines.events(QStringLiteral("wired-reconnect-claim-result")),
                 QStringList{QStringLiteral("wired-reconnect-claim-result ok=false reason=no-registry")});
        QCOMPARE(f.calls, QStringList());
    }

    // A confirmed pairing binds the registration, then lets the manager
    // react, then (for the last pair only) synchronises once.
    void confirmedPairingsBindThenSynchroniseOnce_data()
    {
        QTest::addColumn<bool>("syncAfter");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QStringList>("calls");

        // %1 stands for the preview id the registration had before pairing. It is known only once
        // the fixture exists, so the test body fills it in.
        QTest::newRow("last pair") << true << QStringLiteral("cam_1")
                                   << QStringList{QStringLiteral("paired:reg_a:%1:cam_1"), QStringLiteral("sync")};
        QTest::newRow("a pair before the last") << false << QStringLiteral("cam_1")
                                                << QStringList{QStringLiteral("paired:reg_a:%1:cam_1")};
        // A device id that is missing from the current list does not stop the pairing. It is
        // passed to the callback and stored in the record as given.
        QTest::newRow("a device id not in the list") << true << QStringLiteral("cam_gone")
                                                     << QStringList{QStringLiteral("paired:reg_a:%1:cam_gone"),
                                                                    QStringLiteral("sync")};
    }

    void confirmedPairingsBindThenSynchroniseOnce()
    {
        QFETCH(bool, syncAfter);
        QFETCH(QString, deviceId);
        QFETCH(QStringList, calls);

        PairingFixture f(twoStoredCameras());
        const QString key = keyOf(QStringLiteral("/dev/video7"));
        f.devices = {device(QStringLiteral("cam_1"), key, QStringLiteral("PAVO KRT310"), kVid, kPid,
                            QStringLiteral("AB12"))};
        f.pairing->rebuild();
        // Read before confirm(), because the callback reports the id from before the binding.
        const QString previous = f.world.registry->previewCameraId(QStringLiteral("reg_a"));

        // The id and the cable serial are given with spaces around them on purpose. " AB12 " has
        // to be stored as "ab12", trimmed and in lower case.
        QVERIFY(f.pairing->confirm(QStringLiteral(" reg_a "), QStringLiteral("1001"), key, deviceId,
                                   QStringLiteral(" AB12 "), syncAfter));
        for (QString &call : calls)
            call = call.arg(previous);
        QCOMPARE(f.calls, calls);
        const QVariantMap record = f.world.registry->cameraById(QStringLiteral("reg_a"));
        QCOMPARE(record.value(QStringLiteral("stableKey")).toString(), key);
        QCOMPARE(record.value(QStringLiteral("deviceId")).toString(), deviceId);
        QCOMPARE(record.value(QStringLiteral("online")).toBool(), true);
        QCOMPARE(record.value(QStringLiteral("wiredCableSerial")).toString(), QStringLiteral("ab12"));
    }
};

// The manager with real device lists: registrations come back only through
// pairing, and the dialog is asked for after the list is applied.
class WiredReconnectManagerTest : public QObject
{
    Q_OBJECT
private slots:
    // The loader returns an empty text on success and otherwise the reason. A failure here makes
    // QTest leave out the other tests of this class.
    void initTestCase()
    {
        const QString why = pavo::test::loadTestCameras();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // Started with a stored registration whose device is plugged in, or
    // replugged during the session: the device carries the registration's
    // key but stays unbound until the operator pairs it.
    void aReturningDeviceIsBoundOnlyByPairing_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("found at start-up") << true;
        QTest::newRow("replugged") << false;
    }

    void aReturningDeviceIsBoundOnlyByPairing()
    {
        QFETCH(bool, stored);
        ManagerFixture f;
        const QString path = QStringLiteral("/dev/video71");
        QSignalSpy requested(f.manager.get(), &CameraManager::wiredReconnectDialogRequested);
        // How many requests had come when the list offering the device was
        // announced: the request follows the list, never inside it.
        int requestsWhenOffered = -1;
        // Notes the number of requests the first time the device is offered and ignores later
        // announcements. The inner function refers to local variables of the test, so it is
        // disconnected further down, before they go out of scope.
        const auto watchOffer = [&]() {
            connect(f.manager.get(), &CameraManager::devicesChanged, this, [&]() {
                if (requestsWhenOffered < 0 && !f.candidateFor(idOf(path)).isEmpty())
                    requestsWhenOffered = int(requested.count());
            });
        };
        f.cameras.add(path, kCaps);
        QString regId;
        if (stored) {
            regId = QStringLiteral("reg_wired071");
            // The record is put into the settings store and then loaded from there, the way a
            // registration from an earlier session would arrive. The slot is assigned before the
            // first device list, so the camera is already wanted and still must not start.
            f.world.store->setRegisteredCameras(
                {wiredRecord(regId, keyOf(path), QStringLiteral("1071"), QStringLiteral("Line A"))});
            f.world.registry->loadFromSettingsStore();
            QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), regId));
            watchOffer();
            QVERIFY(f.refresh());
        } else {
            QVERIFY(f.refresh());
            regId = f.registerDevice(path, QStringLiteral("Line A"));
            QVERIFY(!regId.isEmpty());
            QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), regId));
            // The camera has to stream and then disappear from the list before it is plugged in
            // again; otherwise the second add() would not be a return. Its leaving alone must not
            // request the dialog.
            QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(idOf(path)), QStringLiteral("streaming"), 15000);
            f.cameras.remove(path);
            QTRY_COMPARE_WITH_TIMEOUT(f.indexOf(idOf(path)), -1, 10000);
            QCOMPARE(requested.count(), 0);
            // Connected only now, so that the listing and registration of the first plug-in are
            // not taken for the offer.
            watchOffer();
            f.cameras.add(path, kCaps);
        }

        QTRY_VERIFY_WITH_TIMEOUT(!f.candidateFor(idOf(path)).isEmpty(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(requested.count(), 1, 5000);
        // At the moment of the offer no request had been made. The one counted above came after
        // the list was applied.
        QCOMPARE(requestsWhenOffered, 0);
        QCOMPARE(f.world.registry->cameraById(regId).value(QStringLiteral("online")).toBool(), false);
        QVERIFY(f.manager->wiredReconnectCandidatesAvailable());
        QVERIFY(!f.manager->registeredCameraLinkOk(regId));
        // One more device list and a short wait give an unwanted binding or a second request the
        // chance to show up. Without that time the checks below would pass too early.
        QVERIFY(f.refresh());
        QTest::qWait(200);
        QCOMPARE(f.indexOf(idOf(path)), -1);
        QVERIFY(!f.manager->player(idOf(path)));
        QCOMPARE(requested.count(), 1);
        disconnect(f.manager.get(), &CameraManager::devicesChanged, this, nullptr);

        // The dialog is closed first, then the pairing is made. Nothing else is done to start the
        // camera: the slot assigned earlier is enough to bring it to streaming.
        f.manager->acknowledgeWiredReconnectDialog();
        QVERIFY(f.pairAgain(regId, path));
        QCOMPARE(f.world.registry->cameraById(regId).value(QStringLiteral("online")).toBool(), true);
        QVERIFY(f.manager->wiredReconnectCandidates().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(idOf(path)), QStringLiteral("streaming"), 15000);
        for (const QVariant &entry : f.manager->devices()) {
            const QVariantMap record = entry.toMap();
            if (record.value(QStringLiteral("id")).toString() == idOf(path))
                QCOMPARE(record.value(QStringLiteral("registeredCameraId")).toString(), regId);
        }
    }

    // A camera kept from starting on its own (its start failed in its first
    // seconds, and its tile sat "connecting" past them) stays so while its
    // device is there, and is let go, with its own line, once the device
    // has gone.
    void aSuppressedCameraIsLetGoWhenItsDeviceLeaves()
    {
        ManagerFixture f;
        CameraManagerTimings timings = f.timings;
        // The start counts as stuck once the tile has been connecting for longer than this grace
        // period. At 1.5 seconds that point lies well inside the 15 seconds waited for below.
        timings.firstConnectGraceWiredMs = 1500;
        f.manager->setTimings(timings);
        const QString path = QStringLiteral("/dev/pavo-broken74");
        const QString regId = f.plugInRegistered(path, QStringLiteral("1074"));
        QVERIFY(!regId.isEmpty());
        LogCapture lines;
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), regId));
        QTRY_VERIFY_WITH_TIMEOUT(f.manager->wiredAutoActivateSuppressed(regId), 15000);

        // Another list that still contains the device must not lift the suppression or write the
        // drop line.
        QVERIFY(f.refresh());
        QVERIFY(f.manager->wiredAutoActivateSuppressed(regId));
        QVERIFY(lines.events(QStringLiteral("wired-auto-activate-suppress-drop")).isEmpty());

        f.cameras.remove(path);
        QTRY_VERIFY_WITH_TIMEOUT(!lines.events(QStringLiteral("wired-auto-activate-suppress-drop")).isEmpty(), 15000);
        QCOMPARE(lines.events(QStringLiteral("wired-auto-activate-suppress-drop")),
                 QStringList{QStringLiteral("wired-auto-activate-suppress-drop regId= %1 reason=device-gone").arg(regId)});
        QVERIFY(!f.manager->wiredAutoActivateSuppressed(regId));
        // Letting go because the device has left and clearing the suppression are separate events
        // with separate lines. Only the first may appear here.
        QVERIFY(lines.events(QStringLiteral("wired-auto-activate-suppress-clear")).isEmpty());
    }

    // A device list that did not change forces a slot sync only for an
    // assigned camera that should run and has nothing that will start it:
    // not for one waiting for its start retry, nor for one that streams.
    void anUnchangedListForcesASyncOnlyForACameraLeftWithoutPreview_data()
    {
        // The awaited log line tells when the camera has reached the state named by the row. Only
        // then does an unchanged list say something about that state.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("awaited");
        QTest::addColumn<bool>("forced");
        QTest::newRow("streaming") << "/dev/video75" << "wired-preview-streaming " << false;
        QTest::newRow("waiting for its start retry") << "/dev/pavo-nomem9" << "preview-start-retry " << false;
        QTest::newRow("failed, no tile left") << "/dev/pavo-broken3" << "player-error-teardown-end " << true;
    }
    void anUnchangedListForcesASyncOnlyForACameraLeftWithoutPreview()
    {
        QFETCH(QString, path);
        QFETCH(QString, awaited);
        QFETCH(bool, forced);
        ManagerFixture f;
        CameraManagerTimings timings = f.timings;
        // The first retry is put off by 600000 ms, which is ten minutes, so the camera in the
        // retry row is still waiting when the list is refreshed.
        timings.startRetryDelaysMs = {600000};
        f.manager->setTimings(timings);
        const QString regId = f.plugInRegistered(path, QStringLiteral("1075"));
        QVERIFY(!regId.isEmpty());
        LogCapture lines;
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), regId));
        QTRY_VERIFY_WITH_TIMEOUT(!lines.events(awaited).isEmpty(), 15000);
        // A slot sync that is still running could change the state under test, so the refresh
        // waits until it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!f.manager->slotSyncRunning(), 15000);

        // No device has come or gone since the registration, so this brings the same list again.
        // Any forced sync counted below is therefore due to the camera's state and not to a change
        // in the list.
        QVERIFY(f.refresh());
        QCOMPARE(lines.events(QStringLiteral("wired-reconnect force-sync reason=assigned-device-without-preview")).size(),
                 forced ? 1 : 0);
    }

    void theWizardHoldsTheRequestBackUntilItCloses()
    {
        ManagerFixture f;
        const QString path = QStringLiteral("/dev/video72");
        f.world.store->setRegisteredCameras(
            {wiredRecord(QStringLiteral("reg_wired072"), keyOf(path), QStringLiteral("1072"), QStringLiteral("Line A"))});
        f.world.registry->loadFromSettingsStore();
        QSignalSpy requested(f.manager.get(), &CameraManager::wiredReconnectDialogRequested);
        // Suspended before the device appears, so that no automatic request can slip through
        // before the wizard takes effect.
        f.manager->suspendWiredReconnectAutoPrompt();
        f.cameras.add(path, kCaps);
        QVERIFY(f.refresh());
        QTRY_VERIFY_WITH_TIMEOUT(!f.candidateFor(idOf(path)).isEmpty(), 15000);
        // The device is already offered at this point. A second list and a short wait show that it
        // is the request that is held back, not the candidate.
        QVERIFY(f.refresh());
        QTest::qWait(200);
        QCOMPARE(requested.count(), 0);

        // The held-back request is not lost: the device list that follows the resume brings it,
        // and exactly once.
        f.manager->resumeWiredReconnectAutoPrompt();
        QVERIFY(f.refresh());
        QTRY_COMPARE_WITH_TIMEOUT(requested.count(), 1, 5000);
    }
};

PAVO_REGISTER_TEST(WiredReconnectCandidatesTest);
PAVO_REGISTER_TEST(WiredReconnectManagerTest);
#include "tst_wiredreconnect.moc"
