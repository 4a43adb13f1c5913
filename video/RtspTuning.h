#pragma once

#include <QString>

// The receive-side tuning read from the environment at every start, and the
// names under which the resulting profiles appear in logs and metadata.
namespace pavo::video {

inline constexpr int kDefaultRtspLatencyMs = 200;
inline constexpr int kMaxRtspLatencyMs = 2000;
inline constexpr int kMaxPreviewQueueBuffers = 120;
inline constexpr int kLeakyDownstream = 2;

int parseRtspLatencyMs(const QString &text);
bool parseRtspDropOnLatency(const QString &text);
int parsePreviewQueueBuffers(const QString &text, bool rtsp);
int parsePreviewQueueLeaky(const QString &text);

int rtspJitterLatencyMs();    // "PAVO_RTSP_JITTER_LATENCY_MS"
bool rtspDropOnLatency();     // "PAVO_RTSP_DROP_ON_LATENCY"
int previewQueueBuffers(bool rtsp); // "PAVO_RTSP_PREVIEW_QUEUE_BUFFERS"
int previewQueueLeaky();      // "PAVO_RTSP_PREVIEW_QUEUE_LEAKY"
QString h264DecoderOverride(); // "PAVO_H264_DECODER", trimmed

QString jitterProfileName(int latencyMs, bool dropOnLatency);
QString queueProfileName(int maxBuffers, int leaky);
QString leakyWord(int leaky);
QString platformLabel();

// The override when its factory exists, else the first present of the
// automatic order; empty when there is none.
QString selectH264Decoder();

} // namespace pavo::video
