/*
 * Sets the icon on an engine's root windows and deletes its roots.
 */
#pragma once

#include <QIcon>

class QQmlApplicationEngine;

namespace pavo::app {

QIcon appIcon();
void applyWindowIcons(QQmlApplicationEngine &engine, const QIcon &icon);
void deleteRootObjects(QQmlApplicationEngine &engine);

} // namespace pavo::app
