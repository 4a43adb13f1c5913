/*
 * Runs the registered tests in a core application whose organization and application names are
 * fixed before any test starts.
 */
#include "TestHome.h"
#include "TestMain.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    pavo::test::TestHome home;
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PAVO"));
    QCoreApplication::setApplicationName(QStringLiteral("CameraManager"));
    return pavo::test::runRegisteredTests(argc, argv);
}
