/*
 * Turns the messages of a preview pipeline's bus into log lines and into reports for the player or
 * its recording branch. The sync handler and drainBusMessages() feed the same function, which
 * needs only the shared state and so can run on a streaming thread. Errors of recording elements
 * go to the branch; the first other error goes to the player. There the session is checked again,
 * since a queued report can outlive it, and the error is emitted at once or held until the
 * recording has ended.
 */
#include "PreviewBus.h"

#include "CameraPreviewPlayer.h"
#include "GstText.h"
#include "LogValue.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace pavo::video {

namespace {

constexpr int kShownDebugChars = 240;

// Empty for a message without a source, which then matches none of the name checks below.
QString sourceName(GstMessage *message)
{
    if (!GST_MESSAGE_SRC(message))
        return QString();
    return gstTextToQString(GST_OBJECT_NAME(GST_MESSAGE_SRC(message)));
}

// rtspsrc is a bin: its session manager and transports post under their
// own names.
bool isInsideCameraSource(GstObject *object)
{
    // Relies on the source element being named "rtspsrc" or "camsrc" in the pipeline: under
    // another name its errors would no longer count as the camera's. qstrcmp also accepts a null
    // name.
    return bool(selfOrAncestor(object, [](GstObject *o) {
        const char *name = GST_OBJECT_NAME(o);
        return qstrcmp(name, "rtspsrc") == 0 || qstrcmp(name, "camsrc") == 0;
    }));
}

// Owns the GError, whose domain and code are needed after the texts have been copied out.
struct ParsedMessage
{
    GErrorPtr error;
    QString text;
    QString debug;
};

ParsedMessage parse(GstMessage *message, bool warning)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    if (warning)
        gst_message_parse_warning(message, &error, &debug);
    else
        gst_message_parse_error(message, &error, &debug);
    // The parse call hands over both allocations. The debug text is copied and freed here; the
    // error passes to parsed, so the raw pointer used below stays valid as long as parsed does.
    ParsedMessage parsed{GErrorPtr(error), QString(), gstTextToQString(debug)};
    g_free(debug);
    if (error)
        parsed.text = gstTextToQString(error->message);
    return parsed;
}

// Runs on the posting thread. Nothing pops this bus while the handler is
// installed (there is no bus watch), so a passed message would only pile up
// for the pipeline's whole life: handled messages are dropped here. During
// stop's recording wait the handler is detached and the queue is drained.
GstBusSyncReply busSyncHandler(GstBus *, GstMessage *message, gpointer data)
{
    if (auto *shared = static_cast<PreviewSharedPtr *>(data))
        PreviewBus::handleShared(**shared, message);
    // A dropped message is the handler's to release.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// Called by the bus when the handler is replaced or the bus itself goes away. Frees the handler's
// own handle on the shared state, which until then keeps that state alive even without a player.
void deleteShared(gpointer data)
{
    delete static_cast<PreviewSharedPtr *>(data);
}

} // namespace

