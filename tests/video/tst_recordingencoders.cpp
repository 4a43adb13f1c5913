/*
 * Drives real recordings through H.264 encoders that are partly replaced by fakes registered under
 * hardware encoder names, and checks which encoder takes over, which files appear and what their
 * metadata says. A fake has to be registered, and its failure point set, before the recording
 * starts, because the candidate list and the first encoder are settled there. The expected lists
 * and first encoders hold only if no further hardware encoder is registered in the process. Two
 * helpers reach into the running pipeline by element name: one raises overruns on the recording
 * queue, the other holds the end-of-stream at the file sink to see whether the GUI thread stays
 * free.
 */
#include "FakeH264Encoders.h"
#include "H264Encoders.h"
#include "LogCapture.h"
#include "RecordingFixture.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

using pavo::test::FakeH264Encoders;
using pavo::test::RecordedFile;
using pavo::test::RecordingFixture;
using pavo::test::TestCameras;

namespace {

// Returns an invalid QVariant when the element has no such property or its type is not handled
// below. Integers and enums come back as qint64, so one numeric comparison serves them all.
QVariant readProperty(GstElement *element, const char *name)
{
    GParamSpec *spec = g_object_class_find_property(G_OBJECT_GET_CLASS(element), name);
    if (!spec)
        return QVariant();
    GValue value = G_VALUE_INIT;
    // The value takes the property's own declared type, so GObject does no conversion on the read
    // and the type checks below see what the element really declares.
    g_value_init(&value, spec->value_type);
    g_object_get_property(G_OBJECT(element), name, &value);
    QVariant out;
    if (G_VALUE_HOLDS_BOOLEAN(&value))
        out = bool(g_value_get_boolean(&value));
    else if (G_VALUE_HOLDS_UINT(&value))
        out = qint64(g_value_get_uint(&value));
    else if (G_VALUE_HOLDS_INT(&value))
        out = qint64(g_value_get_int(&value));
    else if (G_VALUE_HOLDS_ENUM(&value))
        out = qint64(g_value_get_enum(&value));
    // Releases whatever the value holds, which matters for types that fall through the checks
    // above, such as strings.
    g_value_unset(&value);
    return out;
}

// Reports overruns of the running recording queue, as the queue does when
// the encoder falls behind, and waits until the recording has counted them.
bool overrunRecordingQueue(RecordingFixture &f, int times)
{
    // The target is an absolute count, read before the first signal goes out. With 3 drops already
    // counted and times = 2, the wait below is for 5.
    const qint64 wanted = f.player->droppedRecordingFrames() + times;
    // The lookup by name hands back a reference of its own, which the smart pointer has to take
    // over and release.
    const pavo::video::GstPtr<GstElement> queue =
        pavo::video::adopt(gst_bin_get_by_name(GST_BIN(f.player->pipeline()), "q_rec"));
    if (!queue)
        return false;
    // Emitting runs the connected handlers directly in this thread. No frame is really lost, so
    // the number of drops is exact.
    for (int i = 0; i < times; ++i)
        g_signal_emit_by_name(queue.get(), "overrun");
    // The wait keeps the event loop running, so counts delivered through queued calls can still
    // arrive. It asks for equality, so too many counted overruns are not accepted in place of the
    // right number.
    return QTest::qWaitFor([&] { return f.player->droppedRecordingFrames() == wanted; }, 10000);
}

// Holds the end-of-stream of a recording's file sink until the GUI thread
// has run a call queued from there, and notes whether the branch was still
// whole then: a GUI thread that waits for that end-of-stream runs the call
// only once its wait is over and the branch torn down.
class EosAtTheFileSink
{
public:
    // whileHeld runs in that call.
    explicit EosAtTheFileSink(pavo::video::CameraPreviewPlayer *player, std::function<void()> whileHeld = {})
    {
        // The state has to be complete before the probe is added, since the probe can fire on a
        // streaming thread from that moment on.
        m_state->whileHeld = std::move(whileHeld);
        // The sink is found only while a recording branch is in the pipeline, so the object has to
        // be built after startRecording().
        const pavo::video::GstPtr<GstElement> sink =
            pavo::video::adopt(gst_bin_get_by_name(GST_BIN(player->pipeline()), "rec_sink"));
        m_pad = sink ? pavo::video::adopt(gst_element_get_static_pad(sink.get(), "sink")) : pavo::video::GstPtr<GstPad>();
        m_state->player = player;
        // The probe owns a heap copy of the shared pointer, freed by the destroy callback when the
        // probe goes away. The state therefore stays valid even if the probe outlives this object.
        if (m_pad)
            gst_pad_add_probe(m_pad.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &EosAtTheFileSink::onEvent,
                              new std::shared_ptr<State>(m_state),
                              [](gpointer data) { delete static_cast<std::shared_ptr<State> *>(data); });
    }
    // False when the pipeline had no file sink to watch. Tests check it first, since without the
    // probe the end-of-stream is never held and whileHeld never runs.
    bool installed() const { return bool(m_pad); }
    bool held() const { return m_state->held.load(); }
    // The GUI thread ran the call while the end-of-stream was held, with the
    // branch's file sink still in place.
    bool guiRanWhileHeld() const { return m_state->branchWhole.load(); }

private:
    // Shared by this object, the probe and the queued call, which may end in any order. The flags
    // are atomic because the streaming thread and the GUI thread both use them.
    struct State
    {
        // Clears itself if the player is destroyed before the queued call runs, and that call then
        // counts the branch as gone.
        QPointer<pavo::video::CameraPreviewPlayer> player;
        std::function<void()> whileHeld;
        std::atomic<bool> held{false};
        // Lets the streaming thread go on. It is set at the very end of the queued call.
        std::atomic<bool> guiRan{false};
        std::atomic<bool> branchWhole{false};
    };
    // Runs on the streaming thread that pushes the event into the sink, so blocking here keeps the
    // end-of-stream from the sink without blocking the GUI thread.
    static GstPadProbeReturn onEvent(GstPad *, GstPadProbeInfo *info, gpointer data)
    {
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (!event || GST_EVENT_TYPE(event) != GST_EVENT_EOS)
            return GST_PAD_PROBE_OK;
        const std::shared_ptr<State> state = *static_cast<std::shared_ptr<State> *>(data);
        // The exchange lets just the first end-of-stream through to the waiting part. A later one
        // passes at once and cannot run whileHeld a second time.
        if (state->held.exchange(true))
            return GST_PAD_PROBE_OK;
        // The application object lives in the GUI thread, so the queued call needs that thread's
        // event loop to turn. The lambda holds its own copy of the state and may run safely after
        // the wait below has given up.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state] {
                // Looked up before whileHeld runs, because whileHeld may itself change the
                // recording.
                state->branchWhole = state->player
                                     && state->player->recordingBranchElementNames().contains(QStringLiteral("rec_sink"));
                if (state->whileHeld)
                    state->whileHeld();
                // Set last, so that whatever whileHeld asks for has been asked before the
                // end-of-stream moves on.
                state->guiRan = true;
            },
            Qt::QueuedConnection);
        // Without a limit, a GUI thread that blocks until the file has ended would wait for this
        // thread while this thread waits for it. After 10 seconds the event goes on, and the late
        // call then reports whether the branch was still there.
        QDeadlineTimer cap(10000);
        while (!state->guiRan.load() && !cap.hasExpired())
            QThread::msleep(5);
        // The end-of-stream is passed on in both cases, since the file sink needs it to finish the
        // file.
        return GST_PAD_PROBE_OK;
    }

    pavo::video::GstPtr<GstPad> m_pad;
    // Created by the member initializer, so it already exists when the constructor body fills it
    // in.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

