/*
 * Reduces a model name to one canonical spelling, or to empty when it is unknown. Both predicates
 * go through that step, so " zq4 " counts as ZQ4+ and is known and wireless capable.
 */
#include "CameraModels.h"

namespace pavo::app::models {

QString normalize(const QString &cameraModel)
{
    const QString model = cameraModel.trimmed().toUpper();
    if (model == QLatin1String("KRT310") || model == QLatin1String("KRT510") || model == QLatin1String("ZQ4+"))
        return model;
    if (model == QLatin1String("ZQ4"))
        return QStringLiteral("ZQ4+");
    return {};
}

bool isKnown(const QString &cameraModel)
{
    return !normalize(cameraModel).isEmpty();
}

bool isWirelessCapable(const QString &cameraModel)
{
    const QString model = normalize(cameraModel);
    return model == QLatin1String("KRT510") || model == QLatin1String("ZQ4+");
}

} // namespace pavo::app::models
