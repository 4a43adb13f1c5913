#pragma once

#include "GstOwnership.h"
#include "PreviewSharedState.h"

namespace pavo::video {

// Both run on the global thread pool. They hold the shared state and their
// own pipeline reference, never the player.
void runPlayWorker(PreviewSharedPtr shared, GstPtr<GstElement> pipeline, quint64 session, int playWaitMs,
                   int nullWaitMs);

// NULL within waitMs, then the reference is released; a pipeline still
// changing state after that is abandoned (logged), not released.
void setPipelineNullBlocking(GstPtr<GstElement> pipeline, const QString &cameraId, int waitMs);

} // namespace pavo::video
