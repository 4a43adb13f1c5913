#pragma once

#include "FontPolicy.h"

#include <QFontDatabase>
#include <QQmlEngine>

// What start-up gives the shell engine of fonts, for a test engine: an
// AppFonts built from the system font, so the QML tests need no bundled
// font.
inline void registerTestAppFonts()
{
    qmlRegisterSingletonType<pavo::app::FontPolicy>(
        "PAVOCameraManager", 1, 0, "AppFonts", [](QQmlEngine *, QJSEngine *) -> QObject * {
            pavo::app::FontPolicyResult fonts;
            const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
            fonts.koFamily = fonts.enFamily = fonts.jaFamily = family;
            fonts.jaSource = pavo::app::JaSystemFallback;
            return new pavo::app::FontPolicy(fonts);
        });
}
