#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A text of the camera settings service kept as its Korean source with its
// arguments, so that it can be translated again after a language change.
// Plain value; translating reads the installed catalogues (GUI thread).
namespace pavo::app {

inline constexpr char kCameraSettingsTrContext[] = "pavo::app::CameraSettingsService";

QString translateSettingsText(const char *source);
QString translateSettingsText(const QString &source);

struct SettingsText
{
    QByteArray source; // UTF-8; empty = no kept source
    QStringList args;

    bool isEmpty() const { return source.isEmpty(); }
    // The translated source; each argument translated in the same context
    // (a text the catalogue lacks stays as it is) when translateArgs is set.
    QString text(bool translateArgs = true) const;
};

} // namespace pavo::app
