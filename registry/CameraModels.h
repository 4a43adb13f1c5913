#pragma once

#include <QString>

// The maker's camera models and what each can do. Pure; callable on any
// thread.
namespace pavo::app::models {

// "KRT310", "KRT510" or "ZQ4+" (also for "ZQ4"), any letter case and
// surrounding space; empty for any other model.
QString normalize(const QString &cameraModel);
bool isKnown(const QString &cameraModel);
// KRT510 and ZQ4+ have their own access point; KRT310 is wired only.
bool isWirelessCapable(const QString &cameraModel);

} // namespace pavo::app::models
