#include "LogCapture.h"
#include "ManagerFixture.h"
#include "TestRegistry.h"

#include <libintl.h>

#include <QTest>

using pavo::test::kCaps;
using pavo::test::LogCapture;
using pavo::test::ManagerFixture;

namespace {

// The V4L2 source's text for a message, in the system's language.
QString v4l2Text(const char *english)
{
    bind_textdomain_codeset("gst-plugins-good-1.0", "UTF-8");
    return QString::fromUtf8(dgettext("gst-plugins-good-1.0", english));
}

// Lists the test camera at path and starts its preview; its camera id.
QString startCamera(ManagerFixture &f, const QString &path)
{
    f.cameras.add(path, kCaps);
    if (!f.refresh())
        return QString();
    const QString id = f.listedId(path);
    f.manager->toggleCamera(id);
    return id;
}

} // namespace

// Wired cameras on a system whose language is not English (run through
// run-in-locale.sh): GStreamer's messages come translated, and the start
// retry still tells a buffer pool that failed from a mode that was refused.
class TranslatedWiredErrorTest : public QObject
{
    Q_OBJECT

    QString m_noMemory;

private slots:
    void initTestCase()
    {
        const QString why = pavo::test::loadTestCameras();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const char *english = "Failed to allocate required memory.";
        m_noMemory = v4l2Text(english);
        QVERIFY2(m_noMemory != QLatin1String(english),
                 "GStreamer speaks English here: the system language is not in effect (run-in-locale.sh)");
    }

    void aBufferPoolFailureIsRetriedInAnyLanguage()
    {
        ManagerFixture f;
        LogCapture lines;
        const QString id = startCamera(f, QStringLiteral("/dev/pavo-nomem1"));
        QVERIFY(!id.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(f.statusOf(id), QStringLiteral("streaming"), 20000);
        const QStringList retries = lines.events(QStringLiteral("preview-start-retry cameraId="));
        QCOMPARE(retries.size(), 1);
        // What the manager was told is the translated text.
        QVERIFY2(retries.first().contains(QStringLiteral("reason= v4l2-buffer-pool-failed")), qPrintable(retries.first()));
        QVERIFY2(retries.first().endsWith(QStringLiteral("message= ") + m_noMemory), qPrintable(retries.first()));
    }

    // The same code for another cause: the device refuses the mode, as it
    // will on every start. The camera fails at once, nothing is retried.
    void aRefusedModeIsNotRetried()
    {
        ManagerFixture f;
        LogCapture lines;
        const QString id = startCamera(f, QStringLiteral("/dev/pavo-refused0"));
        QVERIFY(!id.isEmpty() && f.indexOf(id) >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.indexOf(id), -1, 15000);
        QVERIFY(lines.events(QStringLiteral("preview-start-retry cameraId=")).isEmpty());
        QVERIFY(lines.events(QStringLiteral("wired-reconnect cameraId=")).isEmpty());
        const QString refused = v4l2Text("Device '%s' cannot capture at %dx%d");
        QVERIFY2(!refused.contains(QLatin1String("cannot capture")), qPrintable(refused));
        QVERIFY2(f.manager->statusMessage().startsWith(QStringLiteral("PAVO KRT310: ") + refused.section(QLatin1Char('%'), 0, 0)),
                 qPrintable(f.manager->statusMessage()));
    }
};

PAVO_REGISTER_TEST(TranslatedWiredErrorTest);

#include "tst_translatederrors.moc"
