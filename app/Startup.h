#pragma once

#include "BundledFonts.h"

#include <QString>

class QThreadPool;

namespace pavo::app {

// What start-up reads from fixed places; tests name other ones.
struct StartupOptions
{
    FontAssetTable fontAssets = bundledFontAssets();
};

// The whole life of the process, from the launcher pre-flight to the last
// teardown step; returns the exit code.
int runApplication(int &argc, char **argv, const StartupOptions &options = {});

// Waits up to limitMs for the pool's tasks; true when it drained. When it
// did not, logs why teardown leaves GStreamer initialised. GUI thread.
bool drainThreadPool(QThreadPool &pool, int limitMs);

} // namespace pavo::app
