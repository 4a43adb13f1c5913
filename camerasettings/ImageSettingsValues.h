#pragma once

#include <QString>
#include <QVariantMap>

// Helpers for an image settings map: integer keys "flip", "mirror", "focus"
// (0 or 1, negative = unknown), "shading" (0..9) and "sense" (0..10). Plain
// functions, any thread.
namespace pavo::app {

inline constexpr char kFlipKey[] = "flip";
inline constexpr char kMirrorKey[] = "mirror";
inline constexpr char kFocusKey[] = "focus";
inline constexpr char kShowGridKey[] = "showgrid";
inline constexpr char kShadingKey[] = "shading";
inline constexpr char kSenseKey[] = "sense";
// The five settings a camera holds (the grid is the interface's own).
inline constexpr const char *kImageSettingKeys[] = {kFlipKey, kMirrorKey, kFocusKey, kShadingKey, kSenseKey};
// The three on/off settings among them.
inline constexpr const char *kToggleKeys[] = {kFlipKey, kMirrorKey, kFocusKey};

// One of the keys above as a map key.
inline QString settingKey(const char *name)
{
    return QLatin1String(name);
}

inline constexpr int kShadingMax = 9;
inline constexpr int kSenseMax = 10;

int clampShading(int level);
int clampSense(int level);
// The map's integer value for the key; 0 for a missing or non-numeric one.
int intValue(const QVariantMap &map, const QString &key);

// The key is present with an integer value of 0 or more.
bool hasKnownValue(const QVariantMap &map, const QString &key);
bool hasKnownToggle(const QVariantMap &map);
// target[key] = 0/1 of source[key] when the source knows it.
void copyKnownToggle(const QVariantMap &source, QVariantMap &target, const QString &key);
// As copyKnownToggle, but never replaces a value the target knows.
void copyKnownToggleIfMissing(QVariantMap &target, const QVariantMap &source, const QString &key);
// to["shading"] and to["sense"] = from's, clamped, for the levels from holds.
void copyClampedLevels(const QVariantMap &from, QVariantMap &to);
// Removes "flip", "mirror" and "focus" with a negative value.
QVariantMap dropNegativeToggles(QVariantMap map);
// All five keys present.
bool isCompleteImageSettings(const QVariantMap &map);
// The map's values of the five keys it holds, as integers; nothing else.
QVariantMap imageSettingsOf(const QVariantMap &map);
// "flip=1 mirror=0 ..." over the keys in their fixed order, known values only.
QString formatSettingsForTrace(const QVariantMap &map);

} // namespace pavo::app
