#include "TestHome.h"
#include "TestMain.h"

#include <QCoreApplication>

// The main of the test executables that need no GUI: a home of their own,
// the application's identity, then the class named on the command line.
int main(int argc, char **argv)
{
    pavo::test::TestHome home;
    qputenv("PAVO_TEST_SETTINGS_DIR", (home.path() + QStringLiteral("/config")).toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PAVO"));
    QCoreApplication::setApplicationName(QStringLiteral("CameraManager"));
    return pavo::test::runRegisteredTests(argc, argv);
}
