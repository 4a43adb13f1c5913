#include "PreviewError.h"

namespace pavo::video {

PreviewErrorCode PreviewErrorCode::fromPlayer(PlayerCode playerCode)
{
    return {QString::fromLatin1(kPlayerDomain), int(playerCode), 0};
}

PreviewErrorCode PreviewErrorCode::fromGError(const GError *error, int rtspStatus)
{
    if (!error)
        return {QString(), 0, rtspStatus};
    return {QString::fromLatin1(g_quark_to_string(error->domain)), error->code, rtspStatus};
}

bool PreviewErrorCode::is(GQuark errorDomain, int errorCode) const
{
    return code == errorCode && domain == QLatin1String(g_quark_to_string(errorDomain));
}

bool PreviewErrorCode::isPlayer(PlayerCode playerCode) const
{
    return code == int(playerCode) && domain == QLatin1String(kPlayerDomain);
}

int rtspStatusOfError(GstMessage *message)
{
    const GstStructure *details = nullptr;
    gst_message_parse_error_details(message, &details);
    guint status = 0;
    if (!details || !gst_structure_get_uint(details, "rtsp-status-code", &status))
        return 0;
    return int(status);
}

} // namespace pavo::video
