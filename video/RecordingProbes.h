#pragma once

#include "GstOwnership.h"
#include "PreviewSharedState.h"

#include <gst/gst.h>

#include <QString>

namespace pavo::video {

// The flow probes of one recording branch: buffer counters behind the
// converter and around the encoder, the mux-flow probe behind the parser and
// the timestamp repair in front of the muxer; and the recording queue's
// overrun handler. Owned by the branch, GUI thread. The callbacks run on
// streaming threads: each holds the player's shared state, never the player
// or the branch, counts into its `recording` part and reaches the GUI thread
// only through queued calls.
class RecordingProbes
{
public:
    explicit RecordingProbes(PreviewSharedPtr shared);

    // Each install replaces the probe of its kind and zeroes its counters;
    // a null element leaves none.
    void installConvertOut(GstElement *converter);
    void installEncoderBuffers(GstElement *encoder);
    void installMuxFlow(GstElement *parser);
    void installPtsRebase(GstElement *preMux, int fps);
    void removeConvertOut();
    void removeEncoderBuffers();
    void removeMuxFlow();
    void removePtsRebase();
    bool ptsRebaseInstalled() const { return m_preMux.isInstalled(); }

    void logEncoderBufferCounts(const QString &phase, const QString &encoder) const;
    void logMuxFlow(const QString &phase, const QString &encoder) const;

    // The recording queue's "overrun" handler and its user data for
    // g_signal_connect_data: a heap copy of the shared state's pointer,
    // released with the connection.
    static void onQueueOverrun(GstElement *queue, gpointer data);
    static gpointer sharedData(const PreviewSharedPtr &shared) { return new PreviewSharedPtr(shared); }
    static void releaseShared(gpointer data) { delete static_cast<PreviewSharedPtr *>(data); }
    static void releaseSharedClosure(gpointer data, GClosure *) { releaseShared(data); }

    // Keeps a failure inside the branch behind the recording queue: once
    // the queue's pushes fail, what the tee sends it is dropped, so the
    // tee, and with it the camera source and the preview, never sees the
    // error. The branch's own elements still post theirs on the bus.
    static void keepFlowErrorsInBranch(GstElement *queue);

private:
    static GstPadProbeReturn countConvertOut(GstPad *, GstPadProbeInfo *info, gpointer data);
    static GstPadProbeReturn countEncSink(GstPad *, GstPadProbeInfo *info, gpointer data);
    static GstPadProbeReturn countEncSrc(GstPad *, GstPadProbeInfo *info, gpointer data);
    static GstPadProbeReturn onMuxFlowEvent(GstPad *, GstPadProbeInfo *info, gpointer data);
    static GstPadProbeReturn onPreMuxBuffer(GstPad *, GstPadProbeInfo *info, gpointer data);
    static void releasePreMux(gpointer data);
    static GstPadProbeReturn dropBehindAFailedQueue(GstPad *, GstPadProbeInfo *, gpointer queueSrc);
    QString cameraId() const;

    const PreviewSharedPtr m_shared;
    PadProbeGuard m_convertOut;
    PadProbeGuard m_encSink;
    PadProbeGuard m_encSrc;
    PadProbeGuard m_muxFlow;
    PadProbeGuard m_preMux;
};

} // namespace pavo::video
