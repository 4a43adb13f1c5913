/*
 * Makes outside text fit for key=value log items: the sanitized form, not the raw one, decides
 * about quoting, and an empty value stays bare.
 */
#include "RegistryLogging.h"

#include "LogValue.h"

namespace pavo::app {

Q_LOGGING_CATEGORY(lcCameraRegistry, "pavo.camera.registry")

QString registryLogValue(const QString &text)
{
    const QString value = sanitizeLogValue(text);
    const bool ambiguous = value.contains(QLatin1Char('=')) || std::any_of(value.cbegin(), value.cend(), [](QChar c) {
                               return c.isSpace();
                           });
    return ambiguous ? quoteLogValue(value) : value;
}

} // namespace pavo::app
