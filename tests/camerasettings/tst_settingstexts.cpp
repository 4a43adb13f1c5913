/*
 * Drives a settings service through its fixture, switches the language on the fixture's store and
 * looks at what the service then reports. One case compares the rendered messages after each
 * switch, and the other counts signals to check how the service is connected to its store. The
 * cases share nothing, since each builds its own fixture.
 */
#include "SettingsFixture.h"
#include "TestRegistry.h"

using namespace pavo::app;
using pavo::test::SettingsFixture;

// Status and error texts are kept as their sources and follow a language
// change, a lower layer's text passed as an argument included.
class SettingsTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void followLanguage()
    {
        // No device exists at this path, so the load further down fails at the port without any
        // hardware.
        SettingsFixture fixture({pavo::test::usbPort(QStringLiteral("/nonexistent/ttyUSB7"))});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1", QStringLiteral("KRT510")));
        QCOMPARE(service.statusMessage(),
                 QStringLiteral("이 모델은 유선 설정 변경을 지원하지 않습니다. 무선으로 연결하세요."));
        QVERIFY(fixture.store.setLanguageAndRetranslate(QStringLiteral("en")));
        QCOMPARE(service.statusMessage(),
                 QStringLiteral("This model does not support wired setting changes. Connect wirelessly."));
        QCOMPARE(service.wiredSettingsHint(), service.statusMessage());
        QVERIFY(fixture.store.setLanguageAndRetranslate(QStringLiteral("ja")));
        QCOMPARE(service.statusMessage(),
                 QString::fromUtf8("このモデルは有線での設定変更に対応していません。無線で接続してください。"));

        // The port's own failure travels as an argument and is translated too.
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        service.setSelectedSerialPort(QStringLiteral("/nonexistent/ttyUSB7"));
        service.loadSettings();
        // The load runs off the GUI thread, so its error can be read only once the service is
        // idle.
        QVERIFY(fixture.waitIdle());
        // The source is a bare placeholder, so the message can change language only if its
        // argument is translated too. Japanese is still active here.
        QCOMPARE(service.statusTrSource(), QStringLiteral("%1"));
        QVERIFY(service.lastError().startsWith(QString::fromUtf8("設定ポートが見つかりません")));
        QVERIFY(fixture.store.setLanguageAndRetranslate(QStringLiteral("en")));
        QCOMPARE(service.lastError(), QStringLiteral("Settings port not found. Check the cable, refresh ports, and try again."));
        QCOMPARE(service.statusMessage(), service.lastError());
        QVERIFY(fixture.store.setLanguageAndRetranslate(QStringLiteral("ko")));
        QVERIFY(service.lastError().startsWith(QStringLiteral("설정 포트를 찾을 수 없습니다")));
    }

    void storeConnectedOnce()
    {
        SettingsFixture fixture;
        CameraSettingsService &service = *fixture.service;
        // The fixture has already attached this store; a second connection would make one language
        // change count as 2.
        service.setLocalSettingsStore(&fixture.store);
        QSignalSpy source(&service, &CameraSettingsService::imageSettingsSourceChanged);
        fixture.store.setLanguageAndRetranslate(QStringLiteral("en"));
        QCOMPARE(source.size(), 1);
        LocalSettingsStore other;
        service.setLocalSettingsStore(&other);
        fixture.store.setLanguageAndRetranslate(QStringLiteral("ja"));
        // Still 1: neither swapping stores nor a change in the detached one may emit.
        QCOMPARE(source.size(), 1);
    }
};

PAVO_REGISTER_TEST(SettingsTextsTest);

#include "tst_settingstexts.moc"
