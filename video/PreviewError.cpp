/*
 * Builds and compares the codes that identify a preview error, so that decisions rest on domain,
 * code and RTSP status instead of translated text.
 */
#include "PreviewError.h"

namespace pavo::video {

PreviewErrorCode PreviewErrorCode::fromPlayer(PlayerCode playerCode)
{
    return {QString::fromLatin1(kPlayerDomain), int(playerCode), 0};
}

PreviewErrorCode PreviewErrorCode::fromGError(const GError *error, int rtspStatus, const QString &debug)
{
    // Without a GError the domain stays empty, but the status and debug text are still kept.
    if (!error)
        return {QString(), 0, rtspStatus, debug};
    return {QString::fromLatin1(g_quark_to_string(error->domain)), error->code, rtspStatus, debug};
}

bool PreviewErrorCode::is(GQuark errorDomain, int errorCode) const
{
    // Compares domain names, since the quark was turned into its string when the code was built.
    return code == errorCode && domain == QLatin1String(g_quark_to_string(errorDomain));
}

bool PreviewErrorCode::isPlayer(PlayerCode playerCode) const
{
    return code == int(playerCode) && domain == QLatin1String(kPlayerDomain);
}

bool isDiskFullError(const PreviewErrorCode &code, bool volumeLow)
{
    if (code.is(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NO_SPACE_LEFT))
        return true;
    if (!volumeLow)
        return false;
    // These codes can also come from a bad path or missing permission, so they count only on a low
    // volume: a write error with volumeLow false is no full disk.
    for (const GstResourceError write : {GST_RESOURCE_ERROR_WRITE, GST_RESOURCE_ERROR_OPEN_WRITE,
                                         GST_RESOURCE_ERROR_OPEN_READ_WRITE, GST_RESOURCE_ERROR_CLOSE,
                                         GST_RESOURCE_ERROR_SYNC}) {
        if (code.is(GST_RESOURCE_ERROR, write))
            return true;
    }
    return false;
}

bool isRtspConnectionLoss(const PreviewErrorCode &code)
{
    return code.fromSource && code.rtspStatus == 0 && code.is(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ);
}

int rtspStatusOfError(GstMessage *message)
{
    const GstStructure *details = nullptr;
    gst_message_parse_error_details(message, &details);
    guint status = 0;
    // A field of another type than uint reads as absent.
    if (!details || !gst_structure_get_uint(details, "rtsp-status-code", &status))
        return 0;
    return int(status);
}

} // namespace pavo::video
