#pragma once

#include <QString>

// Judges a video device by its display name alone: the maker's cameras and
// capture cards are offered, built-in and desk webcams are not. Pure;
// callable on any thread.
namespace pavo::app {

bool looksLikeBuiltInWebcamName(const QString &name);
bool looksLikeCaptureCardName(const QString &name);
bool looksLikePavoCameraName(const QString &name);
// force: the registry already holds a wired record bound to this device.
bool isCameraCandidateName(const QString &name, bool force);

} // namespace pavo::app
