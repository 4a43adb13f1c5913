#pragma once

#include "CameraSettingsService.h"
#include "LocalSettingsStore.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// A service whose camera API is a test peer's base URL and whose port list
// is the given ports; with a settings store of the test's own.
namespace pavo::test {

// A USB serial device of its own: its serial number defaults to the path.
inline pavo::app::SerialPortFacts usbPort(const QString &path, const QString &description = QStringLiteral("USB Serial"),
                                          const QString &serialNumber = {})
{
    pavo::app::SerialPortFacts facts;
    facts.portName = path;
    facts.systemLocation = path;
    facts.description = description;
    facts.serialNumber = serialNumber.isEmpty() ? path : serialNumber;
    facts.vendorId = 0x1209;
    facts.productId = 0x0001;
    return facts;
}

struct SettingsFixture
{
    explicit SettingsFixture(QList<pavo::app::SerialPortFacts> ports = {}, const QString &baseUrl = QStringLiteral("http://127.0.0.1:9"))
        : portList(std::make_shared<QList<pavo::app::SerialPortFacts>>(std::move(ports)))
    {
        pavo::app::CameraSettingsService::Options options;
        options.cameraBaseUrl = baseUrl;
        auto list = portList;
        options.serialPorts = [list] { return *list; };
        service = std::make_unique<pavo::app::CameraSettingsService>(options);
        service->setLocalSettingsStore(&store);
    }

    // Waits for busy to fall back to false.
    bool waitIdle(int timeoutMs = 15000)
    {
        return QTest::qWaitFor([this] { return !service->busy(); }, timeoutMs);
    }

    std::shared_ptr<QList<pavo::app::SerialPortFacts>> portList;
    pavo::app::LocalSettingsStore store;
    std::unique_ptr<pavo::app::CameraSettingsService> service;
};

inline QVariantMap wiredIdentity(const QString &registeredId, const QString &model = QStringLiteral("KRT310"))
{
    return QVariantMap{{QStringLiteral("registeredCameraId"), registeredId}, {QStringLiteral("cameraModel"), model}};
}

} // namespace pavo::test
