/*
 * Drives a camera player through starting, stopping and losing a recording, and compares four
 * accounts of the result: the player's signals, its recording state, the metadata JSON and the
 * decoded file. The tests share one set of simulated cameras and a running device number; the
 * fixture with its player is built anew in each test. The usual path is preview, start, a number
 * of recorded buffers, stop, wait for the finished signal, then read the file. Frames go to a
 * ".part" file that gets its final name only on publishing, so the file can be read only after the
 * finished signal. Pad probes, shortened timings and an environment variable force the rarer
 * endings.
 */
#include "LogCapture.h"
#include "RecordingFiles.h"
#include "RecordingFixture.h"
#include "RtspTestServer.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>

using pavo::test::RecordedFile;
using pavo::test::RecordingFixture;
using pavo::test::TestCameras;

// Recordings of the simulated wired cameras, re-encoded with the software
// encoder, read back from disk.
class RecordingUsbTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCameras> m_cameras;
    // Number of device paths handed out so far. It lives in the test object and not in a test, so
    // it keeps growing across tests and data rows.
    int m_device = 0;

    // Gives a new path at each call: the first is /dev/video60 and leaves m_device at 1, the next
    // is /dev/video61. The path handed out last is therefore 60 + m_device - 1.
    QString nextDevice() { return QStringLiteral("/dev/video%1").arg(60 + m_device++); }

