#include "CameraManagerLog.h"

#include <QUrl>

namespace pavo::app {

const QLoggingCategory &lcCameraManager()
{
    static const QLoggingCategory category("pavo.camera.manager");
    return category;
}

QString urlForLog(const QString &url)
{
    const QString text = url.trimmed();
    const QUrl parsed(text, QUrl::TolerantMode);
    if (parsed.isValid() && !parsed.host().isEmpty())
        return parsed.toString(QUrl::RemoveUserInfo);
    // Text that does not parse may still carry a user name and password in
    // its authority ("rtsp://user:pa ss@host/live"): everything of the
    // authority up to its last "@" goes.
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    const qsizetype authorityStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    qsizetype authorityEnd = text.size();
    for (const QChar end : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = text.indexOf(end, authorityStart);
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    if (authorityEnd <= authorityStart)
        return text;
    const qsizetype userInfoEnd = text.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (userInfoEnd < authorityStart)
        return text;
    return text.left(authorityStart) + text.mid(userInfoEnd + 1);
}

} // namespace pavo::app
