/*
 * Checks the rows that enrichedSlots() builds from the slots and the registry. The table test puts
 * one camera into slot-1 of a fresh world and compares its row value by value. The other tests
 * cover the number of rows, a slot whose camera was taken away, a rename and a controller without
 * a registry. Every test builds its own settings, so none depends on what another one left behind.
 */
#include "LayoutWorld.h"
#include "TestRegistry.h"

#include <QCryptographicHash>
#include <QTest>

using namespace pavo::app;

namespace {
// Stands in the table for the camera the test registers with a device.
const QString kOnlineCamera = QStringLiteral("@online");

// The added record makes Front's name ambiguous. It sits in no slot, so the duplicate mark on
// Front appears only if names are compared across the whole registry, without regard to case and
// outer blanks.
QVariantList withFrontTwin()
{
    QVariantList records = cams::standardSet();
    // The operator gave it Front's name, in other letters and with blanks.
    records << cams::record(cams::kFrontTwin, QStringLiteral("wired"), QStringLiteral("  FRONT "), true,
                            QStringLiteral("v4l2-by-id:usb-PAVO_Twin#ef90"), QString(), QStringLiteral("2005"));
    return records;
}

// The preview id expected for a wireless camera: a prefix and the first 12 hex digits, that is 6
// bytes, of the SHA-256 of its stable key.
QString wirelessPreviewId(const QString &stableKey)
{
    return QStringLiteral("cam_wireless_")
           + QString::fromLatin1(
               QCryptographicHash::hash(stableKey.toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
}
} // namespace

// The display rows of the visible slots for the grid of camera tiles.
class EnrichedSlotsTest : public QObject
{
    Q_OBJECT
private slots:
    void rowOfASlot_data()
    {
        QTest::addColumn<QString>("cameraId");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("previewCameraId");
        QTest::addColumn<QString>("shortId");
        QTest::addColumn<bool>("nameDuplicated");

        // The short id is what follows the '#' of the stable key, in capitals: "#ab12" gives
        // "AB12". With no device online the preview id is "cam_pending_" plus the registered id.
        QTest::newRow("operator name shared with a camera in no slot")
            << cams::kFront << "Front" << "wired" << false << "cam_pending_" + cams::kFront << "AB12" << true;
        QTest::newRow("operator name of its own")
            << cams::kRear << "Rear" << "wired" << false << "cam_pending_" + cams::kRear << "CD34" << false;
        // This key has a '#' too, yet the short id expected is the host of the rtspUrl, and the
        // preview id comes from the key even though the camera is offline.
        QTest::newRow("wireless named after its network")
            << cams::kFrontAir << "TARK_FRONTCAM" << "wireless" << false << wirelessPreviewId(cams::kFrontAirKey)
            << "192.168.0.1" << false;
        // The type is told from the "wireless:" key, but the preview id stays a pending one. With
        // no '#' and no rtspUrl, the short id is the first 16 characters of the key in capitals.
        QTest::newRow("no type but a wireless key")
            << cams::kLegacyAir << "Old" << "wireless" << false << "cam_pending_" + cams::kLegacyAir
            << "WIRELESS:RTSP://" << false;
        QTest::newRow("default wired name") << cams::kSide << "유선 카메라 3" << "wired" << false
                                            << "cam_pending_" + cams::kSide << "V4L2-BY-PATH:PCI" << false;
        // A key that is not wireless says nothing about the type, so it stays empty instead of
        // falling back to wired.
        QTest::newRow("no type known") << cams::kUntyped << "Odd" << "" << false << "cam_pending_" + cams::kUntyped
                                       << "V4L2-BY-ID:USB-O" << false;
        QTest::newRow("online on a device")
            << kOnlineCamera << "Dock" << "wired" << true << "dev-7" << "EF56" << false;
        QTest::newRow("empty slot") << "" << "" << "" << false << "" << "" << false;
    }

    void rowOfASlot()
    {
        QFETCH(QString, cameraId);
        QFETCH(QString, displayName);
        QFETCH(QString, type);
        QFETCH(bool, online);
        QFETCH(QString, previewCameraId);
        QFETCH(QString, shortId);
        QFETCH(bool, nameDuplicated);

        LayoutWorld world(withFrontTwin());
        // The registry hands out the id at run time, so the marker is replaced here and the
        // comparisons below use the real id.
        if (cameraId == kOnlineCamera) {
            // The device id is given with blanks around it; the row is expected to show it
            // trimmed, as "dev-7".
            cameraId = world.registry().registerWired(QStringLiteral("v4l2-by-id:usb-PAVO_Dock#ef56"),
                                                      QStringLiteral("PAVO Dock"), QStringLiteral(" dev-7 "),
                                                      QStringLiteral("KRT310"), QStringLiteral("3001"), QString(),
                                                      0, QString(), QStringLiteral("Dock"));
            QVERIFY2(!cameraId.isEmpty(), qPrintable(world.registry().statusMessage()));
        }
        if (!cameraId.isEmpty())
            QVERIFY(world.layout().assignCamera(kSlot1, cameraId));

        const QVariantList rows = world.layout().enrichedSlots();
        // The mode was not changed, and a new layout is in single mode with one visible slot.
        QCOMPARE(rows.size(), 1);
        const QVariantMap row = rows.first().toMap();
        QCOMPARE(row.value("slotId").toString(), kSlot1);
        QCOMPARE(row.value("registeredCameraId").toString(), cameraId);
        QCOMPARE(row.value("displayName").toString(), displayName);
        QCOMPARE(row.value("type").toString(), type);
        QCOMPARE(row.value("online").toBool(), online);
        QCOMPARE(row.value("previewCameraId").toString(), previewCameraId);
        QCOMPARE(row.value("empty").toBool(), cameraId.isEmpty());
        QCOMPARE(row.value("shortId").toString(), shortId);
        QCOMPARE(row.value("nameDuplicated").toBool(), nameDuplicated);
        QVERIFY(!row.contains("displayNameForUi"));
        // For an unknown type the key is left out altogether, not set to an empty text.
        QCOMPARE(row.contains("connectionType"), !type.isEmpty());
    }

    void oneRowPerVisibleSlot()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(cams::kFront, cams::kRear));

        // Reads the rows anew on each call, so it can be used before and after the mode switch.
        const auto rowIds = [&layout] {
            QStringList ids;
            for (const QVariant &row : layout.enrichedSlots())
                ids << row.toMap().value("slotId").toString() + "=" + row.toMap().value("displayName").toString();
            return ids;
        };
        QCOMPARE(rowIds(), (QStringList{"slot-1=Front", "slot-2=Rear"}));
        layout.setLayoutMode(QStringLiteral("single"));
        QCOMPARE(rowIds(), (QStringList{"slot-1=Front"}));
    }

