#pragma once

#include "QmlTestWarnings.h"
#include "VideoImageProvider.h"

#include <QQmlEngine>

// What start-up gives the shell engine besides the services: the style and
// import paths and the "preview" image provider (the real one, which draws a
// camera without frames black). Also starts the watch over the product's QML
// warnings, before the test file is loaded.
inline void prepareQmlTestEngine(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral(":/styles"));
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine->addImageProvider(QStringLiteral("preview"), new pavo::video::VideoImageProvider);
    watchProductQmlWarnings(engine);
}
