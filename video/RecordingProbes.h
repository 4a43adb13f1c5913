#pragma once

#include "PreviewSharedState.h"

#include <gst/gst.h>

namespace pavo::video {

// The streaming-thread callbacks of a recording branch: pad probes and the
// recording queue's overrun signal. Each holds the player's shared state,
// never the player or the branch, and reaches the GUI thread only through
// queued calls.
class RecordingProbes
{
public:
    // user data for g_signal_connect_data / gst_pad_add_probe: a heap copy
    // of the shared state's pointer, released with the connection.
    static gpointer sharedData(const PreviewSharedPtr &shared) { return new PreviewSharedPtr(shared); }
    static void releaseShared(gpointer data) { delete static_cast<PreviewSharedPtr *>(data); }
    static void releaseSharedClosure(gpointer data, GClosure *) { releaseShared(data); }

    static void onQueueOverrun(GstElement *queue, gpointer data);
    static GstPadProbeReturn countConvertOut(GstPad *, GstPadProbeInfo *info, gpointer data);
    static GstPadProbeReturn countEncSink(GstPad *, GstPadProbeInfo *info, gpointer data);
    static GstPadProbeReturn countEncSrc(GstPad *, GstPadProbeInfo *info, gpointer data);
    static GstPadProbeReturn onMuxFlowEvent(GstPad *, GstPadProbeInfo *info, gpointer data);
    static GstPadProbeReturn onPreMuxBuffer(GstPad *, GstPadProbeInfo *info, gpointer data);
    static void releasePreMux(gpointer data);
};

} // namespace pavo::video