private slots:
    // Qt Test runs this once before the tests, and runs none of them if a check here fails. The
    // variable is cleared so that a value inherited from the shell cannot stop recordings as if
    // the disk were full.
    void initTestCase()
    {
        const QString why = TestCameras::load();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_cameras = std::make_unique<TestCameras>();
        QVERIFY(m_cameras->isValid());
        qunsetenv("PAVO_RECORDING_DISK_LOW");
    }
    // Qt Test runs this after each test and each data row, also after a failed one. The disk-low
    // tests set the variable and rely on this to clear it, or the recordings that follow would
    // stop at once.
    void cleanup()
    {
        qunsetenv("PAVO_RECORDING_DISK_LOW");
        QVERIFY(RecordingFixture::poolIdle());
    }

    // Each row gives the source caps and the profile, then the size, rate and branch elements
    // expected from them. The elements are compared as an ordered list, so a renamed, added or
    // moved element in the recording branch must be changed here too.
    void recordsAtTheProfile_data()
    {
        QTest::addColumn<QString>("caps");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fps");
        QTest::addColumn<QStringList>("elements");
        const QStringList tail{QStringLiteral("rec_enc"), QStringLiteral("rec_segment"), QStringLiteral("rec_parse"),
                               QStringLiteral("rec_h264_caps"), QStringLiteral("rec_mux"), QStringLiteral("rec_sink"),
                               QStringLiteral("rec_clock"), QStringLiteral("rec_overlay_convert")};
        const QStringList head{QStringLiteral("q_rec"), QStringLiteral("rec_convert")};
        // A profile other than "original" puts scaling, rate and rate caps between the converter
        // and the encoder. "original" joins head and tail directly and has none of the three.
        const QStringList scaled = head + QStringList{QStringLiteral("rec_scale"), QStringLiteral("rec_rate"),
                                                      QStringLiteral("rec_rate_caps")} + tail;
        QTest::newRow("original keeps the source") << pavo::test::kUsb320 << "original" << 320 << 240 << 30
                                                   << (head + tail);
        // The profile's size wins over the source's shape: a 4:3 picture is expected to come out
        // as 640x360, which is 16:9.
        QTest::newRow("360p30 scales a 4:3 source") << pavo::test::kUsb640 << "360p30" << 640 << 360 << 30 << scaled;
        QTest::newRow("1080p15 lowers the rate")
            << QStringLiteral("video/x-raw,format=YUY2,width=320,height=180,framerate=30/1") << "1080p15" << 1920
            << 1080 << 15 << scaled;
        // The rate is the lower of source and profile: 15 fps in and a 30 fps profile give 15. The
        // width is 240 * 16 / 9 = 426.7, expected as the even 426.
        QTest::newRow("a profile never raises the rate")
            << QStringLiteral("video/x-raw,format=YUY2,width=640,height=480,framerate=15/1") << "240p30" << 426 << 240
            << 15 << scaled;
    }
    // Follows one recording from start to published file. The checks right after startRecording
    // cover what is settled before that call returns; those after waitStatus and waitFinished
    // cover what the event loop delivers later.
    void recordsAtTheProfile()
    {
        QFETCH(QString, caps);
        QFETCH(QString, profile);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, fps);
        QFETCH(QStringList, elements);
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), caps));
        const QString output = f.videoPath(QStringLiteral("wired_20250314-093005.mp4"));
        // Captures from before the start, so the finalize line checked after the stop is sure to
        // be in it.
        pavo::test::LogCapture log;
        QVERIFY2(f.player->startRecording(output, profile, QStringLiteral("auto"), 1, 0),
                 qPrintable(f.player->lastError()));
        const quint64 session = f.player->recordingSession();
        QCOMPARE(f.player->recordingBranchElementNames(), elements);
        QCOMPARE(f.player->recordingState().encoder, QStringLiteral("openh264enc"));
        QCOMPARE(f.player->recordingState().inputPixelFormat, QStringLiteral("I420"));
        QCOMPARE(f.player->recordingState().effectiveQualityPreset, QStringLiteral("standard"));
        // One state change has been signalled by the time startRecording returns, the move to
        // "starting"; "recording" comes later and is waited for.
        QCOMPARE(f.changed.count(), 1);
        // The staging file exists from the start on. The final name must not appear before
        // publishing, so that nobody takes a half-written file for a finished one.
        QVERIFY(QFileInfo::exists(output + QStringLiteral(".part")));
        QVERIFY(f.waitStatus(QStringLiteral("recording")));
        QCOMPARE(f.ready.count(), 1);
        // The ready signal carries the session number, which lets a listener tell this recording
        // from an earlier one of the same player.
        QCOMPARE(f.ready.at(0).at(1).toULongLong(), session);
        // 45 buffers leave room for the decoded-frames check below, which asks for one second's
        // worth: 30 frames, or 15 in the two slower rows.
        QVERIFY(f.recordBuffers(45));

        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        // The stop request is signalled within the call, but closing and publishing go on after
        // it. That is why the player must still be busy on the next line.
        QCOMPARE(f.stopRequested.count(), 1);
        QVERIFY(f.player->isRecordingBusy());
        QVERIFY(f.waitFinished());
        QCOMPARE(f.finishedPath(), output);
        QVERIFY(f.finishedOk());
        QCOMPARE(f.finishedMessage(), QStringLiteral("녹화 저장 완료"));
        // Compares the whole history of statuses, so an extra or repeated status fails as well as
        // a missing one.
        QCOMPARE(f.statuses(), (QStringList{QStringLiteral("starting"), QStringLiteral("recording"), QStringLiteral("idle")}));
        QVERIFY(!QFileInfo::exists(output + QStringLiteral(".part")));
        QVERIFY(!f.player->recordingActive());
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("user_stop"));
        // value(0) gives an empty string when nothing was logged, so a missing line fails the
        // check instead of reading past the end of the list.
        QVERIFY(log.events(QStringLiteral("recording finalize camera=")).value(0).contains(QStringLiteral("ok=1")));

        const RecordedFile file = RecordedFile::read(output);
        QVERIFY2(file.discovered, qPrintable(file.error));
        QVERIFY2(file.playedToEnd, qPrintable(file.error));
        QCOMPARE(file.codec, QStringLiteral("video/x-h264"));
        QCOMPARE(file.width, width);
        QCOMPARE(file.height, height);
        // The rate comes from the file's own timing and may be slightly off a whole number, hence
        // the rounding before the comparison.
        QCOMPARE(qRound(file.fps()), fps);
        QVERIFY(file.decodedFrames >= fps);
        QVERIFY2(file.indexFollowsMedia(), qPrintable(file.boxes.join(QLatin1Char(' '))));

        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        QCOMPARE(meta.value(QStringLiteral("filePath")).toString(), output);
        QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), true);
        QCOMPARE(meta.value(QStringLiteral("stop_reason")).toString(), QStringLiteral("user_stop"));
        QCOMPARE(meta.value(QStringLiteral("cameraType")).toString(), QStringLiteral("wired"));
        QCOMPARE(meta.value(QStringLiteral("encoder")).toString(), QStringLiteral("openh264enc"));
        // The size in the metadata must be that of the published file, so it has to be taken after
        // the muxer has written its last bytes.
        QCOMPARE(meta.value(QStringLiteral("fileSizeBytes")).toInteger(), QFileInfo(output).size());
        QVERIFY(!meta.contains(QStringLiteral("rtsp")));
        const QJsonObject rec = meta.value(QStringLiteral("recording")).toObject();
        QCOMPARE(rec.value(QStringLiteral("applied_output_profile")).toString(), profile);
        QCOMPARE(rec.value(QStringLiteral("planned_output_fps")).toInt(), fps);
        QCOMPARE(rec.value(QStringLiteral("planned_output_width")).toInt(), width);
        // Bitrate and key frame interval are the same in all four rows, whatever the profile's
        // size or rate.
        QCOMPARE(rec.value(QStringLiteral("planned_bitrate_kbps")).toInt(), 8000);
        // A missing key reads as undefined, for which isNull() is false. The check therefore asks
        // for the key to be present with an explicit JSON null.
        QVERIFY(rec.value(QStringLiteral("planned_quantizer")).isNull());
        QCOMPARE(rec.value(QStringLiteral("actual_quantizer")).toString(), QStringLiteral("unsupported"));
        QCOMPARE(rec.value(QStringLiteral("actual_key_int_max")).toInt(), 30);
        // The plan says NV12 while the recording state above reports I420 for this encoder.
        // Planned and actual values are separate, and neither may be overwritten with the other.
        QCOMPARE(rec.value(QStringLiteral("planned_input_format")).toString(), QStringLiteral("NV12"));
        f.player->stop();
        // nextDevice() has already moved m_device on, so the path used in this row is one below
        // it. The player is stopped first, so that its device is not taken away while it streams.
        m_cameras->remove(QStringLiteral("/dev/video%1").arg(60 + m_device - 1));
    }

    // A recording started after some seconds of preview covers the time it
    // ran, not the preview's time before it as well.
    void fileCoversTheWallTimeItRan_data()
    {
        // The rows cover a branch without rate elements, one whose rate equals the source's and
        // one that drops every second frame, because timestamps take a different way through each.
        QTest::addColumn<QString>("caps");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("fps");
        QTest::newRow("original has no rate element") << pavo::test::kUsb320 << "original" << 30;
        QTest::newRow("240p30 keeps the rate") << pavo::test::kUsb320 << "240p30" << 30;
        QTest::newRow("1080p15 halves the rate")
            << QStringLiteral("video/x-raw,format=YUY2,width=320,height=180,framerate=30/1") << "1080p15" << 15;
    }
    void fileCoversTheWallTimeItRan()
    {
        QFETCH(QString, caps);
        QFETCH(QString, profile);
        QFETCH(int, fps);
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), caps));
        RecordedFile file;
        // The helper returns a description of what is off, empty when the times agree, and hands
        // back the file it read. The text goes into the failure message as it is.
        const QString off = f.recordAfterPreview(f.videoPath(QStringLiteral("wired_timed.mp4")), profile, fps, &file);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        QCOMPARE(qRound(file.fps()), fps);
        f.player->stop();
    }

    // The frames still queued in front of the encoder at a stop reach the
    // file; only when they drain so slowly that the stop could not be
    // confirmed in time is the rest dropped, and the file still closes.
    void stopKeepsTheQueuedFrames_data()
    {
        // encodeMs is the delay added to each buffer behind the queue. With 60 frames waiting, 150
        // ms each would need 9000 ms, more than the 6000 ms the stop has; 0 ms lets them through
        // at once.
        QTest::addColumn<int>("encodeMs");
        QTest::addColumn<bool>("allKept");
        QTest::newRow("a quick drain keeps them all") << 0 << true;
        QTest::newRow("a slow drain is cut at the deadline") << 150 << false;
    }
    // Builds up a known backlog in the branch's queue, asks for a stop while it is held, then lets
    // it drain at the row's speed. The number of frames that entered is compared with the number
    // decoded from the file.
    void stopKeepsTheQueuedFrames()
    {
        QFETCH(int, encodeMs);
        QFETCH(bool, allKept);
        RecordingFixture f;
        pavo::video::RecordingTimings timings;
        timings.readinessMs = 20000;
        // The hold below starves the encoder on purpose.
        timings.starveWatchdogMs = 60000;
        timings.stopConfirmMs = 6000;
        timings.stopFlushMs = 1500;
        // Set before startRecording, so that the whole recording runs with these limits.
        f.player->setRecordingTimings(timings);
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("queued.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(10));

        // Frames that enter the queue before the stop's end-of-stream, and a
        // hold on the queue's output until 60 of them wait there.
        GstElement *queue = f.player->recordingState().branchHead;
        const pavo::video::GstPtr<GstPad> in = pavo::video::adopt(gst_element_get_static_pad(queue, "sink"));
        const pavo::video::GstPtr<GstPad> out =
            pavo::video::adopt(gst_element_get_static_pad(f.player->recordingState().converter, "sink"));
        // Shared between the test's thread and the streaming threads that run the probes, so the
        // fields that change while they run are atomic. encodeMs is plain because it is written
        // before the probes are installed.
        struct Flow
        {
            std::atomic<int> entered{0};
            std::atomic<bool> eos{false};
            std::atomic<bool> hold{true};
            int encodeMs = 0;
        } flow;
        flow.encodeMs = encodeMs;
        // On the thread that feeds the queue: counts what goes in and notes the end-of-stream.
        // Buffers and serialized events pass this pad in order, so the count taken up to that
        // event is exactly what the stop found queued or already passed on since the probe was
        // added.
        gst_pad_add_probe(
            in.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
            [](GstPad *, GstPadProbeInfo *info, gpointer data) {
                auto *flow = static_cast<Flow *>(data);
                if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
                    // Buffers behind the end-of-stream cannot belong to the recording. Counting
                    // them would make the file look short.
                    if (!flow->eos)
                        ++flow->entered;
                } else if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS) {
                    flow->eos = true;
                }
                return GST_PAD_PROBE_OK;
            },
            &flow, nullptr);
        // On the queue's thread, behind the queue: a slow encoder.
        const gulong held = gst_pad_add_probe(
            out.get(), GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad *, GstPadProbeInfo *, gpointer data) {
                auto *flow = static_cast<Flow *>(data);
                // Only the first buffer is caught here, and it has already left the queue. Once
                // hold is cleared, later buffers just pay the delay below.
                while (flow->hold)
                    g_usleep(5000);
                g_usleep(gulong(flow->encodeMs) * 1000);
                return GST_PAD_PROBE_OK;
            },
            &flow, nullptr);
        // At 30 fps the 60 frames take about two seconds to gather; the 20 seconds are only the
        // limit for a slow machine.
        QVERIFY(QTest::qWaitFor(
            [&] {
                guint level = 0;
                g_object_get(queue, "current-level-buffers", &level, nullptr);
                return level >= 60;
            },
            20000));

        // Starts after the backlog is built, so the flush lines it holds belong to this stop.
        pavo::test::LogCapture log;
        QElapsedTimer sinceStop;
        sinceStop.start();
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        // The hold is released only after the end-of-stream has entered the queue. Released
        // earlier, frames could drain before the stop got there, and entered could still grow.
        QVERIFY(QTest::qWaitFor([&] { return flow.eos.load(); }, 5000));
        flow.hold = false;
        QVERIFY(f.waitFinished());
        QVERIFY2(f.finishedOk(), qPrintable(f.finishedMessage()));
        // Even the slow row must end by cutting the backlog and not by running into the
        // confirmation limit.
        QVERIFY(sinceStop.elapsed() < timings.stopConfirmMs);
        const RecordedFile file = RecordedFile::read(output);
        QVERIFY2(file.playedToEnd, qPrintable(file.error));
        const QStringList flushed = log.events(QStringLiteral("recording stop-flush camera="));
        // The file also holds the frames recorded before the probes were added, at least the 10
        // waited for, which entered does not count. With everything kept, the decoded number is
        // therefore larger than entered and not equal to it.
        if (allKept) {
            // and those that passed before the count began.
            QVERIFY2(file.decodedFrames > flow.entered.load(),
                     qPrintable(QStringLiteral("%1 of %2").arg(file.decodedFrames).arg(flow.entered.load())));
            QVERIFY(flushed.isEmpty());
        } else {
            // More than 30 frames must be missing, so one or two lost at the edges do not pass for
            // a cut. With 70 entered, for example, fewer than 40 may be decoded.
            QVERIFY2(file.decodedFrames < flow.entered.load() - 30,
                     qPrintable(QStringLiteral("%1 of %2").arg(file.decodedFrames).arg(flow.entered.load())));
            // The cut is logged once per stop, however many frames it drops.
            QCOMPARE(flushed.size(), 1);
        }
        gst_pad_remove_probe(out.get(), held);
        f.player->stop();
    }

    // A camera started without a stored mode: the metadata names the mode
    // its source negotiated; the preview and the recording are as before.
    void captureSourceWithoutAStoredMode()
    {
        RecordingFixture f;
        const QString path = nextDevice();
        const auto device = m_cameras->add(path, pavo::test::kUsb320);
        // The empty string stands for the stored mode that is missing here. The preview is started
        // directly on the player, so the test also has to wait for streaming itself.
        QVERIFY(f.player->startUsbPreview(device.get(), QString()));
        QVERIFY(QTest::qWaitFor([&] { return f.streaming.count() > 0; }, 20000));
        const pavo::video::GstPtr<GstElement> bgra =
            pavo::video::adopt(gst_bin_get_by_name(GST_BIN(f.player->pipeline()), "bgra"));
        // Reads the preview's caps filter afresh at each call, so that the values before and after
        // the recording can be compared. g_object_get hands over a reference to the caps, which is
        // dropped once the text is made.
        const auto previewCaps = [&] {
            GstCaps *caps = nullptr;
            g_object_get(bgra.get(), "caps", &caps, nullptr);
            const pavo::video::GCharPtr text(caps ? gst_caps_to_string(caps) : nullptr);
            if (caps)
                gst_caps_unref(caps);
            return QString::fromUtf8(text ? text.get() : "");
        };
        const QString previewBefore = previewCaps();
        // The filter fixes the pixel format only. Width, height or rate showing up here would mean
        // that the preview had been tied to a mode.
        QCOMPARE(previewBefore, QStringLiteral("video/x-raw, format=(string)BGRA"));

        const QString output = f.videoPath(QStringLiteral("unstored.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(20));
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(f.waitFinished());
        QVERIFY(f.finishedOk());
        QCOMPARE(previewCaps(), previewBefore);
        // The player still has no stored mode after the recording, so the values in the metadata
        // below can only come from what the source negotiated.
        QVERIFY(f.player->sourceFormat().isEmpty());
        const RecordedFile file = RecordedFile::read(output);
        QCOMPARE(file.width, 320);
        QCOMPARE(file.height, 240);

        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        // Objects are compared whole, so an additional key in the metadata fails just as a wrong
        // value does. The same object is expected in two places.
        const QJsonObject wanted{{QStringLiteral("media"), QStringLiteral("video/x-raw")},
                                 {QStringLiteral("format"), QStringLiteral("YUY2")},
                                 {QStringLiteral("width"), 320},
                                 {QStringLiteral("height"), 240},
                                 {QStringLiteral("fps"), 30}};
        QCOMPARE(meta.value(QStringLiteral("captureSource")).toObject(), wanted);
        const QJsonObject rec = meta.value(QStringLiteral("recording")).toObject();
        QCOMPARE(rec.value(QStringLiteral("planned_capture_source")).toObject(), wanted);
        f.player->stop();
        m_cameras->remove(path);
    }

    // A start is refused without a running preview and during another recording. A refusal must
    // leave no trace: no session number used up, no file made, and a running recording left as it
    // was.
    void refusals()
    {
        RecordingFixture f;
        const QString output = f.videoPath(QStringLiteral("refused.mp4"));
        pavo::test::LogCapture log;
        QVERIFY(!f.player->startRecording(output, QStringLiteral("1080p30"), QString(), 1, 0));
        QCOMPARE(f.player->lastError(), QStringLiteral("미리보기가 실행 중이 아닙니다"));
        // No session has been counted, so the number is still the initial 0.
        QCOMPARE(f.player->recordingSession(), quint64(0));
        // The log line ends with a fixed reason in plain ASCII, while lastError holds the text
        // shown to the user. Both are compared literally, so neither can be reworded without
        // changing the test.
        QVERIFY(log.events(QStringLiteral("recording start rejected")).value(0).endsWith(
            QStringLiteral("reason=preview-not-running")));

        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        const quint64 session = f.player->recordingSession();
        QVERIFY(!f.player->startRecording(f.videoPath(QStringLiteral("second.mp4")), QStringLiteral("original"),
                                          QString(), 1, 1));
        QCOMPARE(f.player->lastError(), QStringLiteral("이미 녹화 중입니다"));
        // The refused call must not advance the number, or the signals of the running recording
        // would no longer match the session the player reports.
        QCOMPARE(f.player->recordingSession(), session);
        QVERIFY(f.player->recordingActive());
        // The name is not even reserved: a ".part" left by a refused start would block that name
        // later.
        QVERIFY(!QFileInfo::exists(f.videoPath(QStringLiteral("second.mp4.part"))));
        f.player->stop();
        QVERIFY(f.waitFinished());
    }

    // Names that another recording holds, finished or not, are never reused
    // and never deleted.
    void takenNamesAreNeverReused()
    {
        RecordingFixture a(QStringLiteral("cam_00000000000a"));
        // The second fixture works in the first one's folder and shares its metadata folder. It is
        // declared after it, so it is destroyed first, while that folder still exists.
        RecordingFixture b(QStringLiteral("cam_00000000000b"), a.dir.path());
        b.player->setRecordingMetadataDir(a.dataDir());
        QVERIFY(a.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        QVERIFY(b.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));

        // A ".part" an earlier run left behind may still hold a recording.
        const QString stale = a.videoPath(QStringLiteral("wired_x.mp4.part"));
        QDir().mkpath(a.videoFolder());
        {
            QFile file(stale);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        const QString output = a.videoPath(QStringLiteral("wired_x.mp4"));
        QVERIFY(a.player->startRecording(output, QStringLiteral("original"), QString(), 2, 0));
        QVERIFY(b.player->startRecording(output, QStringLiteral("original"), QString(), 2, 1));
        // wired_x.mp4 is taken by the stale ".part" alone, so the first player moves on to -2. The
        // second asks for the same name, finds that one and -2 held, and gets -3.
        QCOMPARE(a.player->recordingState().outputPath, a.videoPath(QStringLiteral("wired_x-2.mp4")));
        QCOMPARE(b.player->recordingState().outputPath, a.videoPath(QStringLiteral("wired_x-3.mp4")));
        QVERIFY(a.recordBuffers(20) && b.recordBuffers(20));

        // A file that appears under the final name is not replaced either.
        {
            // The name was free when the recording started and is taken while it runs, so the
            // check at the start is not enough and publishing has to look again.
            QFile file(a.videoPath(QStringLiteral("wired_x-2.mp4")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("somebody else's");
        }
        a.player->requestRecordingStop(QStringLiteral("user_stop"));
        b.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(a.waitFinished() && b.waitFinished());
        QVERIFY(a.finishedOk() && b.finishedOk());
        // The number is added to the name the recording already had: wired_x-2 is taken, so it
        // becomes wired_x-2-2 and not wired_x-3, which the other recording holds.
        QCOMPARE(a.finishedPath(), a.videoPath(QStringLiteral("wired_x-2-2.mp4")));
        QCOMPARE(b.finishedPath(), a.videoPath(QStringLiteral("wired_x-3.mp4")));
        // The size shows that the stale file was neither deleted nor written over. The foreign
        // file below is compared by content.
        QCOMPARE(QFileInfo(stale).size(), 4096);
        QFile other(a.videoPath(QStringLiteral("wired_x-2.mp4")));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("somebody else's"));
        QVERIFY(RecordedFile::read(a.finishedPath()).playedToEnd);
        QVERIFY(RecordedFile::read(b.finishedPath()).playedToEnd);
        // The metadata must follow the name given at publishing, not the one planned at the start,
        // or it would point at the foreign file.
        QCOMPARE(pavo::test::readJson(a.metaPath(a.finishedPath())).value(QStringLiteral("filePath")).toString(),
                 a.finishedPath());
        QCOMPARE(pavo::test::readJson(a.metaPath(b.finishedPath())).value(QStringLiteral("filePath")).toString(),
                 b.finishedPath());
        a.player->stop();
        b.player->stop();
    }

    // Same file name in two cameras' folders: each keeps a metadata file.
    void sameNameInTwoFoldersKeepsTwoMetadataFiles()
    {
        RecordingFixture a(QStringLiteral("cam_00000000000c"));
        RecordingFixture b(QStringLiteral("cam_00000000000d"), a.dir.path());
        b.player->setRecordingMetadataDir(a.dataDir());
        QVERIFY(a.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        QVERIFY(b.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        // Both paths end in the same file name and differ in the folder. The metadata folder is
        // shared, so the second metadata file needs a name of its own.
        const QString first = a.videoPath(QStringLiteral("wired_y.mp4"), QStringLiteral("Cam 1"));
        const QString second = a.videoPath(QStringLiteral("wired_y.mp4"), QStringLiteral("Cam 12"));
        QVERIFY(a.player->startRecording(first, QStringLiteral("original"), QString(), 2, 0));
        QVERIFY(b.player->startRecording(second, QStringLiteral("original"), QString(), 2, 1));
        QVERIFY(a.recordBuffers(10) && b.recordBuffers(10));
        a.player->requestRecordingStop(QStringLiteral("user_stop"));
        b.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(a.waitFinished() && b.waitFinished());
        const QString metaFolder = a.dataDir() + QStringLiteral("/recording-meta/2025-03-14/");
        const QStringList metas = QDir(metaFolder).entryList(QDir::Files, QDir::Name);
        // In the sorted listing "-2.json" comes first, because "-" sorts before ".".
        QCOMPARE(metas, (QStringList{QStringLiteral("wired_y.mp4-2.json"), QStringLiteral("wired_y.mp4.json")}));
        // Which camera gets the "-2" depends on which one finishes first. The paths are therefore
        // collected from both files and sorted, and only the pair as a whole is compared.
        QStringList described;
        for (const QString &name : metas)
            described << pavo::test::readJson(metaFolder + name).value(QStringLiteral("filePath")).toString();
        described.sort();
        QCOMPARE(described, (QStringList{first, second}));
        a.player->stop();
        b.player->stop();
    }

    // A device that fails while recording: the branch is closed as a stop
    // closes it, so the file so far keeps its index and plays.
    void deviceErrorKeepsTheFile_data()
    {
        // The second row stops the player from its own error signal, which can overlap with the
        // closing of the recording. Both rows must give the same file and the same metadata.
        QTest::addColumn<bool>("stopOnError");
        QTest::newRow("the player runs on") << false;
        QTest::newRow("the player is stopped at the error") << true;
    }
    void deviceErrorKeepsTheFile()
    {
        QFETCH(bool, stopOnError);
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("unplugged.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(30));
        if (stopOnError) {
            // Queued, so stop() runs from the event loop after the signal has returned, and not
            // inside the player code that is still reporting the error.
            connect(f.player.get(), &pavo::video::CameraPreviewPlayer::errorOccurred, f.player.get(),
                    [&] { f.player->stop(); }, Qt::QueuedConnection);
        }
        // With true the source fails with an error; stopsWithoutFrames passes false, where it just
        // goes quiet.
        f.cutSource(true);
        QVERIFY(f.waitFinished());
        // The recording may finish before the error is reported, so the count is waited for. It
        // must settle at one error, not one for each element that notices.
        QTRY_COMPARE_WITH_TIMEOUT(f.errors.count(), 1, 10000);
        // value() falls back to an empty list and an empty variant, so a missing signal shows up
        // as a failed comparison.
        QCOMPARE(f.stopRequested.value(0).value(1).toString(), QStringLiteral("pipeline_error"));
        QVERIFY(f.finishedOk());
        QCOMPARE(f.finishedPath(), output);
        // The recording counts as saved, yet its message carries GStreamer's own error text, so
        // the user learns why it ended.
        QVERIFY(f.finishedMessage().contains(QStringLiteral("Could not read from resource")));
        const RecordedFile file = RecordedFile::read(output);
        QVERIFY2(file.playedToEnd, qPrintable(file.error));
        // 30 buffers were recorded; up to five may still have been on their way when the device
        // failed.
        QVERIFY(file.decodedFrames >= 25);
        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        QCOMPARE(meta.value(QStringLiteral("stop_reason")).toString(), QStringLiteral("pipeline_error"));
        QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), true);
        f.player->stop();
    }

    // The stream ends at the source: the recording ends as a disconnection,
    // not as the operator's stop, and its file is kept.
    void streamEndAtTheSourceIsAPipelineStop()
    {
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("ended.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(30));
        const pavo::video::GstPtr<GstElement> source =
            pavo::video::adopt(gst_bin_get_by_name(GST_BIN(f.player->pipeline()), "camsrc"));
        QVERIFY(source);
        // The event enters at the camera source and so reaches the preview and the recording
        // alike, unlike the end-of-stream of a stop, which concerns the recording branch. The call
        // takes ownership of the event.
        gst_element_send_event(source.get(), gst_event_new_eos());
        QVERIFY(f.waitFinished());
        // Nobody asked for a stop, so that signal must stay silent. The reason "pipeline_stop" is
        // found only in the state and the metadata.
        QVERIFY(f.stopRequested.isEmpty());
        QVERIFY2(f.finishedOk(), qPrintable(f.finishedMessage()));
        QCOMPARE(f.finishedMessage(), QStringLiteral("연결 해제 — 녹화 종료"));
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("pipeline_stop"));
        QCOMPARE(pavo::test::readJson(f.metaPath(output)).value(QStringLiteral("stop_reason")).toString(),
                 QStringLiteral("pipeline_stop"));
        QVERIFY(RecordedFile::read(output).playedToEnd);
        f.player->stop();
    }

    // A camera that no longer streams can still be stopped.
    void stopsWithoutFrames()
    {
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("silent.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(30));
        f.cutSource(false);
        // Gives frames already under way time to pass, about nine frame times at 30 fps, so that
        // the stop meets a branch that has gone quiet. Its end must get through without another
        // buffer to push it along.
        QTest::qWait(300);
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(f.waitFinished());
        QVERIFY(f.finishedOk());
        QVERIFY(RecordedFile::read(output).playedToEnd);
        f.player->stop();
    }

    // Stopping the player in the middle of a recording closes and publishes the file before stop()
    // returns. The checks follow without any wait, and adding one would hide a stop that returns
    // too early.
    void playerStopPublishes()
    {
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("closing.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(30));
        f.player->stop();
        // Exactly one report: the stop of the player and the end of the recording must not each
        // send their own.
        QCOMPARE(f.finished.count(), 1);
        QVERIFY(f.finishedOk());
        QCOMPARE(f.finishedMessage(), QStringLiteral("연결 해제 — 녹화 종료"));
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("pipeline_stop"));
        QVERIFY(!f.player->isRecordingBusy());
        QVERIFY(RecordedFile::read(output).playedToEnd);
    }

    // Publishing the file (a rename that may be retried, else a copy of
    // the whole file) runs on the pool, not on the GUI thread; the end is
    // reported once it is done.
    void publishingRunsOffTheGuiThread()
    {
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("published.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(30));
        const pavo::test::LogCapture log;
        QThread *publishedOn = nullptr;
        // Looks up the thread at the moment of the finished signal. If the publish line were
        // logged only after the signal, the pointer would stay null and the test would fail, which
        // checks the order as well.
        connect(f.player.get(), &pavo::video::CameraPreviewPlayer::recordingFinished, this,
                [&] { publishedOn = log.threadOf(QStringLiteral("recording-publish camera=")); });
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(f.waitFinished());
        QVERIFY2(f.finishedOk(), qPrintable(f.finishedMessage()));
        // Has to come before the comparison: a null pointer also differs from the current thread
        // and would pass it.
        QVERIFY(publishedOn);
        QVERIFY(publishedOn != QThread::currentThread());
        QVERIFY(!f.player->isRecordingBusy());
        QVERIFY(RecordedFile::read(output).playedToEnd);
        f.player->stop();
    }

    // A publish can outlive the player's stop, and the player can start
    // another preview, of another kind, before it is done: the metadata
    // still describes the session that was recorded.
    void lateMetadataDescribesTheRecordedSession()
    {
        if (const QString missing = pavo::test::RtspTestServer::missingFactory(); !missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("GStreamer element '%1' is not installed").arg(missing)));
        pavo::test::RtspTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The semaphore starts at zero, so the task takes the pool's only thread and waits there.
        // A publish handed to this pool stays queued until held is released.
        QSemaphore held;
        QThreadPool publishing;
        publishing.setMaxThreadCount(1);
        publishing.start([&held] { held.acquire(); });
        // A failed check returns from the test at once, and the pool's destructor waits for its
        // tasks. The guard is declared after the pool and so runs before that destructor. After
        // the normal release below, the second one merely leaves a spare count.
        const auto release = qScopeGuard([&held] { held.release(); });

        RecordingFixture f;
        pavo::video::PreviewPlayerTimings timings;
        timings.playWaitMs = 10000;
        // Each stop waits this long for the held publish, in vain.
        timings.recordingStopWaitMs = 300;
        f.player->setTimings(timings);
        // Must be set before the recording ends, as the publish would otherwise go to another pool
        // and not be held.
        f.player->setRecordingPublishPool(&publishing);
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        // These limits belong to the wired session and are the ones the metadata must show. The
        // RTSP preview below gets different values for each of them, so a mix-up cannot go unseen.
        f.player->setPreviewOutputLimits(160, 120, 15, false, false);
        const QString output = f.videoPath(QStringLiteral("before-restart.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(30));
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        // The stop has got as far as finalizing and can go no further while the pool is held. Only
        // then is the player stopped.
        QVERIFY(QTest::qWaitFor([&] { return f.player->recordingState().finalizing; }, 30000));

        f.player->stop();
        // stop() has given up waiting and returned without a finished signal; the publish is still
        // pending.
        QVERIFY(f.finished.isEmpty());
        QVERIFY(f.player->startRtspPreview(server.url(), 8000));
        f.player->setPreviewOutputLimits(640, 360, 30, true, true);
        // The count includes the wired preview, so 2 means that the RTSP preview is streaming as
        // well.
        QTRY_COMPARE_WITH_TIMEOUT(f.streaming.count(), 2, 20000);
        // Makes sure that the publish is still held now that the new session is up. Otherwise the
        // metadata might have been written too early to prove anything.
        QVERIFY(f.finished.isEmpty());
        held.release();
        QVERIFY(f.waitFinished());
        QVERIFY2(f.finishedOk(), qPrintable(f.finishedMessage()));

        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        // Read from the player's present state, this would name the RTSP camera and the limits
        // 640, 360 and 30. The values must have been kept from the recorded session.
        QCOMPARE(meta.value(QStringLiteral("cameraType")).toString(), QStringLiteral("wired"));
        QVERIFY(!meta.contains(QStringLiteral("rtsp")));
        const QJsonObject preview = meta.value(QStringLiteral("preview")).toObject();
        QCOMPARE(preview.value(QStringLiteral("maxWidth")).toInt(), 160);
        QCOMPARE(preview.value(QStringLiteral("maxHeight")).toInt(), 120);
        QCOMPARE(preview.value(QStringLiteral("targetFps")).toInt(), 15);
        QCOMPARE(preview.value(QStringLiteral("preserveSourceSize")).toBool(), false);
        const QJsonObject rec = meta.value(QStringLiteral("recording")).toObject();
        QCOMPARE(rec.value(QStringLiteral("planned_input_format")).toString(), QStringLiteral("NV12"));
        QVERIFY(RecordedFile::read(output).playedToEnd);
        f.player->stop();
    }

    // The override makes the free-space watch find the volume low.
    void diskLowOverride_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        // The blanks and the capital letter are there on purpose: the value has to be trimmed and
        // compared without regard to case.
        QTest::newRow("salvage") << " Salvage " << true << "disk_full_salvaged";
        QTest::newRow("fail") << "fail" << false << "disk_full_failed";
    }
    // Both values end the recording for the same reason, "disk_full". They differ in the outcome:
    // one publishes the file, the other reports a failure and leaves the ".part" in place.
    void diskLowOverride()
    {
        QFETCH(QString, value);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        RecordingFixture f;
        pavo::video::RecordingTimings timings;
        timings.readinessMs = 20000;
        // Checks every 200 ms, so that the variable set during the recording is noticed soon.
        timings.diskCheckMs = 200;
        f.player->setRecordingTimings(timings);
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("full.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        // The variable is set only after these buffers, so that there is something to save in
        // either row.
        QVERIFY(f.recordBuffers(30));
        // Read at every check.
        qputenv("PAVO_RECORDING_DISK_LOW", value.toUtf8());
        QVERIFY(f.waitFinished());
        QCOMPARE(f.stopRequested.value(0).value(1).toString(), QStringLiteral("disk_full"));
        QCOMPARE(f.finishedOk(), ok);
        QCOMPARE(f.finishedMessage(), message);
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("disk_full"));
        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        QCOMPARE(meta.value(QStringLiteral("stop_reason")).toString(), QStringLiteral("disk_full"));
        QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), ok);
        if (ok) {
            QVERIFY(RecordedFile::read(output).playedToEnd);
        } else {
            // Not published, and not deleted either.
            QVERIFY(!QFileInfo::exists(output));
            QVERIFY(pavo::app::isRecordingFileUsable(output + QStringLiteral(".part")));
            QCOMPARE(meta.value(QStringLiteral("keptStagingPath")).toString(), output + QStringLiteral(".part"));
        }
        f.player->stop();
    }

    // The stop's end-of-stream never reaches the file sink, so the close
    // cannot confirm the end. Held before the muxer, the file has no index:
    // it stays the ".part" it is, is reported not saved and is what the
    // report and the metadata name. Held after it, the index is whole: the
    // file is published and plays.
    void unconfirmedEnd_data()
    {
        // holder is the element whose sink pads swallow the end-of-stream. An MP4 muxer writes its
        // index when that event reaches it, so the place of the hold decides whether the file gets
        // one.
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("saved");
        QTest::newRow("held before the muxer") << "rec_mux" << false;
        QTest::newRow("held after the muxer") << "rec_sink" << true;
    }
    void unconfirmedEnd()
    {
        QFETCH(QString, holder);
        QFETCH(bool, saved);
        RecordingFixture f;
        pavo::video::RecordingTimings timings;
        timings.readinessMs = 20000;
        // The confirmation never comes in either row, so the full limit is always waited out; one
        // second keeps that short.
        timings.stopConfirmMs = 1000;
        f.player->setRecordingTimings(timings);
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("unconfirmed.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.recordBuffers(30));
        const pavo::video::GstPtr<GstElement> element =
            pavo::video::adopt(gst_bin_get_by_name(GST_BIN(f.player->pipeline()), holder.toLatin1().constData()));
        QVERIFY(element);
        // Goes over all sink pads because a muxer's pads are made on request and their names need
        // not be known here. Returning TRUE goes on to the next pad.
        gst_element_foreach_sink_pad(
            element.get(),
            [](GstElement *, GstPad *pad, gpointer) -> gboolean {
                // Drops the end-of-stream alone. Buffers and other events pass, so the media data
                // still reaches the file.
                gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
                                  [](GstPad *, GstPadProbeInfo *info, gpointer) {
                                      return GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS
                                                 ? GST_PAD_PROBE_DROP
                                                 : GST_PAD_PROBE_OK;
                                  },
                                  nullptr, nullptr);
                return TRUE;
            },
            nullptr);
        f.player->requestRecordingStop(QStringLiteral("user_stop"));
        QVERIFY(f.waitFinished());
        // True in both rows: a timed-out close does not decide the result by itself. What counts
        // is whether the file has its index.
        QVERIFY(f.player->recordingState().closeTimedOut);
        const QString staging = output + QStringLiteral(".part");
        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        QCOMPARE(f.finishedOk(), saved);
        QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), saved);
        if (saved) {
            QCOMPARE(f.finishedPath(), output);
            QCOMPARE(f.finishedMessage(), QStringLiteral("녹화 저장 완료"));
            QCOMPARE(f.player->recordingStatus(), QStringLiteral("idle"));
            QVERIFY(!QFileInfo::exists(staging));
            const RecordedFile file = RecordedFile::read(output);
            QVERIFY2(file.playedToEnd, qPrintable(file.error));
            QVERIFY(file.decodedFrames >= 25);
        } else {
            QVERIFY(!QFileInfo::exists(output));
            QCOMPARE(f.finishedPath(), staging);
            QCOMPARE(f.finishedMessage(), QStringLiteral("녹화 종료 확인 실패"));
            QCOMPARE(f.player->recordingStatus(), QStringLiteral("error"));
            // The two checks ask different things: the kept file holds data worth keeping, but
            // lacks the index a player needs.
            QVERIFY(pavo::app::isRecordingFileUsable(staging));
            QVERIFY(!pavo::app::hasCompleteMovieIndex(staging));
            // With nothing published, filePath has to name the file that does exist, the same one
            // as keptStagingPath.
            QCOMPARE(meta.value(QStringLiteral("filePath")).toString(), staging);
            QCOMPARE(meta.value(QStringLiteral("keptStagingPath")).toString(), staging);
        }
        f.player->stop();
    }

    // Set before the start, the override stops the recording at once.
    void diskLowOverrideAtStart()
    {
        // Set before the player exists, so that the first check already sees it; cleanup() clears
        // it.
        qputenv("PAVO_RECORDING_DISK_LOW", "1");
        RecordingFixture f;
        QVERIFY(f.startUsb(*m_cameras, nextDevice(), pavo::test::kUsb320));
        pavo::test::LogCapture log;
        QVERIFY(f.player->startRecording(f.videoPath(QStringLiteral("early.mp4")), QStringLiteral("original"),
                                         QString(), 1, 0));
        // No wait comes before this: the stop is requested within startRecording, which still
        // returns true, because the recording did start and ends in the ordinary way.
        QCOMPARE(f.stopRequested.count(), 1);
        QCOMPARE(f.stopRequested.at(0).at(1).toString(), QStringLiteral("disk_full"));
        // The forced state is logged once, not again at each check while the recording closes.
        QCOMPARE(log.events(QStringLiteral("recording disk-low forced")).size(), 1);
        QVERIFY(f.waitFinished());
        QCOMPARE(f.player->recordingState().lastFinalizeReason, QStringLiteral("disk_full"));
        f.player->stop();
    }

    // No buffer ever reaches the muxer: readiness runs out, the empty file
    // goes, the metadata tells why.
    void readinessTimeoutDiscardsTheEmptyFile()
    {
        RecordingFixture f;
        pavo::video::RecordingTimings timings;
        // Short, as the time always runs out in this test.
        timings.readinessMs = 300;
        f.player->setRecordingTimings(timings);
        // Uses a path of its own instead of nextDevice(), so it has to be removed by that same
        // name at the end.
        const auto device = m_cameras->add(QStringLiteral("/dev/pavo-stalled-rec"), pavo::test::kUsb320);
        // Started directly on the player and without a wait for streaming, since this test needs a
        // source that delivers nothing.
        QVERIFY(f.player->startUsbPreview(device.get(), pavo::test::kUsb320));
        const QString output = f.videoPath(QStringLiteral("never.mp4"));
        QVERIFY(f.player->startRecording(output, QStringLiteral("original"), QString(), 1, 0));
        QVERIFY(f.waitFinished());
        QCOMPARE(f.stopRequested.value(0).value(1).toString(), QStringLiteral("readiness_timeout"));
        QVERIFY(!f.finishedOk());
        QCOMPARE(f.player->recordingStatus(), QStringLiteral("error"));
        // Ready is never signalled, so a listener that waits for it has to watch the finished
        // signal too.
        QVERIFY(f.ready.isEmpty());
        QVERIFY(!QFileInfo::exists(output));
        // Here the ".part" goes as well, unlike after a failed close, where it holds frames and is
        // kept. The metadata is written all the same and is the only record of the attempt.
        QVERIFY(!QFileInfo::exists(output + QStringLiteral(".part")));
        const QJsonObject meta = pavo::test::readJson(f.metaPath(output));
        QCOMPARE(meta.value(QStringLiteral("ok")).toBool(), false);
        QCOMPARE(meta.value(QStringLiteral("fileSizeBytes")).toInteger(), 0);
        f.player->stop();
        m_cameras->remove(QStringLiteral("/dev/pavo-stalled-rec"));
    }
};

// Adds the class to the shared test runner. The moc file is included below because the class with
// Q_OBJECT is declared in a source file and not in a header.
PAVO_REGISTER_TEST(RecordingUsbTest);

#include "tst_recordingusb.moc"
