/*
 * Runs the registered tests with GStreamer initialised around them.
 */
#include "TestHome.h"
#include "TestMain.h"

#include <gst/gst.h>

#include <QCoreApplication>
#include <QThreadPool>

int main(int argc, char **argv)
{
    pavo::test::TestHome home;
    gst_init(nullptr, nullptr);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PAVO"));
    QCoreApplication::setApplicationName(QStringLiteral("CameraManager"));
    const int result = pavo::test::runRegisteredTests(argc, argv);
    // Pool threads may still be taking pipelines to NULL, which must end before gst_deinit.
    QThreadPool::globalInstance()->waitForDone();
    gst_deinit();
    return result;
}
