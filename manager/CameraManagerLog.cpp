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
    if (parsed.isValid() && !parsed.host().isEmpty()) {
        // A password holding "/", "?" or "#" ends the authority early, and
        // its tail reads as a path: what parses is trusted only when no "@"
        // is left over.
        const QString shown = parsed.toString(QUrl::RemoveUserInfo);
        if (!shown.contains(QLatin1Char('@')))
            return shown;
    }
    // Everything between the scheme and the last "@" goes: a log line may
    // lose part of a path, never a password.
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    const qsizetype authorityStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    const qsizetype userInfoEnd = text.lastIndexOf(QLatin1Char('@'));
    if (userInfoEnd < authorityStart)
        return text;
    return text.left(authorityStart) + text.mid(userInfoEnd + 1);
}

} // namespace pavo::app