    // The slot a camera was taken from still carries that camera's type.
    void emptiedSlotKeepsTheTypeOfItsLastCamera()
    {
        LayoutWorld world;
        SlotLayoutController &layout = world.layout();
        QVERIFY(world.showInDual(QString(), cams::kFrontAir));
        // Moves the camera over from slot-2, which leaves that slot without a camera but with its
        // old connection type.
        QVERIFY(layout.assignCamera(kSlot1, cams::kFrontAir));
        const QVariantMap row = layout.enrichedSlots().at(1).toMap();
        // The empty flag, not the type, tells whether a slot holds a camera.
        QCOMPARE(row.value("empty").toBool(), true);
        QCOMPARE(row.value("type").toString(), QStringLiteral("wireless"));
        QCOMPARE(row.value("displayName").toString(), QString());
        QCOMPARE(row.value("previewCameraId").toString(), QString());
    }

    // Rows are built on every call, so a rename shows at the next read.
    void rowsFollowTheRegistry()
    {
        LayoutWorld world;
        QVERIFY(world.layout().assignCamera(kSlot1, cams::kRear));
        // No signal for a rename is connected to the controller and no layout call follows, so the
        // new name can come only from reading the registry again.
        QVERIFY2(world.registry().renameCamera(cams::kRear, QStringLiteral("Back door")),
                 qPrintable(world.registry().statusMessage()));
        QCOMPARE(world.layout().enrichedSlots().first().toMap().value("displayName").toString(),
                 QStringLiteral("Back door"));
    }

    // Without a registry the stored camera id is kept at load and the slot counts as filled, while
    // everything the registry would supply stays empty or false.
    void rowsWithoutARegistry()
    {
        // LayoutWorld always makes a registry, so the store is set up by hand here. The sandbox
        // comes first to be in place before the store and to outlive it.
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        store.load();
        store.setLayout(kDual, storedLayout(cams::kFront, QString()));
        SlotLayoutController layout(&store, nullptr);
        layout.loadFromSettings();

        const QVariantList rows = layout.enrichedSlots();
        QCOMPARE(rows.size(), 2);
        const QVariantMap first = rows.first().toMap();
        QCOMPARE(first.value("registeredCameraId").toString(), cams::kFront);
        QCOMPARE(first.value("empty").toBool(), false);
        QCOMPARE(first.value("displayName").toString(), QString());
        QCOMPARE(first.value("previewCameraId").toString(), QString());
        QCOMPARE(first.value("type").toString(), QString());
        QCOMPARE(first.value("online").toBool(), false);
        QCOMPARE(rows.at(1).toMap().value("empty").toBool(), true);
    }
};

// The class name doubles as the text to pass on the command line to run this class alone.
PAVO_REGISTER_TEST(EnrichedSlotsTest);
#include "tst_enrichedslots.moc"