// A hardware encoder that takes frames and gives nothing is replaced by the
// next candidate within the same recording.
class EncoderStarveTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestCameras> m_cameras;

private slots:
    void initTestCase()
    {
        QVERIFY(FakeH264Encoders::registerAs(QStringLiteral("nvh264enc"), FakeH264Encoders::Kind::Starving));
        const QString why = pavo::test::loadTestCameras(m_cameras);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    // Runs after the test function has returned, when its local fixture has been destroyed, so
    // work left behind by a recording shows up here.
    void cleanup() { QVERIFY(RecordingFixture::poolIdle()); }

    void fallsBackToTheNextEncoder()
    {
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, QStringLiteral("/dev/video80"), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("starved.mp4"));
        // Capturing starts before the recording does, so the fallback line checked further down
        // cannot be missed.
        pavo::test::LogCapture log;
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        // Kept to show that the fallback stays inside the same recording: the session number must
        // be unchanged once the second encoder runs.
        const quint64 session = f.player->recordingSession();
        QCOMPARE(f.player->recordingState().encoderCandidates,
                 (QStringList{QStringLiteral("nvh264enc"), QStringLiteral("openh264enc")}));
        QCOMPARE(f.player->recordingState().inputPixelFormat, QStringLiteral("NV12"));
        QTRY_COMPARE_WITH_TIMEOUT(f.player->recordingState().encoder, QStringLiteral("openh264enc"), 20000);
        QVERIFY(f.waitStatus(QStringLiteral("recording")));
        QCOMPARE(f.player->recordingSession(), session);
        QCOMPARE(f.changed.count(), 2);
        // One ready signal in spite of two encoders, because the first never delivered anything. A
        // fallback that opens a second file gives two, as in failureAfterDataKeepsBothFiles().
        QCOMPARE(f.ready.count(), 1);
        QVERIFY(log.events(QStringLiteral("recording encoder-starve fallback")).value(0).contains(
            QStringLiteral("from=nvh264enc to=openh264enc")));
        QVERIFY(f.recordBuffers(30));
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(f.waitFinished());
        QCOMPARE(f.finished.count(), 1);
        QVERIFY(f.finishedOk());
        // Nothing was muxed before the fallback: one file, at the first name.
        QCOMPARE(f.finishedPath(), output);
        QVERIFY(RecordedFile::read(output).playedToEnd);
        const QJsonObject rec = pavo::test::readJson(f.metaPath(output)).value(QStringLiteral("recording")).toObject();
        QCOMPARE(rec.value(QStringLiteral("fallback")).toBool(), true);
        QCOMPARE(rec.value(QStringLiteral("actual_fallback_from")).toString(), QStringLiteral("nvh264enc"));
        QCOMPARE(rec.value(QStringLiteral("actual_encoder")).toString(), QStringLiteral("openh264enc"));
        // After the fallback the plan names the encoder that took over, not the first candidate.
        // The first one is kept in actual_fallback_from.
        QCOMPARE(rec.value(QStringLiteral("planned_encoder")).toString(), QStringLiteral("openh264enc"));
        f.player->stop();
    }
};

