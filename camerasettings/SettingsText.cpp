/*
 * Translates the service's texts in one fixed context and fills in their arguments.
 */
#include "SettingsText.h"

#include <QCoreApplication>

namespace pavo::app {

QString translateSettingsText(const char *source)
{
    return QCoreApplication::translate(kCameraSettingsTrContext, source);
}

QString translateSettingsText(const QString &source)
{
    const QByteArray utf8 = source.toUtf8();
    return QCoreApplication::translate(kCameraSettingsTrContext, utf8.constData());
}

QString SettingsText::text(bool translateArgs) const
{
    if (source.isEmpty())
        return {};
    QString out = translateSettingsText(source.constData());
    // Each arg() call fills the lowest-numbered place marker left, so the order of args matters:
    // the first goes to %1, the second to %2.
    for (const QString &arg : args)
        out = out.arg(translateArgs ? translateSettingsText(arg) : arg);
    return out;
}

} // namespace pavo::app