// Several streaming threads can be in here at once, so it reads flags and posts work but never
// calls the player or the branch directly.
void PreviewBus::handleShared(PreviewSharedState &shared, GstMessage *message)
{
    const QString src = sourceName(message);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_WARNING: {
        if (PreviewSourceKind(shared.sourceKind.load()) != PreviewSourceKind::Rtsp || shared.stopping.load())
            return;
        const ParsedMessage parsed = parse(message, true);
        // The debug text gets its own try because the message text may be translated or too
        // general to hold one of the words.
        if (isRtspPipelineWarning(src, parsed.text) || isRtspPipelineWarning(src, parsed.debug)) {
            const int count = ++shared.warningCount;
            // Logs the 1st, 25th, 50th and so on, so a stream that warns all the time does not
            // flood the log while the count still shows how often it happened.
            if (count == 1 || count % 25 == 0) {
                qWarning().noquote() << QStringLiteral("rtsp-pipeline-warning camera=%1 count=%2 src=%3 msg=%4")
                                            .arg(shared.cameraId)
                                            .arg(count)
                                            .arg(src, app::quoteLogValue(parsed.text.isEmpty() ? parsed.debug
                                                                                               : parsed.text));
            }
        }
        return;
    }
    case GST_MESSAGE_ELEMENT: {
        const GstStructure *structure = gst_message_get_structure(message);
        // A bin keeps the end-of-stream of its sinks to itself until all of them have it. With
        // message forwarding on, it wraps each child's message in this structure, which is how one
        // sink's end shows while the preview runs on.
        if (!structure || !gst_structure_has_name(structure, "GstBinForwarded"))
            return;
        GstMessage *inner = nullptr;
        gst_structure_get(structure, "message", GST_TYPE_MESSAGE, &inner, nullptr);
        // gst_structure_get returns a new reference; adopting it releases the inner message on
        // each way out.
        const GstPtr<GstMessage> forwarded(inner);
        // The end-of-stream of a recording branch's file sink: its file is
        // complete. The GUI thread checks it is still the running branch's.
        if (!inner || GST_MESSAGE_TYPE(inner) != GST_MESSAGE_EOS || !GST_MESSAGE_SRC(inner)
            || sourceName(inner) != QLatin1String("rec_sink"))
            return;
        // Generation 0 means that the sink belongs to no known branch, and its end-of-stream is
        // ignored.
        if (const quint64 generation = branchGenerationOf(GST_MESSAGE_SRC(inner))) {
            const quint64 session = shared.recordingSession.load();
            // Noted in the shared state on this thread before the call is posted, so the note does
            // not depend on when the posted call gets to run.
            shared.recording.noteFileSinkEos(session, generation);
            shared.postToRecording([session, generation](RecordingBranch &branch) {
                branch.onRecordingFilesinkEos(session, generation);
            });
        }
        return;
    }
    case GST_MESSAGE_ERROR: {
        // Teardown makes elements fail on its own account, so errors are dropped once stopping is
        // set, those of a recording included.
        if (shared.stopping.load())
            return;
        const ParsedMessage parsed = parse(message, false);
        QString text = parsed.text.isEmpty()
                           ? QCoreApplication::translate("pavo::video::CameraPreviewPlayer", "파이프라인 오류")
                           : parsed.text;
        text = previewErrorMessage(text, parsed.debug, isFlowError(parsed.error.get(), message));
        PreviewErrorCode errorCode =
            PreviewErrorCode::fromGError(parsed.error.get(), rtspStatusOfError(message), parsed.debug);
        errorCode.fromSource = isInsideCameraSource(GST_MESSAGE_SRC(message));
        const QString domain = errorCode.domain;
        // For the log only: -1 shows that the message held no GError, where errorCode.code would
        // read 0.
        const int code = parsed.error ? parsed.error->code : -1;

        // Errors of a recording branch's elements (the elements inside
        // them included) belong to the recording, never to the preview; the
        // GUI thread drops those of a branch that is gone.
        const bool recordingActive = shared.recordingRunning.load() || shared.recordingBusy.load();
        const quint64 generation = branchGenerationOf(GST_MESSAGE_SRC(message));
        // The generation decides where there is one; the name is a fallback that counts only while
        // a recording is active. An error from "rec_sink" with generation 0 goes to the recording
        // during one, and to the preview otherwise.
        const bool recordingName = src.startsWith(QLatin1String("q_rec")) || src.startsWith(QLatin1String("rec_"));
        if (generation != 0 || (recordingActive && recordingName)) {
            if (recordingActive) {
                qWarning().noquote() << QStringLiteral("recording-bus-error camera=%1 src=%2 streamCopy=%3 encoder=%4 "
                                                       "msg=%5 dbg=%6")
                                            .arg(shared.cameraId, src,
                                                 shared.recording.streamCopy.load() ? QStringLiteral("true")
                                                                                    : QStringLiteral("false"),
                                                 shared.recording.encoder(), app::quoteLogValue(text),
                                                 app::quoteLogValue(parsed.debug));
            }
            // Posted even when no recording is active: a late error of a finished branch must not
            // fall through and end the preview.
            shared.postToRecording([text, errorCode, generation](RecordingBranch &branch) {
                branch.onRecordingBusError(text, errorCode, generation);
            });
            return;
        }

        const quint64 session = shared.previewSession.load();
        bool expected = false;
        // One fault often makes several elements post errors. The exchange lets just the first
        // through, whichever thread it comes from; the others are logged as suppressed while the
        // flag stays set.
        if (shared.previewErrorReported.compare_exchange_strong(expected, true)) {
            qWarning().noquote() << QStringLiteral("preview-bus-error camera=%1 session=%2 src=%3 domain=%4 code=%5 msg=%6 dbg=%7")
                                        .arg(shared.cameraId)
                                        .arg(session)
                                        .arg(src, domain)
                                        .arg(code)
                                        .arg(app::quoteLogValue(text),
                                             app::quoteLogValue(shortenedDebugText(parsed.debug)));
            // Carries the session seen at posting time, so the player can drop the report if it
            // has moved on meanwhile.
            shared.post([text, errorCode, session](CameraPreviewPlayer &player) {
                player.onPreviewBusError(text, errorCode, session);
            });
        } else {
            qInfo().noquote() << QStringLiteral("preview-bus-error-suppressed camera=%1 session=%2 src=%3 domain=%4 code=%5")
                                     .arg(shared.cameraId)
                                     .arg(session)
                                     .arg(src, domain)
                                     .arg(code);
        }
        return;
    }
    default:
        return;
    }
}

