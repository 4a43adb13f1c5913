#include "TestHome.h"
#include "TestMain.h"

#include "Startup.h"

#include <QGuiApplication>
#include <cstring>

namespace {

// Start-up as the product runs it, with the Korean font pointing at a
// resource that does not exist. Run in a child process by FontPolicyTest.
int runStartupWithoutKoreanFont(int &argc, char **argv)
{
    pavo::app::StartupOptions options;
    options.fontAssets.korean.resource = QStringLiteral(":/fonts/missing-korean.ttf");
    return pavo::app::runApplication(argc, argv, options);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--startup-without-korean-font") == 0) {
        int appArgc = 1;
        return runStartupWithoutKoreanFont(appArgc, argv);
    }

    pavo::test::TestHome home;
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PAVO"));
    QCoreApplication::setApplicationName(QStringLiteral("CameraManager"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));

    return pavo::test::runRegisteredTests(argc, argv);
}
