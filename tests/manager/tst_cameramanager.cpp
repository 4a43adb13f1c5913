/*
 * Runs a real camera manager against test cameras that can be added, removed and made to fail, and
 * watches its state, signals and log lines. Tests that need a manager build their own
 * ManagerFixture; the GStreamer plug-in with the cameras is shared and has to be loaded before the
 * first of them. Starts, stops and device probes finish on worker threads and timers, so results
 * are polled with time-outs, and captured log lines show the steps that the final state no longer
 * tells. Two table tests call the error classifiers directly, without a manager.
 */
#include "CameraActivation.h"
#include "PlayerReports.h"
#include "CameraPreviewPlayer.h"
#include "LogCapture.h"
#include "ManagerFixture.h"
#include "RecordingFiles.h"
#include "TestRegistry.h"

#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <new>

using namespace pavo::app;
using pavo::test::idOf;
using pavo::test::kCaps;
using pavo::test::keyOf;
using pavo::test::LogCapture;
using pavo::test::ManagerFixture;
using pavo::test::TestCameras;
using pavo::video::CameraPreviewPlayer;
using pavo::video::PreviewErrorCode;

namespace {

// Posts an error from the camera source of a running preview, as the source
// does when the camera fails.
void failCameraSource(CameraPreviewPlayer *player, GQuark domain, int code, const char *text,
                      const char *debug = "test camera")
{
    // The lookup returns a reference of its own, which adopt takes over and releases at the end of
    // the function.
    const pavo::video::GstPtr<GstElement> source =
        pavo::video::adopt(gst_bin_get_by_name(GST_BIN(player->pipeline()), "camsrc"));
    GError *error = g_error_new_literal(domain, code, text);
    // The message takes a copy of the error, so the original is freed below; the message itself is
    // handed over to the post call. The player reacts from its bus later, so callers have to wait
    // for the effect.
    gst_element_post_message(source.get(), gst_message_new_error(GST_OBJECT(source.get()), error, debug));
    g_error_free(error);
}

// Counts the critical warnings GStreamer logs while it lives (a misused
// object: GStreamer complains and goes on).
class GstCriticals
{
public:
    // GLib keeps a bare pointer to this object, which therefore has to stay where it is until the
    // destructor removes the handler. Other log domains and levels keep their own handlers.
    GstCriticals()
        : m_handler(g_log_set_handler("GStreamer", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_RECURSION),
                                      &GstCriticals::onMessage, this))
    {
    }
    ~GstCriticals() { g_log_remove_handler("GStreamer", m_handler); }
    QStringList messages() const { return m_messages; }

private:
    // Messages caught here are not printed, so the test has to show them itself when it fails.
    static void onMessage(const gchar *, GLogLevelFlags, const gchar *message, gpointer self)
    {
        static_cast<GstCriticals *>(self)->m_messages << QString::fromUtf8(message);
    }

    guint m_handler;
    QStringList m_messages;
};

// Queues a call onto the GUI thread whenever a log line starts with a prefix,
// from whichever thread logs it: the call runs ahead of anything that thread
// posts to the GUI thread afterwards.
class OnLogLine
{
public:
    // The object is made findable before the handler goes in, so that a line logged straight away
    // already reaches it.
    OnLogLine(const QString &prefix, QObject *context, std::function<void()> call)
        : m_prefix(prefix), m_context(context), m_call(std::move(call))
    {
        current() = this;
        m_previous = qInstallMessageHandler(&OnLogLine::handle);
    }
    ~OnLogLine()
    {
        // The reverse of the constructor: the old handler is back before the object stops being
        // findable. A handler call that comes too late finds null and returns.
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

private:
    // Qt's message handler is a plain function without user data, so it finds its object through
    // this static pointer. There is one slot, so two instances must not live at the same time.
    static OnLogLine *&current()
    {
        static OnLogLine *instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        OnLogLine *self = current();
        if (!self)
            return;
        // The call is queued to the thread of the context object and is dropped if that object is
        // destroyed first. It is queued again for a later line with the same prefix.
        if (message.startsWith(self->m_prefix))
            QMetaObject::invokeMethod(self->m_context, self->m_call, Qt::QueuedConnection);
        // The line is passed on, so that a handler installed earlier still sees it.
        if (self->m_previous)
            self->m_previous(type, context, message);
    }

    const QString m_prefix;
    QObject *const m_context;
    const std::function<void()> m_call;
    QtMessageHandler m_previous = nullptr;
};

// The resource error domain as text, the form in which a PreviewErrorCode carries it.
QString resourceDomain()
{
    return QString::fromLatin1(g_quark_to_string(GST_RESOURCE_ERROR));
}

} // namespace

class CameraManagerTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so a plug-in that did
    // not load is reported once with its reason.
    void initTestCase()
    {
        const QString why = pavo::test::loadTestCameras();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void devicesAreListedWithTheirIdentityAndNumber()
    {
        ManagerFixture f;
        f.cameras.add(QStringLiteral("/dev/video20"), kCaps);
        f.cameras.add(QStringLiteral("/dev/video21"), kCaps);
        // A clock that stands still: the search indication, shown for a
        // minimum time, is still up when the list arrives.
        f.manager->setMonotonicClock([] { return qint64(1000000); });
        QSignalSpy refreshing(f.manager.get(), &CameraManager::refreshingChanged);
        QVERIFY(f.refresh());
        // The one signal so far is the switch to refreshing; the switch back makes it two at the
        // end.
        QCOMPARE(refreshing.size(), 1);
        QVERIFY(f.manager->refreshing());

        const QVariantList devices = f.manager->devices();
        QCOMPARE(devices.size(), 2);
        // A set, because the test does not depend on the order of the list: the two devices have
        // to carry the numbers 1 and 2, whichever has which.
        QSet<int> ordinals;
        for (const QVariant &entry : devices) {
            const QVariantMap device = entry.toMap();
            const QString path = device.value(QStringLiteral("devicePath")).toString();
            // For /dev/video20 the key is "v4l2:/dev/video20", and the id is derived from that
            // key, so path, key and id have to agree.
            QCOMPARE(device.value(QStringLiteral("stableKey")).toString(), keyOf(path));
            QCOMPARE(device.value(QStringLiteral("id")).toString(), idOf(path));
            QCOMPARE(f.manager->stableKeyForDevice(idOf(path)), keyOf(path));
            QCOMPARE(device.value(QStringLiteral("cameraModel")).toString(), QStringLiteral("KRT310"));
            QCOMPARE(device.value(QStringLiteral("registered")).toBool(), false);
            ordinals.insert(device.value(QStringLiteral("discoveryOrdinal")).toInt());
        }
        QCOMPARE(ordinals, (QSet<int>{1, 2}));
        // Its hold then ends it.
        QTRY_VERIFY_WITH_TIMEOUT(!f.manager->refreshing(), 5000);
        QCOMPARE(refreshing.size(), 2);
    }

    void hotPlugIsNoticedOnceAfterTheDebounce()
    {
        ManagerFixture f;
        QVERIFY(f.refresh());
        // Created after the first, empty listing, so that listing is not counted.
        QSignalSpy applied(f.manager.get(), &CameraManager::devicesChanged);
        LogCapture lines;
        // The cameras come about 20 ms apart, inside the fixture's 100 ms debounce, so the three
        // arrivals should end in a single refresh.
        for (int i = 0; i < 3; ++i) {
            f.cameras.add(QStringLiteral("/dev/video3%1").arg(i), kCaps);
            QTest::qWait(20);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.manager->devices().size(), 3, 10000);
        // Four times the debounce: a second refresh set off by the same arrivals would show up in
        // the count by now.
        QTest::qWait(400);
        QCOMPARE(applied.size(), 1);
        QCOMPARE(lines.events(QStringLiteral("device-stablekey-churn")).size(), 1);

        f.cameras.remove(QStringLiteral("/dev/video31"));
        QTRY_COMPARE_WITH_TIMEOUT(f.manager->devices().size(), 2, 10000);
        // The removal adds a further churn line after the one for the arrivals, so the last one is
        // read.
        QVERIFY(lines.events(QStringLiteral("device-stablekey-churn")).last().contains(
            QStringLiteral("removed=") + keyOf(QStringLiteral("/dev/video31"))));
    }

    void atMostTwoCamerasAreActive()
    {
        ManagerFixture f;
        const QStringList paths{QStringLiteral("/dev/video40"), QStringLiteral("/dev/video41"),
                                QStringLiteral("/dev/video42")};
        for (const QString &path : paths)
            f.cameras.add(path, kCaps);
        QVERIFY(f.refresh());
        for (const QString &path : paths)
            f.manager->toggleCamera(idOf(path));
        // The third toggle is refused at once and leaves a message saying that at most two can be
        // shown. The first camera stays selected.
        QCOMPARE(f.manager->activeCount(), 2);
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("최대 2대까지 표시할 수 있습니다"));
        QCOMPARE(f.manager->selectedCameraId(), idOf(paths.at(0)));
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(idOf(paths.at(0))), QStringLiteral("streaming"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(idOf(paths.at(1))), QStringLiteral("streaming"), 15000);
        // More than two ticks show that frames keep coming, not just that a first one arrived.
        QTRY_VERIFY_WITH_TIMEOUT(f.manager->frameTicks().value(idOf(paths.at(0))).toInt() > 2, 15000);
        // The width comes from kCaps, so the size reported is that of the stream.
        QCOMPARE(f.manager->frameSizes().value(idOf(paths.at(0))).toMap().value(QStringLiteral("w")).toInt(), 320);

        // Deactivating the selected camera selects the one left.
        f.manager->deactivateCamera(idOf(paths.at(0)));
        QCOMPARE(f.manager->activeCount(), 1);
        QCOMPARE(f.manager->selectedCameraId(), idOf(paths.at(1)));
        // The frame count goes with the camera, so a later activation does not start from an old
        // number.
        QVERIFY(!f.manager->frameTicks().contains(idOf(paths.at(0))));
    }

    void unpluggingAPreviewingCameraDeactivatesItAndPluggingItBackRestartsItsSlot()
    {
        ManagerFixture f;
        const QString path = QStringLiteral("/dev/video50");
        f.cameras.add(path, kCaps);
        QVERIFY(f.refresh());
        const QString regId = f.registerDevice(path, QStringLiteral("Cam A"));
        QVERIFY2(!regId.isEmpty(), qPrintable(f.world.registry->statusMessage()));
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), regId));
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(idOf(path)), QStringLiteral("streaming"), 15000);
        // An active camera that is registered goes by the registration's display name, not by the
        // name of the device.
        QCOMPARE(f.manager->activeCameras().first().toMap().value(QStringLiteral("name")).toString(),
                 f.world.registry->displayNameForUiOf(regId));

        f.cameras.remove(path);
        // An index of -1 means that the camera is no longer among the active ones; its player is
        // gone as well.
        QTRY_COMPARE_WITH_TIMEOUT(f.indexOf(idOf(path)), -1, 10000);
        QVERIFY(!f.manager->player(idOf(path)));
        QCOMPARE(f.world.registry->cameraById(regId).value(QStringLiteral("online")).toBool(), false);

        f.cameras.add(path, kCaps);
        // Plugging in alone does not bring the registration back online here: the device is first
        // offered as a candidate and then confirmed. The slot kept its assignment, so the preview
        // restarts without being assigned again.
        QVERIFY(f.pairAgain(regId, path));
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(idOf(path)), QStringLiteral("streaming"), 15000);
        QCOMPARE(f.world.registry->cameraById(regId).value(QStringLiteral("online")).toBool(), true);
    }

    void slotSyncStartsAssignedCamerasOneAtATimeAndStopsThoseThatLeave()
    {
        ManagerFixture f;
        const QString a = QStringLiteral("/dev/video60");
        const QString b = QStringLiteral("/dev/video61");
        f.cameras.add(a, kCaps);
        f.cameras.add(b, kCaps);
        QVERIFY(f.refresh());
        const QString regA = f.registerDevice(a, QStringLiteral("Cam A"));
        const QString regB = f.registerDevice(b, QStringLiteral("Cam B"));
        f.layout.setLayoutMode(QStringLiteral("dual"));
        // Capturing starts after both registrations, so the log holds what the two assignments
        // cause.
        LogCapture lines;
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), regA));
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-2"), regB));
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(idOf(a)), QStringLiteral("streaming"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(idOf(b)), QStringLiteral("streaming"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.manager->slotSyncRunning(), 10000);
        // Slots are numbered from 1, so the camera in slot-2 gives 2.
        QCOMPARE(f.manager->slotIndexForCameraId(idOf(b)), 2);

        // No wired start while another player is still going to PLAYING.
        const QStringList all = lines.messages();
        // Replays the log as a counter: a wait line adds one, a finished play transition takes one
        // away. The sequence begin, wait, transition, begin, wait, transition gives 0, 1, 0, 0, 1,
        // 0. A second begin before the first transition would meet a 1 and fail.
        int pendingStarts = 0;
        for (const QString &line : all) {
            if (line.startsWith(QLatin1String("slot-preview-sync-wait ")))
                ++pendingStarts;
            else if (line.startsWith(QLatin1String("slot-preview-sync-play-transition ")))
                --pendingStarts;
            else if (line.startsWith(QLatin1String("wired-activate-begin ")))
                QCOMPARE(pendingStarts, 0);
            QVERIFY(pendingStarts <= 1);
        }
        // Proves that the loop above had two starts to judge; with no such lines in the log it
        // would pass without checking anything.
        QCOMPARE(lines.events(QStringLiteral("slot-preview-sync-wait ")).size(), 2);

        // Emptying one slot stops the camera that left and must not disturb the other.
        QVERIFY(f.layout.clearSlot(QStringLiteral("slot-1")));
        QTRY_COMPARE_WITH_TIMEOUT(f.indexOf(idOf(a)), -1, 10000);
        QCOMPARE(f.statusOf(idOf(b)), QStringLiteral("streaming"));
    }

    void aSyncRequestedWhileOneRunsRunsOnceMore()
    {
        ManagerFixture f;
        const QString a = QStringLiteral("/dev/video70");
        f.cameras.add(a, kCaps);
        QVERIFY(f.refresh());
        const QString regA = f.registerDevice(a, QStringLiteral("Cam A"));
        // The registration's own sync runs first.
        QTest::qWait(100);
        // Capturing must not begin before the earlier sync is over, or its finish line would be
        // counted below.
        QTRY_VERIFY_WITH_TIMEOUT(!f.manager->slotSyncRunning(), 10000);
        LogCapture lines;
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), regA));
        // The assignment has started a sync within the call, so the three requests that follow
        // meet one that is running.
        QVERIFY(f.manager->slotSyncRunning());
        for (int i = 0; i < 3; ++i)
            f.manager->syncSlotPreviews();
        QTRY_VERIFY_WITH_TIMEOUT(!f.manager->slotSyncRunning(), 15000);
        const QStringList finishes = lines.events(QStringLiteral("slot-preview-sync-finish "));
        // The three requests are folded into one further run. The first finish line still reports
        // a pending sync, the second reports none.
        QCOMPARE(finishes.size(), 2);
        QVERIFY(finishes.first().endsWith(QLatin1String("pendingSlotSync=true")));
        QVERIFY(finishes.last().endsWith(QLatin1String("pendingSlotSync=false")));
    }

    void aBufferPoolFailureIsRetriedWithBackOffUntilTheCameraStreams()
    {
        ManagerFixture f;
        const QString path = QStringLiteral("/dev/pavo-nomem2");
        f.cameras.add(path, kCaps);
        QVERIFY(f.refresh());
        // The plug-in's own paths are not keyed with the v4l2 prefix, so idOf would give a wrong
        // id and the listed one is taken.
        const QString id = f.listedId(path);
        LogCapture lines;
        f.manager->toggleCamera(id);
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(id), QStringLiteral("streaming"), 20000);
        const QStringList retries = lines.events(QStringLiteral("preview-start-retry cameraId="));
        // Two failed starts, each followed by a retry; the third start streams. The delays of 30
        // and 70 ms are the first two entries of the fixture's list.
        QCOMPARE(retries.size(), 2);
        QVERIFY2(retries.at(0).contains(QLatin1String("attempt= 1 max= 3 backoffMs= 30")), qPrintable(retries.at(0)));
        QVERIFY2(retries.at(1).contains(QLatin1String("attempt= 2 max= 3 backoffMs= 70")), qPrintable(retries.at(1)));
        QCOMPARE(lines.events(QStringLiteral("preview-start-recovered cameraId=")).size(), 1);
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("PAVO KRT310 연결 중"));
        // Every player torn down on the way is gone once its worker ended.
        QTRY_COMPARE_WITH_TIMEOUT(f.manager->retiredPlayerCount(), 0, 10000);
    }

    void retriesSlowDownAndOtherErrorsAreNotRetried()
    {
        ManagerFixture f;
        const QString failing = QStringLiteral("/dev/pavo-nomem");
        const QString broken = QStringLiteral("/dev/pavo-broken0");
        f.cameras.add(failing, kCaps);
        f.cameras.add(broken, kCaps);
        QVERIFY(f.refresh());
        LogCapture lines;
        f.manager->toggleCamera(f.listedId(failing));
        // After three numbered retries the manager logs under another name. The fourth attempt
        // uses the fourth delay, 300 ms, and names no maximum, because the manager goes on trying
        // and the camera stays "connecting".
        QTRY_VERIFY_WITH_TIMEOUT(!lines.events(QStringLiteral("wired-reconnect cameraId=")).isEmpty(), 20000);
        const QString fourth = lines.events(QStringLiteral("wired-reconnect cameraId=")).first();
        QVERIFY2(fourth.contains(QLatin1String("attempt= 4 backoffMs= 300")) && !fourth.contains(QLatin1String("max=")),
                 qPrintable(fourth));
        QCOMPARE(f.statusOf(f.listedId(failing)), QStringLiteral("connecting"));
        // Taken out before the second half, which checks the status message left by the other
        // camera.
        f.manager->deactivateCamera(f.listedId(failing));

        f.manager->toggleCamera(f.listedId(broken));
        // An error that is not the buffer-pool failure removes the camera from the active ones and
        // leaves its name and the reason as the status.
        QTRY_COMPARE_WITH_TIMEOUT(f.indexOf(f.listedId(broken)), -1, 15000);
        QVERIFY(f.manager->statusMessage().startsWith(QLatin1String("PAVO KRT310: ")));
        // The id is part of the prefix, because the same capture also holds the retries of the
        // first camera.
        QVERIFY(lines.events(QStringLiteral("preview-start-retry cameraId= ") + f.listedId(broken)).isEmpty());
    }

    void eachRetiredPlayerWaitsForItsOwnWorker()
    {
        ManagerFixture f;
        const QString path = QStringLiteral("/dev/pavo-slowplay0");
        f.cameras.add(path, kCaps);
        QVERIFY(f.refresh());
        const QString id = f.listedId(path);
        QList<QPointer<pavo::video::CameraPreviewPlayer>> stopped;
        // The second round starts while the first player's worker may still be busy, so two
        // retired players of one device exist side by side.
        for (int round = 0; round < 2; ++round) {
            f.manager->toggleCamera(id);
            QVERIFY(f.manager->player(id));
            // Deactivating before the worker runs would test the easy case, so the test waits for
            // it to be active.
            QTRY_VERIFY(f.manager->player(id)->isPlayWorkerActive());
            stopped << f.manager->player(id);
            f.manager->deactivateCamera(id);
            // One after the first round, two after the second: the first player must still be
            // waiting when the second joins it.
            QCOMPARE(f.manager->retiredPlayerCount(), round + 1);
        }
        // Neither is deleted while its worker still runs, and both go.
        QVERIFY(stopped.at(0) && stopped.at(1));
        QTRY_COMPARE_WITH_TIMEOUT(f.manager->retiredPlayerCount(), 0, 15000);
        // The guarded pointers turn null when the players are deleted, which shows that they were
        // destroyed and not just dropped from the count.
        QTRY_VERIFY(!stopped.at(0) && !stopped.at(1));
    }

    void shutdownWaitsForALivePlayWorker()
    {
        ManagerFixture f;
        const QString path = QStringLiteral("/dev/pavo-slowplay1");
        f.cameras.add(path, kCaps);
        QVERIFY(f.refresh());
        f.manager->toggleCamera(f.listedId(path));
        QTRY_VERIFY(f.manager->player(f.listedId(path))->isPlayWorkerActive());
        // Destroyed here and not left to the fixture, whose destructor waits for the thread pool
        // itself and would hide a worker that outlived the manager.
        f.manager.reset();
        QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    }

    // Wired errors too are told apart by what they are, never by their
    // text: the V4L2 source's buffer-pool failure by its code and its debug
    // detail, which it shares with no other cause of the same code.
    void wiredErrorsAreClassifiedByTheirCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("debug");
        QTest::addColumn<QString>("expected");
        // A debug detail with source location and element path around the telling words, so the
        // classifier has to find them inside a longer text.
        const QString pool = QStringLiteral("../sys/v4l2/gstv4l2src.c(619): gst_v4l2src_decide_allocation (): "
                                            "/GstPipeline:usb-preview-pipeline/GstV4l2Src:camsrc:\n"
                                            "Buffer pool activation failed");
        QTest::newRow("buffer pool") << int(GST_RESOURCE_ERROR_SETTINGS) << pool << "v4l2-buffer-pool-failed";
        // Same code as the row above but another detail, so the code alone must not be enough. The
        // row after it turns this round: same detail, other code.
        QTest::newRow("refused mode") << int(GST_RESOURCE_ERROR_SETTINGS)
                                      << "Call to S_FMT failed for YUYV @ 640x480: Invalid argument" << "unknown";
        QTest::newRow("buffer pool words, another code") << int(GST_RESOURCE_ERROR_NO_SPACE_LEFT) << pool << "unknown";
        // An open failure has the same name here as in the wireless table, although no RTSP is
        // involved.
        QTest::newRow("open") << int(GST_RESOURCE_ERROR_OPEN_READ_WRITE) << "" << "rtsp-open-failed";
        QTest::newRow("other") << int(GST_RESOURCE_ERROR_READ) << "" << "unknown";
    }

    void wiredErrorsAreClassifiedByTheirCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, debug);
        QFETCH(QString, expected);
        QCOMPARE(classifyWiredPreviewError(PreviewErrorCode{resourceDomain(), code, 0, debug}), expected);
        // An error without domain, code or detail must come out as unknown too.
        QCOMPARE(classifyWiredPreviewError(PreviewErrorCode()), QStringLiteral("unknown"));
    }

    // Wireless errors are told apart by what they are, never by their text,
    // which GStreamer and the player translate; outside a readiness window
    // only a refusal the server may lift, or a connection or pipeline that
    // would not come up, opens a new one.
    void wirelessErrorsAreClassifiedByTheirCodes_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rtspStatus");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("opensWindow");
        const QString resource = resourceDomain();
        const QString player = QString::fromLatin1(PreviewErrorCode::kPlayerDomain);
        const int read = GST_RESOURCE_ERROR_READ;
        QTest::newRow("403 response") << resource << read << 403 << "forbidden-403" << true;
        // Status 403 decides by itself here, whatever the resource code says; a 404 with its own
        // code further down stays "other".
        QTest::newRow("403 of another kind") << resource << int(GST_RESOURCE_ERROR_NOT_AUTHORIZED) << 403
                                              << "forbidden-403" << true;
        QTest::newRow("refused") << resource << int(GST_RESOURCE_ERROR_OPEN_READ_WRITE) << 0 << "rtsp-open-failed"
                                 << true;
        // A read error without a status is a stream that broke off, and it opens no window. With a
        // status it is a response from the server.
        QTest::newRow("read mid-stream") << resource << read << 0 << "mid-stream-read" << false;
        // This row and the next four mark the edges of the range that opens a window: 500, 503 and
        // 599 do, 499 and 600 do not, though the five share one class.
        QTest::newRow("unhandled response") << resource << read << 500 << "rtsp-unhandled" << true;
        QTest::newRow("503 response") << resource << read << 503 << "rtsp-unhandled" << true;
        QTest::newRow("last server status") << resource << read << 599 << "rtsp-unhandled" << true;
        QTest::newRow("beyond the server statuses") << resource << read << 600 << "rtsp-unhandled" << false;
        QTest::newRow("last client status") << resource << read << 499 << "rtsp-unhandled" << false;
        QTest::newRow("refused request, status in the text only")
            << resource << int(GST_RESOURCE_ERROR_WRITE) << 0 << "other" << false;
        QTest::newRow("not found") << resource << int(GST_RESOURCE_ERROR_NOT_FOUND) << 404 << "other" << false;
        // Codes are numbered separately in each domain, so the number for a failed open means
        // something else under the core domain and must not match.
        QTest::newRow("code of another domain")
            << QString::fromLatin1(g_quark_to_string(GST_CORE_ERROR)) << int(GST_RESOURCE_ERROR_OPEN_READ_WRITE) << 0
            << "other" << false;
        QTest::newRow("PLAYING refused") << player << int(PreviewErrorCode::PlayingFailed) << 0
                                         << "pipeline-playing-failed" << true;
        QTest::newRow("PLAYING wait expired") << player << int(PreviewErrorCode::PlayingWaitExpired) << 0 << "other"
                                              << false;
        QTest::newRow("time-out") << player << int(PreviewErrorCode::ConnectTimeout) << 0 << "rtsp-timeout" << false;
        // The reverse mix-up: a number from the player's own list under the resource domain must
        // not be read as a time-out.
        QTest::newRow("player code in GStreamer's domain")
            << resource << int(PreviewErrorCode::ConnectTimeout) << 0 << "other" << false;
        QTest::newRow("nothing known") << QString() << 0 << 0 << "other" << false;
    }

    void wirelessErrorsAreClassifiedByTheirCodes()
    {
        QFETCH(QString, domain);
        QFETCH(int, code);
        QFETCH(int, rtspStatus);
        QFETCH(QString, expected);
        QFETCH(bool, opensWindow);
        // The debug detail is left out, as these classes do not depend on it.
        const PreviewErrorCode error{domain, code, rtspStatus};
        QCOMPARE(classifyRtspError(error), expected);
        QCOMPARE(rtspErrorOpensReadinessWait(error), opensWindow);
    }

    void statusMessageFollowsTheLanguage()
    {
        ManagerFixture f;
        QSignalSpy changed(f.manager.get(), &CameraManager::statusChanged);
        f.manager->setTranslatedStatus("%1 연결 중", {QStringLiteral("Cam")});
        // Setting the same status again is no change and sends no second signal.
        f.manager->setTranslatedStatus("%1 연결 중", {QStringLiteral("Cam")});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("Cam 연결 중"));
        // The status is kept as a pattern with its arguments, so a change of language translates
        // it anew: the Korean text becomes "Connecting Cam".
        f.world.store->setLanguageAndRetranslate(QStringLiteral("en"));
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("Connecting Cam"));
        f.manager->setPlainStatus(QStringLiteral("plain"));
        // A plain status has no pattern to translate and stays as it was set.
        f.world.store->setLanguageAndRetranslate(QStringLiteral("ko"));
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("plain"));
        f.manager->setPlainStatus(QString());
        QCOMPARE(f.manager->statusMessage(), QString());
    }

    void destroyingTheManagerWithAProbeOnItsWayDropsTheResult()
    {
        ManagerFixture f;
        const pavo::video::GstPtr<GstDevice> device = f.cameras.add(QStringLiteral("/dev/video80"), kCaps);
        QVERIFY(device);
        // Taken before the probe, which adds references of its own while its result is on the way.
        // The count has to come back to this number.
        const int references = GST_OBJECT_REFCOUNT_VALUE(device.get());
        LogCapture lines;
        GstCriticals criticals;
        // The probe starts the device monitor on its way.
        f.manager->refreshDevices(true);
        // Shows that the probe is still under way: had the list arrived already, destroying the
        // manager would no longer meet a queued result.
        QVERIFY(f.manager->refreshing());
        QVERIFY(f.manager->devices().isEmpty());
        f.manager.reset();
        // The monitor that probe started is stopped with the manager.
        QVERIFY2(criticals.messages().isEmpty(), qPrintable(criticals.messages().join(QLatin1Char('\n'))));
        // The queued result finds no manager: nothing is applied, and the
        // references to the devices it carried go with it.
        QTRY_COMPARE_WITH_TIMEOUT(GST_OBJECT_REFCOUNT_VALUE(device.get()), references, 5000);
        // Gives the event loop time to deliver a leftover result, which would then log a churn
        // line.
        QTest::qWait(100);
        QVERIFY2(lines.events(QStringLiteral("device-stablekey-churn")).isEmpty(),
                 qPrintable(lines.messages().join(QLatin1Char('\n'))));
    }

    void aDestroyedManagerLeavesNoRecordingCheckInTheRegistry()
    {
        ManagerFixture f;
        // The fixture's manager is connected to the same registry, so it goes first and leaves the
        // one built below as the only manager to judge.
        f.manager.reset();
        const QString path = QStringLiteral("/dev/video81");
        const QString regId = f.registerDevice(path, QStringLiteral("Cam A"));
        QVERIFY(!regId.isEmpty());
        {
            // The manager lives in storage that outlasts it and is scrubbed
            // once it is gone, so that a check left behind which calls into
            // it cannot pass unseen.
            alignas(CameraManager) std::byte storage[sizeof(CameraManager)];
            auto *manager = new (storage) CameraManager(&f.provider);
            manager->setRegistry(f.world.registry.get());
            // An object built by placement new is not destroyed with its storage, so the
            // destructor is called by hand.
            manager->~CameraManager();
            std::memset(storage, 0xff, sizeof storage);
            // As with no recording check.
            QVERIFY(f.world.registry->renameCamera(regId, QStringLiteral("Cam B")));
            QCOMPARE(f.world.registry->displayNameForUiOf(regId), QStringLiteral("Cam B"));
            QVERIFY(f.world.registry->unregisterCamera(regId));
        }
        QVERIFY(f.world.registry->cameraById(regId).isEmpty());
    }

    // A recording that a camera error ends is still finalised while the
    // failed player is torn down; its outcome reaches the manager, which
    // tells the operator and frees the camera's recording controls even
    // though the camera stays active for a start retry.
    void aCameraErrorDuringARecordingReportsTheFileAndClearsTheRecord()
    {
        ManagerFixture f;
        CameraManagerTimings timings = f.timings;
        timings.startRetryDelaysMs = {3000, 3000, 3000, 3000}; // room to look before the retry
        f.manager->setTimings(timings);
        QTemporaryDir folder;
        const QString path = QStringLiteral("/dev/video82");
        f.cameras.add(path, kCaps);
        QVERIFY(f.refresh());
        // Sends the recording to a temporary folder, which has to be set before recording starts.
        QVERIFY(f.manager->setRecordingBasePath(folder.path()));
        const QString regId = f.registerDevice(path, QStringLiteral("Cam A"));
        QVERIFY(f.layout.assignCamera(QStringLiteral("slot-1"), regId));
        const QString id = idOf(path);
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(id), QStringLiteral("streaming"), 20000);
        // Reads the camera's entry anew at each call, since the list returned is a snapshot. While
        // the camera is not active the index is -1 and the result is an empty map.
        const auto record = [&] { return f.manager->activeCameras().value(f.indexOf(id)).toMap(); };
        f.manager->startRecording(id);
        QTRY_COMPARE_WITH_TIMEOUT(record().value("recordingStatus").toString(), QStringLiteral("recording"), 20000);
        // Lets the recording run for a second, so that there is material to finalise when the
        // error comes.
        QTest::qWait(1000);

        // A guarded pointer, because the manager replaces this player and may delete it before the
        // test ends.
        QPointer<CameraPreviewPlayer> failed = f.manager->player(id);
        QSignalSpy finished(failed.data(), &CameraPreviewPlayer::recordingFinished);
        LogCapture lines;
        // This code and detail together make the buffer-pool failure, the kind that is retried.
        // Another error would deactivate the camera, and the rest of the test needs it to stay.
        failCameraSource(failed, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_SETTINGS, "Failed to allocate required memory.",
                         "Buffer pool activation failed");
        QTRY_VERIFY_WITH_TIMEOUT(!lines.events(QStringLiteral("preview-start-retry cameraId=")).isEmpty(), 20000);
        QVERIFY(!f.manager->player(id));
        // The recording has to end exactly once although the error and the teardown both bear on
        // it. The second argument of the signal is the file.
        QCOMPARE(finished.size(), 1);
        const QString file = finished.first().at(1).toString();
        QVERIFY2(isRecordingFileUsable(file), qPrintable(file));

        // Kept for the retry, with nothing of the recording left on it.
        QCOMPARE(f.statusOf(id), QStringLiteral("connecting"));
        QCOMPARE(record().value("recording").toBool(), false);
        QCOMPARE(record().value("recordingPending").toBool(), false);
        QCOMPARE(record().value("recordingStatus").toString(), QStringLiteral("idle"));
        // The message about the saved file has to remain on show, not be replaced by one about the
        // retry.
        QCOMPARE(f.manager->statusMessage(), QStringLiteral("녹화 저장 완료: ") + QFileInfo(file).fileName());
        QCOMPARE(f.manager->activeRecordingCount(), 0);
        QVERIFY(!f.manager->canStopRecordingAll());
        QVERIFY(!f.manager->isRegisteredCameraRecording(regId));
        QVERIFY(f.world.registry->renameCamera(regId, QStringLiteral("Cam B")));

        // The retry brings the camera back, ready to record again.
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(id), QStringLiteral("streaming"), 20000);
        // The retry builds a new player and does not revive the failed one.
        QVERIFY(f.manager->player(id) && f.manager->player(id) != failed);
        QCOMPARE(f.manager->eligibleRecordingStartCount(), 1);
    }

    // A start whose PLAYING wait has run out is torn down by its play worker,
    // which closes the camera before it reports. A player stopped in that
    // window gets no report it would act on, and still goes.
    void aPlayerStoppedWhileItsWorkerClosesTheCameraIsReaped()
    {
        ManagerFixture f;
        CameraManagerTimings timings = f.timings;
        // With no time to wait, the PLAYING wait runs out at once and the worker itself has to
        // tear the start down.
        timings.playerPlayWaitMs = 0;
        f.manager->setTimings(timings);
        const QString path = QStringLiteral("/dev/pavo-slowclose0");
        f.cameras.add(path, kCaps);
        QVERIFY(f.refresh());
        const QString id = f.listedId(path);
        // Stopped as soon as the worker has settled the transition, ahead
        // of the report it sends once the camera is closed.
        int retiredAtStop = -1;
        // The space that ends the prefix keeps an id from matching a longer one that begins with
        // it. The call is queued to the manager's thread when the worker logs the line, and so
        // runs ahead of the report the worker posts later.
        const OnLogLine stopWhenSettled(QStringLiteral("pipeline-state-playing-end camera=%1 ").arg(id),
                                        f.manager.get(), [&] {
                                            f.manager->deactivateCamera(id);
                                            // Counted right after the stop, while the worker is
                                            // still closing the camera. The starting value of -1
                                            // would show that the call did not run.
                                            retiredAtStop = f.manager->retiredPlayerCount();
                                        });
        f.manager->toggleCamera(id);
        QPointer<CameraPreviewPlayer> player = f.manager->player(id);
        QVERIFY(player);
        // The stopped player has to be retired, not deleted on the spot, because its worker still
        // uses it.
        QTRY_COMPARE_WITH_TIMEOUT(retiredAtStop, 1, 10000);
        QCOMPARE(f.indexOf(id), -1);

        // No other player will end a play transition.
        QTRY_COMPARE_WITH_TIMEOUT(f.manager->retiredPlayerCount(), 0, 10000);
        // The count alone could drop while the object lives on, so its deletion is checked as
        // well.
        QTRY_VERIFY(!player);
        // Device refreshes are no longer held back.
        f.cameras.add(QStringLiteral("/dev/video83"), kCaps);
        // No refresh is asked for here: the new camera appears in the list once the manager
        // handles the arrival by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!f.listedId(QStringLiteral("/dev/video83")).isEmpty(), 10000);
    }
};

PAVO_REGISTER_TEST(CameraManagerTest);
#include "tst_cameramanager.moc"
