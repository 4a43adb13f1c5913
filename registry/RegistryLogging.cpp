#include "RegistryLogging.h"

#include "LogValue.h"

namespace pavo::app {

Q_LOGGING_CATEGORY(lcCameraRegistry, "pavo.camera.registry")

QString registryLogValue(const QString &text)
{
    QString cleaned = text;
    for (QChar &c : cleaned) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    const QString value = sanitizeLogValue(cleaned);
    const bool ambiguous = value.contains(QLatin1Char('=')) || std::any_of(value.cbegin(), value.cend(), [](QChar c) {
                               return c.isSpace();
                           });
    return ambiguous ? quoteLogValue(value) : value;
}

} // namespace pavo::app