// An encoder that fails after it has produced video: that file is ended and
// published, and the recording goes on in a new file with the next encoder.
class EncoderErrorTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestCameras> m_cameras;

private slots:
    void initTestCase()
    {
        QVERIFY(FakeH264Encoders::registerAs(QStringLiteral("qsvh264enc"), FakeH264Encoders::Kind::Failing));
        const QString why = pavo::test::loadTestCameras(m_cameras);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    void cleanup() { QVERIFY(RecordingFixture::poolIdle()); }

    void failureAfterDataKeepsBothFiles()
    {
        // Must come before startRecording(), which puts the fake encoder to work. The 40 frames
        // leave time to install the probe and raise the overruns before the failure.
        FakeH264Encoders::setFailAfter(40);
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, QStringLiteral("/dev/video81"), pavo::test::kUsb320));
        QSignalSpy segments(f.player.get(), &pavo::video::CameraPreviewPlayer::recordingSegmentFinished);
        const QString output = f.videoPath(QStringLiteral("wired_z.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        const EosAtTheFileSink eos(f.player.get());
        QVERIFY(eos.installed());
        const quint64 session = f.player->recordingSession();
        QCOMPARE(f.player->recordingState().encoder, QStringLiteral("qsvh264enc"));
        // These three have to be counted while the first encoder is still running, so that they
        // are charged to the first file.
        QVERIFY(overrunRecordingQueue(f, 3));
        QTRY_COMPARE_WITH_TIMEOUT(f.player->recordingState().encoder, QStringLiteral("openh264enc"), 30000);
        QCOMPARE(f.player->recordingState().outputPath, f.videoPath(QStringLiteral("wired_z-2.mp4")));
        // The failed encoder's file was ended behind it with the GUI thread
        // free meanwhile; it is told of on its own, once published, and the
        // recording goes on.
        QVERIFY(eos.held() && eos.guiRanWhileHeld());
        // The segment signal follows publication of the file and may come after the switch to the
        // next encoder, hence the wait.
        QTRY_COMPARE(segments.count(), 1);
        QVERIFY(f.finished.isEmpty());
        // Argument 1 of the signal is the path of the ended file and argument 2 tells whether it
        // was saved well.
        QCOMPARE(segments.at(0).at(1).toString(), output);
        QCOMPARE(segments.at(0).at(2).toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(f.ready.count(), 2, 30000);
        QCOMPARE(f.ready.at(1).at(1).toULongLong(), session);
        QVERIFY(f.recordBuffers(30));
        // Raised after the second file is under way, so they belong to that file. The recording's
        // total goes from 3 to 5, while the second file's metadata must say 2.
        QVERIFY(overrunRecordingQueue(f, 2));
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(f.waitFinished());
        QCOMPARE(f.finished.count(), 1);
        QVERIFY(f.finishedOk());
        QCOMPARE(f.finishedPath(), f.videoPath(QStringLiteral("wired_z-2.mp4")));
        // Each file counts the frames it lost; the recording all of them.
        QCOMPARE(f.player->droppedRecordingFrames(), 5);

        const RecordedFile first = RecordedFile::read(output);
        QVERIFY2(first.playedToEnd, qPrintable(first.error));
        // The bound lies under the 40 frames set as the failure point, so a few frames lost around
        // the failure do not fail the test.
        QVERIFY(first.decodedFrames >= 30);
        const QJsonObject firstMeta = pavo::test::readJson(f.metaPath(output));
        QCOMPARE(firstMeta.value(QStringLiteral("ok")).toBool(), true);
        QCOMPARE(firstMeta.value(QStringLiteral("stop_reason")).toString(), QStringLiteral("encoder_fallback"));
        QCOMPARE(firstMeta.value(QStringLiteral("encoder")).toString(), QStringLiteral("qsvh264enc"));
        // The flag marks the file made by a replacement encoder. The first file was made by the
        // encoder the recording started with, even though a fallback ended it.
        QCOMPARE(firstMeta.value(QStringLiteral("fallback")).toBool(), false);
        QCOMPARE(firstMeta.value(QStringLiteral("droppedRecordingFrames")).toInteger(), 3);

        const RecordedFile second = RecordedFile::read(f.finishedPath());
        QVERIFY2(second.playedToEnd, qPrintable(second.error));
        const QJsonObject secondMeta = pavo::test::readJson(f.metaPath(f.finishedPath()));
        // Still one after the recording has ended: the last file is announced by the finished
        // signal, not as a segment.
        QCOMPARE(segments.count(), 1);

        // Each file has its own times: the second begins where the first
        // ended (40 frames, over a second, after the start).
        const auto time = [](const QJsonObject &meta, const char *key) {
            return QDateTime::fromString(meta.value(QLatin1String(key)).toString(), Qt::ISODate);
        };
        QVERIFY(time(firstMeta, "endedAt") > time(firstMeta, "startedAt"));
        // Equality is allowed because both stamps are cut to whole seconds and the second file may
        // start within the second in which the first ended.
        QVERIFY(time(secondMeta, "startedAt") >= time(firstMeta, "endedAt"));
        // The stamps are whole seconds and the duration is taken from the
        // exact times, so the two may differ by one second.
        for (const QJsonObject &meta : {firstMeta, secondMeta}) {
            // For example, a file running from 10.9 s to 12.1 s is stamped 10 and 12, which is 2
            // seconds apart, while its exact length is 1.2 s and gives a duration of 1.
            const qint64 stamped = time(meta, "startedAt").secsTo(time(meta, "endedAt"));
            const qint64 duration = meta.value(QStringLiteral("durationSec")).toInteger();
            QVERIFY2(qAbs(duration - stamped) <= 1,
                     qPrintable(QStringLiteral("durationSec %1, stamps %2 s apart").arg(duration).arg(stamped)));
        }
        QCOMPARE(secondMeta.value(QStringLiteral("droppedRecordingFrames")).toInteger(), 2);
        QCOMPARE(secondMeta.value(QStringLiteral("queue_dropped_frame_count")).toInteger(), 2);
        QCOMPARE(secondMeta.value(QStringLiteral("encoder")).toString(), QStringLiteral("openh264enc"));
        QCOMPARE(secondMeta.value(QStringLiteral("fallback")).toBool(), true);
        QCOMPARE(secondMeta.value(QStringLiteral("recording")).toObject().value(QStringLiteral("actual_fallback_from")).toString(),
                 QStringLiteral("qsvh264enc"));
        f.player->stop();
    }

    // A stop asked for while the failed encoder's file is being ended: that
    // file is the recording's, and no fallback follows.
    void aStopWhileTheFileEndsEndsTheRecording()
    {
        FakeH264Encoders::setFailAfter(40);
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, QStringLiteral("/dev/video88"), pavo::test::kUsb320));
        QSignalSpy segments(f.player.get(), &pavo::video::CameraPreviewPlayer::recordingSegmentFinished);
        const QString output = f.videoPath(QStringLiteral("stopped.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        pavo::video::CameraPreviewPlayer *player = f.player.get();
        // The stop request runs on the GUI thread while the failed encoder's file is still waiting
        // for its end-of-stream, which is the moment between the failure and the fallback.
        const EosAtTheFileSink eos(player, [player] { player->requestRecordingStop(QStringLiteral("user_stop")); });
        QVERIFY(eos.installed());
        // Nothing else in the test asks for a stop, so the recording can finish here only through
        // the request made in the callback or through an error.
        QVERIFY(f.waitFinished(1, 60000));
        QVERIFY(eos.guiRanWhileHeld());
        QVERIFY2(f.finishedOk(), qPrintable(f.finishedMessage()));
        QCOMPARE(f.finishedPath(), output);
        // The user's request wins over the encoder failure that began the ending of the file, so
        // neither encoder_fallback nor recording_error is the reason.
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("user_stop"));
        QCOMPARE(f.player->recordingState().encoder, QStringLiteral("qsvh264enc"));
        // The file counts as the recording's final one and is reported by the finished signal
        // alone.
        QVERIFY(segments.isEmpty());
        QVERIFY(RecordedFile::read(output).playedToEnd);
        QVERIFY(!QFileInfo::exists(f.videoPath(QStringLiteral("stopped-2.mp4"))));
        f.player->stop();
    }

    // The GUI thread may be slow to take the failed branch off (a busy
    // frame, a slow machine): the frames the camera sends meanwhile must
    // not carry the encoder's failure back to the camera source.
    void failureBeforeDataStaysInOneFile_data()
    {
        QTest::addColumn<int>("guiBusyMs");
        QTest::newRow("handled at once") << 0;
        QTest::newRow("GUI thread busy") << 600;
    }
    void failureBeforeDataStaysInOneFile()
    {
        QFETCH(int, guiBusyMs);
        // With 0 the encoder fails before it gives any output. Nothing has reached the file, so
        // the next encoder can use the same name.
        FakeH264Encoders::setFailAfter(0);
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, QStringLiteral("/dev/video82"), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("wired_w.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        // Sleeping blocks this thread's event loop, so the player cannot react to the failure,
        // while the camera keeps sending frames on its streaming threads.
        QThread::msleep(guiBusyMs);
        QTRY_COMPARE_WITH_TIMEOUT(f.player->recordingState().encoder, QStringLiteral("openh264enc"), 30000);
        QCOMPARE(f.player->recordingState().outputPath, output);
        QVERIFY(f.recordBuffers(30));
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(f.waitFinished());
        QVERIFY(f.finishedOk());
        QCOMPARE(f.finishedPath(), output);
        QVERIFY(!QFileInfo::exists(f.videoPath(QStringLiteral("wired_w-2.mp4"))));
        QVERIFY(RecordedFile::read(output).playedToEnd);
        f.player->stop();
    }
};

// An encoder that fails with no candidate left, at once or after a fallback,
// ends the recording as the error it is: what was recorded up to the failure
// is published and plays, and is not reported as a normal save.
class EncoderExhaustedTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestCameras> m_cameras;
    // Names registered by the current data row. Each is added right after its registration, so
    // cleanup() removes the ones in place even if a later check fails.
    QStringList m_fakes;

private slots:
    void initTestCase()
    {
        const QString why = pavo::test::loadTestCameras(m_cameras);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    // Runs after every row, failed ones included. Without it the failing fakes of one row would
    // still be candidates in the next and upset its exact encoder list.
    void cleanup()
    {
        for (const QString &name : std::as_const(m_fakes))
            FakeH264Encoders::unregister(name);
        m_fakes.clear();
        QVERIFY(RecordingFixture::poolIdle());
    }

    void lastEncoderFailureIsAnError_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("lastFile");
        // The fake takes the name openh264enc itself, so even the last candidate fails and no
        // working encoder remains.
        QTest::newRow("no fallback at all") << QStringList{QStringLiteral("openh264enc")}
                                            << QStringLiteral("/dev/video84") << QStringLiteral("cut.mp4");
        QTest::newRow("after a fallback") << QStringList{QStringLiteral("qsvh264enc"), QStringLiteral("openh264enc")}
                                          << QStringLiteral("/dev/video85") << QStringLiteral("cut-2.mp4");
    }
    void lastEncoderFailureIsAnError()
    {
        QFETCH(QStringList, failing);
        QFETCH(QString, device);
        QFETCH(QString, lastFile);
        FakeH264Encoders::setFailAfter(40);
        for (const QString &name : failing) {
            QVERIFY(FakeH264Encoders::registerAs(name, FakeH264Encoders::Kind::Failing));
            m_fakes << name;
        }
        // Guards the premise of the test: one more encoder on the machine would take the recording
        // over and it would not end in an error.
        QCOMPARE(pavo::video::availableH264Encoders(), failing);
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, device, pavo::test::kUsb320));
        QSignalSpy segments(f.player.get(), &pavo::video::CameraPreviewPlayer::recordingSegmentFinished);
        const QString output = f.videoPath(QStringLiteral("cut.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        // The first file is ended behind the encoder that failed, with the
        // GUI thread free meanwhile.
        const EosAtTheFileSink eos(f.player.get());
        QVERIFY(eos.installed());
        QVERIFY(f.waitFinished(1, 60000));
        QVERIFY(eos.held() && eos.guiRanWhileHeld());
        // Every file but the last is reported as a segment: none for a single failing encoder, one
        // for two.
        QCOMPARE(segments.count(), failing.size() - 1);
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("recording_error"));
        QVERIFY(!f.finishedOk());
        // The text comes from the fake encoder, so the element's own error has to reach the user's
        // message.
        QVERIFY2(f.finishedMessage().contains(QStringLiteral("Simulated encoder failure")),
                 qPrintable(f.finishedMessage()));
        QCOMPARE(f.player->recordingStatus(), QStringLiteral("error"));
        QCOMPARE(f.statuses().constLast(), QStringLiteral("error"));
        QCOMPARE(f.finishedPath(), f.videoPath(lastFile));
        const RecordedFile file = RecordedFile::read(f.finishedPath());
        QVERIFY2(file.playedToEnd, qPrintable(file.error));
        QVERIFY(file.decodedFrames >= 30);
        const QJsonObject meta = pavo::test::readJson(f.metaPath(f.finishedPath()));
        // The file plays, yet its metadata says it is not ok, because the recording was cut short
        // by the error.
        QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), false);
        QCOMPARE(meta.value(QStringLiteral("stop_reason")).toString(), QStringLiteral("recording_error"));
        f.player->stop();
    }
};

