/*
 * Points the settings folder into a test home before creating the application, then runs the
 * registered tests.
 */
#include "TestHome.h"
#include "TestMain.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    pavo::test::TestHome home;
    qputenv("PAVO_TEST_SETTINGS_DIR", (home.path() + QStringLiteral("/config")).toUtf8());
    QCoreApplication app(argc, argv);
    return pavo::test::runRegisteredTests(argc, argv);
}
