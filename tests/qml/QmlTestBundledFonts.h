#pragma once

#include "BundledFonts.h"
#include "FontPolicy.h"

#include <QQmlEngine>

// The application's own fonts as AppFonts, so that the pictures a test
// saves show every language's glyphs whatever the system has installed.
// Once per process: the policy outlives every engine. Needs pavo_fonts.
inline void registerBundledTestAppFonts()
{
    static pavo::app::FontPolicy *policy = nullptr;
    if (policy)
        return;
    policy = new pavo::app::FontPolicy(pavo::app::loadBundledFonts({}));
    qmlRegisterSingletonInstance("PAVOCameraManager", 1, 0, "AppFonts", policy);
}