// The candidate order and the tuning each encoder family is given.
class EncoderTuningTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestCameras> m_cameras;

private slots:
    void initTestCase()
    {
        // Registered out of order on purpose.
        for (const char *name : {"qsvh264enc", "vaapih264enc", "nvh264enc"})
            QVERIFY(FakeH264Encoders::registerAs(QLatin1String(name), FakeH264Encoders::Kind::Working));
        const QString why = pavo::test::loadTestCameras(m_cameras);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    void cleanup() { QVERIFY(RecordingFixture::poolIdle()); }

    void candidatesFollowTheProbeOrder()
    {
        // Full equality needs every encoder of the probe order to be present: the three fakes and
        // openh264enc. It also shows that the order of registration has no influence.
        QCOMPARE(pavo::video::availableH264Encoders(), pavo::video::h264EncoderProbeOrder());
        QCOMPARE(pavo::video::firstAvailableH264Encoder(), QStringLiteral("vaapih264enc"));
        QVERIFY(pavo::video::hasHardwareEncoder());
    }

    // The properties map is compared with what the element itself reports. The last three columns
    // are compared with the values noted in EncoderSettings.
    void tuning_data()
    {
        QTest::addColumn<QString>("factory");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QVariant>("bitrate");
        QTest::addColumn<QVariant>("quantizer");
        QTest::addColumn<QVariant>("keyInt");
        const QVariant unsupported = QStringLiteral("unsupported");
        // openh264enc takes bits per second while the settings note kilobits: 8000 kbit/s becomes
        // 8000000 on the element, and the maximum is twice that, 16000000.
        QTest::newRow("openh264 standard")
            << "openh264enc" << "standard"
            << QVariantMap{{"bitrate", 8000000}, {"max-bitrate", 16000000}, {"gop-size", 30}, {"complexity", 1},
                           {"qp-max", 51}}
            << QVariant(8000) << unsupported << QVariant(30);
        // Equal lower and upper limits pin the quantizer to 15, which is why this row has a
        // quantizer to report and the standard row does not.
        QTest::newRow("openh264 lossless")
            << "openh264enc" << "lossless"
            << QVariantMap{{"bitrate", 20000000}, {"max-bitrate", 40000000}, {"gop-size", 10}, {"complexity", 2},
                           {"qp-min", 15}, {"qp-max", 15}}
            << QVariant(20000) << QVariant(15) << QVariant(10);
        QTest::newRow("vaapi standard") << "vaapih264enc" << "standard" << QVariantMap{{"bitrate", 8000}, {"quality-level", 0}}
                                        << QVariant(8000) << unsupported << QVariant(30);
        // For this family the quantizer reported is the quality-level set on the element, 2, and
        // not the 15 used for openh264enc.
        QTest::newRow("vaapi lossless") << "vaapih264enc" << "lossless" << QVariantMap{{"quality-level", 2}}
                                        << QVariant(20000) << QVariant(2) << QVariant(10);
        // This family takes kilobits, so the doubled maximum is 40000 for a bitrate of 20000.
        QTest::newRow("nv lossless has no zero latency")
            << "nvh264enc" << "lossless" << QVariantMap{{"zerolatency", false}, {"max-bitrate", 40000}}
            << QVariant(20000) << unsupported << QVariant(10);
        QTest::newRow("nv high performance")
            << "nvh264enc" << "high_performance"
            << QVariantMap{{"zerolatency", true}, {"max-bitrate", 0}, {"bitrate", 2500}} << QVariant(2500) << unsupported
            << QVariant(30);
        QTest::newRow("qsv lossless") << "qsvh264enc" << "lossless"
                                      << QVariantMap{{"target-usage", 1}, {"trellis", 1}, {"zerolatency", false}}
                                      << QVariant(20000) << unsupported << QVariant(10);
        // The empty map checks no element property. The invalid variants say that nothing may be
        // noted as applied either. This row needs a real x264enc, as no fake is registered for it.
        QTest::newRow("unknown family is left alone") << "x264enc" << "standard" << QVariantMap{} << QVariant()
                                                      << QVariant() << QVariant();
    }
    void tuning()
    {
        QFETCH(QString, factory);
        QFETCH(QString, preset);
        QFETCH(QVariantMap, properties);
        QFETCH(QVariant, bitrate);
        QFETCH(QVariant, quantizer);
        QFETCH(QVariant, keyInt);
        const pavo::video::GstPtr<GstElement> element =
            pavo::video::adopt(gst_element_factory_make(factory.toLatin1().constData(), nullptr));
        QVERIFY(element);
        pavo::video::EncoderSettings settings;
        // A leftover value shows that the call resets the field. For families other than
        // openh264enc the tune must come back empty, which would fail if the field were left
        // untouched.
        settings.appliedTune = QStringLiteral("stale");
        pavo::video::applyEncoderSettings(settings, element.get(), factory, preset);
        // Booleans turn into 0 or 1 and enums into their number, so one integer comparison fits
        // every property in the table.
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            QCOMPARE(readProperty(element.get(), it.key().toLatin1().constData()).toLongLong(), it.value().toLongLong());
        QCOMPARE(settings.appliedBitrateKbps.toLongLong(), bitrate.toLongLong());
        // An invalid variant also converts to 0, so validity is compared separately to tell
        // "nothing applied" from a bitrate of 0.
        QCOMPARE(settings.appliedBitrateKbps.isValid(), bitrate.isValid());
        // Compared as text because the column holds either a number or the word "unsupported".
        QCOMPARE(settings.appliedQuantizer.toString(), quantizer.toString());
        QCOMPARE(settings.appliedKeyIntMax.toLongLong(), keyInt.toLongLong());
        const bool openh264 = factory == QLatin1String("openh264enc");
        QCOMPARE(settings.appliedTune, openh264 ? QStringLiteral("unsupported") : QString());
        QCOMPARE(settings.appliedSpeedPreset, openh264 ? QStringLiteral("unsupported") : QString());
    }

    void recordsWithTheFirstHardwareEncoder()
    {
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, QStringLiteral("/dev/video83"), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("vaapi.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QStringLiteral("lossless"), 1, 0));
        QCOMPARE(f.player->recordingState().encoder, QStringLiteral("vaapih264enc"));
        // The queue holds what is left to try: the four candidates in probe order without the one
        // in use.
        QCOMPARE(f.player->recordingState().encoderFallbackQueue,
                 (QStringList{QStringLiteral("nvh264enc"), QStringLiteral("qsvh264enc"), QStringLiteral("openh264enc")}));
        QVERIFY(f.recordBuffers(20));
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(f.waitFinished());
        QVERIFY(RecordedFile::read(output).playedToEnd);
        const QJsonObject rec = pavo::test::readJson(f.metaPath(output)).value(QStringLiteral("recording")).toObject();
        // Planned and actual values differ by design: the plan for lossless carries the general
        // quantizer 15, while the actual value is the quality-level 2 given to vaapih264enc.
        QCOMPARE(rec.value(QStringLiteral("planned_quantizer")).toInt(), 15);
        QCOMPARE(rec.value(QStringLiteral("planned_qp")).toInt(), 15);
        QCOMPARE(rec.value(QStringLiteral("actual_quantizer")).toInt(), 2);
        QCOMPARE(rec.value(QStringLiteral("planned_key_int_max")).toInt(), 10);
        QCOMPARE(rec.value(QStringLiteral("planned_speed_preset")).toString(), QStringLiteral("medium"));
        // The key has to be present with a null value. A missing key would read as undefined, for
        // which isNull() is false.
        QVERIFY(rec.value(QStringLiteral("actual_tune")).isNull());
        f.player->stop();
    }
};

PAVO_REGISTER_TEST(EncoderStarveTest);
PAVO_REGISTER_TEST(EncoderErrorTest);
PAVO_REGISTER_TEST(EncoderExhaustedTest);
PAVO_REGISTER_TEST(EncoderTuningTest);

#include "tst_recordingencoders.moc"
