#pragma once

#include "BundledFonts.h"

#include <QString>

namespace pavo::app {

// What start-up reads from fixed places; tests name other ones.
struct StartupOptions
{
    FontAssetTable fontAssets = bundledFontAssets();
};

// The whole life of the process, from the launcher pre-flight to the last
// teardown step; returns the exit code.
int runApplication(int &argc, char **argv, const StartupOptions &options = {});

} // namespace pavo::app
