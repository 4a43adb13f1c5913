#pragma once

#include <QDir>
#include <QString>

// The folder, below the test's working folder, that receives the pictures
// a QML test saves for a person to look at; made when missing.
inline QString qmlTestScreenshotFolder(const QString &name)
{
    const QString folder = QDir::currentPath() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}
