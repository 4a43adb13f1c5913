#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Points HOME, the XDG folders and TMPDIR into one temporary folder for the
// whole test process, before any Qt object reads them. The cache folder is
// there too: the QML engine and GStreamer write their caches into it.
namespace pavo::test {

class TestHome
{
public:
    TestHome()
    {
        const QString root = m_dir.path();
        for (const char *sub : {"home", "config", "data", "cache", "runtime", "tmp"})
            QDir(root).mkpath(QLatin1String(sub));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", (root + QStringLiteral("/home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
        qputenv("TMPDIR", (root + QStringLiteral("/tmp")).toUtf8());
        qunsetenv("XDG_DESKTOP_DIR");
        qunsetenv("PAVO_FORCE_OS_VERSION");
        qunsetenv("PAVO_TEST_SETTINGS_DIR");
        qunsetenv("APPIMAGE");
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace pavo::test
