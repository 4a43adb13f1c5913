#pragma once

#include <QString>

namespace pavo::app {

// What start-up found out about the machine.
struct RuntimeEnvironment
{
    QString osId;
    QString osName;
    QString osVersion;
    QString arch;
    bool detectionFailed = false;
    QString detectionError;
};

// What start-up does about it: go on, warn first, or refuse.
struct RuntimeSupportVerdict
{
    bool allowed = false;
    bool showWarning = false;
    QString platform;
    QString os;
    QString version;
    QString arch;
    QString level;
    QString title;
    QString message;
    QString confirmLabel;
    QString logLine;
};

QString normalizeArchitecture(const QString &reported);

// Reads the release file (the system one unless a test names another), the
// processor architecture and PAVO_FORCE_OS_VERSION. Never fails.
RuntimeEnvironment detectRuntimeEnvironment(const QString &osReleasePath = QStringLiteral("/etc/os-release"),
                                            const QString &reportedArchitecture = QString());

RuntimeSupportVerdict evaluateRuntimeEnvironment(const RuntimeEnvironment &environment);

} // namespace pavo::app
