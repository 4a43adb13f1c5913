#pragma once

#include <gst/gst.h>

#include <QString>

namespace pavo::video {

class CameraPreviewPlayer;
class PreviewSharedState;

bool isRtspPipelineWarning(const QString &source, const QString &text);

// The text a preview error is reported with, from the error's text and its
// debug text. flowError: the error is an element's report that its stream
// stopped on a flow return, whose text says nothing; the debug text names
// the reason.
QString previewErrorMessage(const QString &errorText, const QString &debugText, bool flowError);

// Whether an error message is an element's flow error: STREAM/FAILED with
// the flow return in its details, as GStreamer's flow-error report posts it.
// error is the message's own, parsed once by the caller.
bool isFlowError(const GError *error, GstMessage *message);

// The debug text as the "preview-bus-error" log shows it.
QString shortenedDebugText(const QString &debugText);

// The pipeline bus of a player: the sync handler runs on whichever thread
// posts (usually a streaming thread) and holds only the player's shared state.
class PreviewBus
{
public:
    static void install(CameraPreviewPlayer &player);
    static void remove(CameraPreviewPlayer &player);
    // The sync handler's work for one message; also used by the recording
    // wait of stop on the GUI thread for messages popped from the bus.
    static void handle(CameraPreviewPlayer &player, GstMessage *message);
    static void handleShared(PreviewSharedState &shared, GstMessage *message);
};

} // namespace pavo::video
