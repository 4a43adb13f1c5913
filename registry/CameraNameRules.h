#pragma once

#include <QString>

// The form rules of serial numbers and display names, shared by
// registration, renaming and re-claiming. Pure, except that the problem
// messages are translated (GUI thread).
namespace pavo::app {

inline constexpr int kMaxSerialNumberLength = 10;
inline constexpr int kMaxDisplayNameLength = 20;

// Any Unicode space, including no-break and paragraph separators.
bool containsWhitespace(const QString &text);

enum class SerialNumberProblem { None, Empty, Whitespace, NotDigits, TooLong };

// Rules 1 to 4 on an already trimmed serial number.
SerialNumberProblem serialNumberFormProblem(const QString &trimmedSerial);
// The update form names no limit ("too long"); registration and claims do.
QString serialNumberProblemMessage(SerialNumberProblem problem, bool shortTooLongForm = false);

// Usable as a recording folder name: no character below U+0020, none of
// " * / : < > ? \ |, and not "." or ".." (which would name the folder
// itself or its parent).
bool isFolderSafeName(const QString &trimmedName);

// A name that comes from outside (a network name, the name a camera
// reports) before it becomes a display name and a folder name: folder-safe,
// no control character at all, and at most the length of a full network
// name ("TARK_" and 20 characters).
bool isAdoptableExternalName(const QString &trimmedName);
inline constexpr int kMaxExternalNameLength = 25;

} // namespace pavo::app
