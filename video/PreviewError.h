#pragma once

#include <gst/gst.h>

#include <QString>

namespace pavo::video {

// What a preview error is, apart from its text, which GStreamer and the player
// translate: the domain and code of the pipeline's GError, with the status of
// the RTSP response the error is about and the element's debug detail, or
// one of the player's own codes. A plain value, copied across threads.
struct PreviewErrorCode
{
    // The domain of the failures that the player finds itself.
    static constexpr const char *kPlayerDomain = "pavo-preview-player-error";
    enum PlayerCode {
        // No first frame within the connect time-out, or none for as long
        // after the first.
        ConnectTimeout = 1,
        // The pipeline refused to go to PLAYING.
        PlayingFailed = 2,
        // PLAYING was not reached within the player's wait.
        PlayingWaitExpired = 3,
    };

    // The name of the GError domain's quark ("gst-resource-error-quark"), or
    // kPlayerDomain; empty when nothing is known.
    QString domain;
    int code = 0;
    // The status code of the RTSP response that failed; 0 when none.
    int rtspStatus = 0;
    // The debug text the element posted with the error: meant for its
    // developers and never translated, so it tells apart causes that share
    // a code. Empty for the player's own errors.
    QString debug;
    // Posted by the camera's source element ("rtspsrc", "camsrc") or by an
    // element inside it, rather than further down the pipeline.
    bool fromSource = false;

    static PreviewErrorCode fromPlayer(PlayerCode playerCode);
    static PreviewErrorCode fromGError(const GError *error, int rtspStatus = 0, const QString &debug = QString());
    bool is(GQuark errorDomain, int errorCode) const;
    bool isPlayer(PlayerCode playerCode) const;
};

// An error of a recording branch's element that means the disk is full: a
// "no space left" from any of them, or a failed write while the volume the
// recording writes to is low (a sink may report a full disk as a plain write
// error).
bool isDiskFullError(const PreviewErrorCode &code, bool volumeLow);

// The RTSP camera's connection broke off mid-stream: a read on it failed
// with no response status (a refused request carries one). How a camera that
// goes away shows depends on how its connection ends: closed, its stream
// ends; reset, rtspsrc reports this error. Only meaningful for an RTSP
// preview.
bool isRtspConnectionLoss(const PreviewErrorCode &code);

// The RTSP status that rtspsrc attaches to the details of an error about a
// response; 0 when the message has none.
int rtspStatusOfError(GstMessage *message);

} // namespace pavo::video
