#include "ShellWindows.h"

#include <QQmlApplicationEngine>
#include <QWindow>

namespace pavo::app {

QIcon appIcon()
{
    return QIcon(QStringLiteral(":/icons/pavo.ico"));
}

void applyWindowIcons(QQmlApplicationEngine &engine, const QIcon &icon)
{
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QWindow *>(root))
            window->setIcon(icon);
    }
}

void deleteRootObjects(QQmlApplicationEngine &engine)
{
    // Copy first: deleting a root object removes it from the engine's list.
    const QList<QObject *> roots = engine.rootObjects();
    for (QObject *root : roots)
        delete root;
}

} // namespace pavo::app