// One match in either list is enough, by substring and without regard to case. "rtpjitterbuffer0"
// matches by source whatever the text says; "queue1" needs a text such as "Timestamp problem".
bool isRtspPipelineWarning(const QString &source, const QString &text)
{
    const QString s = source.toLower();
    for (const char *word : {"rtp", "rtsp", "depay", "decoder", "h264"}) {
        if (s.contains(QLatin1String(word)))
            return true;
    }
    const QString t = text.toLower();
    for (const char *word : {"late", "jitter", "timestamp", "discont", "corrupt"}) {
        if (t.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool isFlowError(const GError *error, GstMessage *message)
{
    if (!error || error->domain != GST_STREAM_ERROR || error->code != GST_STREAM_ERROR_FAILED || !message
        || GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR)
        return false;
    const GstStructure *details = nullptr;
    // The details stay the message's property and must not be freed.
    gst_message_parse_error_details(message, &details);
    return details && gst_structure_has_field(details, "flow-return");
}

QString previewErrorMessage(const QString &errorText, const QString &debugText, bool flowError)
{
    if (debugText.isEmpty())
        return errorText;
    // Tested before the 403 case, so a flow error is replaced by its debug text and gets nothing
    // appended.
    if (flowError)
        return debugText;
    const auto mentions403 = [](const QString &t) {
        return t.contains(QLatin1String("Forbidden"), Qt::CaseInsensitive) || t.contains(QLatin1String("403"));
    };
    // Adds the reason only where the text lacks it: "Could not open" with "403" in the debug text
    // becomes "Could not open Forbidden (403)", while a text that already says "Forbidden" stays
    // as it is.
    if (!mentions403(errorText) && mentions403(debugText))
        return errorText + QStringLiteral(" Forbidden (403)");
    return errorText;
}

QString shortenedDebugText(const QString &debugText)
{
    return debugText.size() > kShownDebugChars ? debugText.left(kShownDebugChars) + QStringLiteral("...") : debugText;
}

// The player must have its pipeline by now. The bus gets a heap copy of the shared pointer and
// frees it through deleteShared.
void PreviewBus::install(CameraPreviewPlayer &player)
{
    const GstPtr<GstBus> bus = adopt(gst_element_get_bus(player.m_pipeline.get()));
    if (bus)
        gst_bus_set_sync_handler(bus.get(), busSyncHandler, new PreviewSharedPtr(player.m_shared), deleteShared);
}

// Clearing the handler also frees its copy of the shared pointer. From here on messages queue up
// on the bus until they are popped.
void PreviewBus::remove(CameraPreviewPlayer &player)
{
    const GstPtr<GstBus> bus = adopt(gst_element_get_bus(player.m_pipeline.get()));
    if (bus)
        gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
}

void PreviewBus::handle(CameraPreviewPlayer &player, GstMessage *message)
{
    handleShared(*player.m_shared, message);
}

// Finds messages only after remove(), because the installed handler drops each one before it is
// queued. Stops when the queue is empty and does not wait for more.
void CameraPreviewPlayer::drainBusMessages()
{
    if (!m_pipeline)
        return;
    const GstPtr<GstBus> bus = adopt(gst_element_get_bus(m_pipeline.get()));
    if (!bus)
        return;
    while (GstPtr<GstMessage> message = adopt(gst_bus_pop(bus.get())))
        PreviewBus::handle(*this, message.get());
}

void CameraPreviewPlayer::onPreviewBusError(const QString &message, const PreviewErrorCode &code, quint64 session)
{
    // Stop or a restart may have come between posting and this call: a report of session 4 is
    // dropped once session 5 runs.
    if (m_shared->stopping.load() || m_shared->previewSession.load() != session)
        return;
    reportPipelineError(message, code);
}

void CameraPreviewPlayer::reportPipelineError(const QString &message, const PreviewErrorCode &code)
{
    if (m_shared->stopping.load())
        return;
    // Set here too, so that bus errors following a failure reported by another route are
    // suppressed.
    m_shared->previewErrorReported = true;
    // Both timers stop even for a repeated error; a session that has already failed must not
    // report a time-out on top.
    if (m_connectTimer)
        m_connectTimer->stop();
    if (m_frameWatchdog)
        m_frameWatchdog->stop();
    if (m_errorReportedThisSession) {
        qInfo().noquote() << QStringLiteral("preview-error-suppressed camera=%1 session=%2 msg=%3")
                                 .arg(cameraId())
                                 .arg(m_shared->previewSession.load())
                                 .arg(app::quoteLogValue(message));
        return;
    }
    m_errorReportedThisSession = true;
    m_lastError = message;
    // While recording, the branch closes its file first. A full disk is the
    // recording's to report, and the stop it asked for goes on; the error
    // still reaches the manager once that recording has ended, or a camera
    // whose stream is gone would stay "streaming" on its last frame.
    if (m_recording->onPreviewError(message, code)) {
        // Kept with its session, so that an error held over a restart is recognised as outdated.
        m_heldError = HeldError{message, code, m_shared->previewSession.load()};
        return;
    }
    emit errorOccurred(cameraId(), message, code);
}

void CameraPreviewPlayer::reportHeldError()
{
    // Empties the slot before the checks, so a held error is emitted at most once and an outdated
    // one is discarded rather than kept for later.
    const std::optional<HeldError> held = std::exchange(m_heldError, std::nullopt);
    if (!held || m_shared->stopping.load() || m_shared->previewSession.load() != held->session)
        return;
    qInfo().noquote() << QStringLiteral("preview-error-after-recording camera=%1 session=%2")
                             .arg(cameraId())
                             .arg(held->session);
    emit errorOccurred(cameraId(), held->message, held->code);
}

} // namespace pavo::video
