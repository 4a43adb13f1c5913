#pragma once

#include "GstOwnership.h"
#include "H264Encoders.h"
#include "RecordingOutputProfile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace pavo::video {

using ElementList = std::vector<GstPtr<GstElement>>;

// Waits the recording uses; tests shorten them.
struct RecordingTimings
{
    int readinessMs = 5000;
    int starveWatchdogMs = 1200;
    int diskCheckMs = 2000;
    int stopConfirmMs = 5000;
    // A stop lets the frames queued in front of the encoder into the file;
    // when its end-of-stream has not reached the file sink after this long,
    // the rest of the queue is dropped so the file still closes within
    // stopConfirmMs. 0, or not below stopConfirmMs: never dropped.
    int stopFlushMs = 3000;
    int branchCloseCapMs = 5000;
    int branchClosePollMs = 10;
    // An encoder fallback after data was muxed ends that file first: the
    // next encoder goes on once its end-of-stream reached the file sink, or
    // after this long without it.
    int segmentCloseWaitMs = 3000;
    qint64 minFreeBytes = 64 * 1024 * 1024;
};

// The GUI-thread members of a player's recording (the streaming-thread ones
// are RecordingSharedState). One recording at a time; a start resets what
// belongs to a recording, the counters that span the player's life stay.
struct RecordingState
{
    // Close progress of branchSession.
    quint64 branchSession = 0;
    bool eosProcessed = false;
    bool branchClosed = false;
    bool closeTimedOut = false;
    bool branchClosing = false;
    bool asyncNullPending = false;
    QElapsedTimer branchCloseClock;
    // The branch is gone and its file is being published on the pool; the
    // recording ends once that is done.
    bool finalizing = false;
    // The end-of-stream went in behind the encoder (which failed): a stop
    // sends no other, and the elements in front of it are expected to fail.
    bool tailEosSent = false;
    // A fallback waits for the failed encoder's file to end.
    bool segmentClosing = false;
    QString pendingFallbackReason;

    // The branch. Each element holds one reference of ours; the pipeline
    // holds another while the element is in it.
    ElementList branchElements;
    // Elements of earlier branches a late close worker still sets to NULL.
    ElementList abandonedElements;
    GstElement *branchHead = nullptr;
    GstElement *preMux = nullptr;
    GstElement *fileSink = nullptr;
    GstElement *converter = nullptr;
    GstElement *encoderElement = nullptr;
    GstElement *parser = nullptr;
    GstElement *rateFilter = nullptr;
    GstElement *sourceTee = nullptr;
    GstPtr<GstPad> teePad;
    gulong teeBlockProbe = 0;
    quint64 branchGeneration = 0;

    // The flow probes are the branch's RecordingProbes.
    // Drops what the recording queue still holds once a stop has waited
    // stopFlushMs.
    PadProbeGuard stopFlushProbe;

    QString status = QStringLiteral("idle");
    QString stopReason;
    // The text a stop that was asked for by an error ends with.
    QString stopMessage;
    QString lastFinalizeReason;

    QString outputPath;
    QString stagingPath;
    QString metadataPath;
    // startedAt is the recording's start; fileStartedAt that of the file
    // being written, later when an encoder fallback began a new file.
    QDateTime startedAt;
    QDateTime fileStartedAt;
    // The recording's dropped frames (RecordingSharedState) when the file
    // being written began: each file's metadata counts only its own.
    qint64 fileDropBaseline = 0;
    // The camera's capture mode at the start, as the metadata reports it.
    QVariantMap captureSource;
    QString requestedQualityPreset = QStringLiteral("standard");
    QString effectiveQualityPreset = QStringLiteral("standard");
    QString requestedOutputProfileId = QStringLiteral("original");
    app::RecordingOutputProfile outputProfile = app::findRecordingOutputProfile(QStringLiteral("original"));
    QString outputProfileId = QStringLiteral("original");
    int width = 0;
    int height = 0;
    int fps = 0;
    bool streamCopy = false;
    QString inputPixelFormat = QStringLiteral("NV12");

    QStringList encoderCandidates;
    QString selectedEncoder;
    QString encoder;
    QStringList encoderFallbackQueue;
    bool encoderFallbackUsed = false;
    QString fallbackEncoder;
    QString fallbackFromEncoder;
    EncoderSettings encoderSettings;

    // Files an encoder fallback closed and published before going on.
    QStringList segmentPaths;
};

} // namespace pavo::video
