/*
 * Finds which H.264 encoder elements are installed and sets one up for a quality preset. The
 * lookup functions walk one fixed probe order. applyEncoderSettings() turns the preset into an
 * EncoderPlan, branches on the factory name and sets the properties that the element really has,
 * then records in EncoderSettings what was applied. EncoderSettings::plan() records the wanted
 * values separately, so the two can be compared.
 */
#include "H264Encoders.h"

#include "GstOwnership.h"

namespace pavo::video {

namespace {

const QString kOpenH264 = QStringLiteral("openh264enc");

bool factoryExists(const QString &name)
{
    // Finding the factory shows only that the plugin is registered; no element is created, so the
    // hardware behind it is not tried.
    const GstPtr<GstElementFactory> factory = adopt(gst_element_factory_find(name.toLatin1().constData()));
    return factory != nullptr;
}

GParamSpec *findProperty(GstElement *element, const char *name)
{
    // A null element counts as one without the property. Looking first also avoids the warning
    // GObject logs when an unknown property is set.
    return element ? g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) : nullptr;
}

// Sets a numeric, enumerated or boolean property from an integer, whatever
// integer type the element's family declares it with.
void setNumeric(GstElement *element, GParamSpec *spec, qint64 value)
{
    GValue v = G_VALUE_INIT;
    // The value takes the property's exact type, such as an element's own enum type, while the
    // switch uses the fundamental type that all enums share.
    g_value_init(&v, spec->value_type);
    switch (G_TYPE_FUNDAMENTAL(spec->value_type)) {
    case G_TYPE_INT: g_value_set_int(&v, int(value)); break;
    case G_TYPE_UINT: g_value_set_uint(&v, guint(value)); break;
    case G_TYPE_LONG: g_value_set_long(&v, glong(value)); break;
    case G_TYPE_ULONG: g_value_set_ulong(&v, gulong(value)); break;
    case G_TYPE_INT64: g_value_set_int64(&v, value); break;
    case G_TYPE_UINT64: g_value_set_uint64(&v, guint64(value)); break;
    case G_TYPE_ENUM: g_value_set_enum(&v, int(value)); break;
    case G_TYPE_FLAGS: g_value_set_flags(&v, guint(value)); break;
    case G_TYPE_BOOLEAN: g_value_set_boolean(&v, value != 0); break;
    case G_TYPE_DOUBLE: g_value_set_double(&v, double(value)); break;
    case G_TYPE_FLOAT: g_value_set_float(&v, float(value)); break;
    default: g_value_unset(&v); return;
    }
    // GObject may clamp a number to the range the property declares, so the element can end up
    // with a different value than was passed.
    g_object_set_property(G_OBJECT(element), spec->name, &v);
    g_value_unset(&v);
}

QVariant readNumeric(GstElement *element, const char *name)
{
    GParamSpec *spec = findProperty(element, name);
    if (!spec)
        return QVariant();
    GValue v = G_VALUE_INIT;
    g_value_init(&v, spec->value_type);
    g_object_get_property(G_OBJECT(element), name, &v);
    QVariant out;
    // Unsigned and 64-bit values come out as qint64 and booleans as int. A missing property or a
    // type not listed gives an invalid QVariant.
    switch (G_TYPE_FUNDAMENTAL(spec->value_type)) {
    case G_TYPE_INT: out = g_value_get_int(&v); break;
    case G_TYPE_UINT: out = qint64(g_value_get_uint(&v)); break;
    case G_TYPE_LONG: out = qint64(g_value_get_long(&v)); break;
    case G_TYPE_ULONG: out = qint64(g_value_get_ulong(&v)); break;
    case G_TYPE_INT64: out = qint64(g_value_get_int64(&v)); break;
    case G_TYPE_UINT64: out = qint64(g_value_get_uint64(&v)); break;
    case G_TYPE_ENUM: out = g_value_get_enum(&v); break;
    case G_TYPE_FLAGS: out = qint64(g_value_get_flags(&v)); break;
    case G_TYPE_BOOLEAN: out = int(g_value_get_boolean(&v)); break;
    default: break;
    }
    g_value_unset(&v);
    return out;
}

bool isIntegerOrBoolean(GParamSpec *spec)
{
    // Enum and flags types are refused, because a plain 1 would select whatever the element
    // happens to number 1.
    switch (G_TYPE_FUNDAMENTAL(spec->value_type)) {
    case G_TYPE_BOOLEAN:
    case G_TYPE_INT:
    case G_TYPE_UINT:
    case G_TYPE_LONG:
    case G_TYPE_ULONG:
        return true;
    default:
        return false;
    }
}

void setIfPresent(GstElement *element, const char *name, qint64 value)
{
    if (GParamSpec *spec = findProperty(element, name))
        setNumeric(element, spec, value);
}

} // namespace

QStringList h264EncoderProbeOrder()
{
    // The order is the preference: firstAvailableH264Encoder() returns the first name found, so
    // the software encoder openh264enc is taken only when none of the hardware ones is registered.
    return {QStringLiteral("vaapih264enc"), QStringLiteral("nvh264enc"), QStringLiteral("qsvh264enc"), kOpenH264};
}

QStringList availableH264Encoders()
{
    QStringList found;
    for (const QString &name : h264EncoderProbeOrder()) {
        if (factoryExists(name))
            found << name;
    }
    return found;
}

QString firstAvailableH264Encoder()
{
    for (const QString &name : h264EncoderProbeOrder()) {
        if (factoryExists(name))
            return name;
    }
    return QString();
}

bool hasHardwareEncoder()
{
    for (const QString &name : availableH264Encoders()) {
        if (name != kOpenH264 && name != QLatin1String("x264enc"))
            return true;
    }
    return false;
}

// Any name other than the two tested, an empty one included, gets the last plan. The values fill
// EncoderPlan by position, so they must follow its field order.
EncoderPlan qualityPresetPlan(const QString &preset)
{
    if (preset == QLatin1String("lossless"))
        return {20000, 40000, 10, 15, false, true, QStringLiteral("medium"), QStringLiteral("none")};
    if (preset == QLatin1String("high_performance"))
        return {2500, 0, 30, -1, true, false, QStringLiteral("ultrafast"), QStringLiteral("zerolatency")};
    return {8000, 16000, 30, -1, true, false, QStringLiteral("superfast"), QStringLiteral("zerolatency")};
}

void EncoderSettings::plan(const QString &preset)
{
    const EncoderPlan p = qualityPresetPlan(preset);
    plannedBitrateKbps = p.bitrateKbps;
    // Without a constant quantizer the field stays invalid, so the -1 placeholder is not recorded
    // as a planned value.
    plannedQuantizer = p.constantQuantizer ? QVariant(p.quantizer) : QVariant();
    plannedSpeedPreset = p.speedPreset;
    plannedTune = p.tune;
    plannedKeyIntMax = p.keyIntMax;
}

void EncoderSettings::clearApplied()
{
    // An invalid QVariant means nothing was recorded, which differs from the text "unsupported"
    // that applyEncoderSettings() stores.
    appliedBitrateKbps = QVariant();
    appliedQuantizer = QVariant();
    appliedSpeedPreset.clear();
    appliedTune.clear();
    appliedKeyIntMax = QVariant();
}

// The result tells whether the property exists, not whether the element kept the exact value.
bool setIntPropertyIfPresent(GstElement *element, const char *name, int value)
{
    GParamSpec *spec = findProperty(element, name);
    if (!spec)
        return false;
    setNumeric(element, spec, value);
    return true;
}

void applyEncoderBitrate(GstElement *element, const EncoderPlan &plan, QVariant &appliedBitrateKbps)
{
    const bool hasBitrate = setIntPropertyIfPresent(element, "bitrate", plan.bitrateKbps);
    if (plan.maxBitrateKbps > 0)
        setIntPropertyIfPresent(element, "max-bitrate", plan.maxBitrateKbps);
    // Read back from the element, so a clamped bitrate is recorded as it really is.
    appliedBitrateKbps = hasBitrate ? readNumeric(element, "bitrate") : QVariant();
}

void applyEncoderKeyInterval(GstElement *element, int keyInterval, QVariant &appliedKeyIntMax)
{
    // Encoder families name this setting differently. The first name the element has is used and
    // the rest are left alone; with no match appliedKeyIntMax is not touched.
    for (const char *name : {"key-int-max", "gop-size", "keyframe-period"}) {
        if (setIntPropertyIfPresent(element, name, keyInterval)) {
            appliedKeyIntMax = readNumeric(element, name);
            return;
        }
    }
}

void applyEncoderSettings(EncoderSettings &settings, GstElement *encoder, const QString &factory,
                          const QString &preset)
{
    if (!encoder)
        return;
    const EncoderPlan plan = qualityPresetPlan(preset);
    // Clearing first keeps values of a previously configured encoder from showing up as applied to
    // this one.
    settings.clearApplied();
    const QVariant unsupported = QStringLiteral("unsupported");

    if (factory == QLatin1String("vaapih264enc")) {
        applyEncoderBitrate(encoder, plan, settings.appliedBitrateKbps);
        applyEncoderKeyInterval(encoder, plan.keyIntMax, settings.appliedKeyIntMax);
        // Here the quantizer field carries the quality-level, and only for the lossless preset on
        // an element that has this property; otherwise the text stays.
        settings.appliedQuantizer = unsupported;
        if (preset == QLatin1String("lossless") && setIntPropertyIfPresent(encoder, "quality-level", 2))
            settings.appliedQuantizer = readNumeric(encoder, "quality-level");
    } else if (factory == QLatin1String("nvh264enc") || factory == QLatin1String("qsvh264enc")) {
        applyEncoderKeyInterval(encoder, plan.keyIntMax, settings.appliedKeyIntMax);
        if (plan.lowLatency)
            setIntPropertyIfPresent(encoder, "zerolatency", 1);
        if (factory == QLatin1String("qsvh264enc") && plan.constantQuantizer) {
            setIntPropertyIfPresent(encoder, "target-usage", 1);
            if (GParamSpec *trellis = findProperty(encoder, "trellis"); trellis && isIntegerOrBoolean(trellis))
                setNumeric(encoder, trellis, 1);
        }
        applyEncoderBitrate(encoder, plan, settings.appliedBitrateKbps);
        settings.appliedQuantizer = unsupported;
    } else if (factory == kOpenH264) {
        setIfPresent(encoder, "rate-control", 1);
        // openh264enc takes bits per second while the plan holds kilobits: 8000 becomes 8000000.
        // The product is formed in 64 bits before it is narrowed to the property's type.
        setIfPresent(encoder, "bitrate", qint64(plan.bitrateKbps) * 1000);
        if (plan.maxBitrateKbps > 0)
            setIfPresent(encoder, "max-bitrate", qint64(plan.maxBitrateKbps) * 1000);
        applyEncoderKeyInterval(encoder, plan.keyIntMax, settings.appliedKeyIntMax);
        const int complexity = preset == QLatin1String("high_performance") ? 0
                               : preset == QLatin1String("lossless")       ? 2
                                                                           : 1;
        setIfPresent(encoder, "complexity", complexity);
        // Equal lower and upper limits pin the quantizer to one value. It counts as applied only
        // if both properties exist, as qp-min alone would leave it free to rise.
        bool qpSet = false;
        if (plan.constantQuantizer && plan.quantizer >= 0 && setIntPropertyIfPresent(encoder, "qp-min", plan.quantizer))
            qpSet = setIntPropertyIfPresent(encoder, "qp-max", plan.quantizer);
        // The planned number is stored instead of a read-back, which would be in bits per second
        // and not match the field's kilobits.
        settings.appliedBitrateKbps = plan.bitrateKbps;
        settings.appliedQuantizer = qpSet ? QVariant(plan.quantizer) : unsupported;
        settings.appliedSpeedPreset = unsupported.toString();
        settings.appliedTune = unsupported.toString();
    } else if (factory == QLatin1String("mfh264enc")) {
        setIfPresent(encoder, "bitrate", plan.bitrateKbps);
        setIfPresent(encoder, "low-latency", plan.lowLatency ? 1 : 0);
        setIfPresent(encoder, "gop-size", plan.keyIntMax);
        if (plan.maxBitrateKbps > 0)
            setIntPropertyIfPresent(encoder, "max-bitrate", plan.maxBitrateKbps);
        // No unit conversion is needed here. Quantizer, speed preset and tune are not recorded for
        // this encoder and stay cleared.
        settings.appliedBitrateKbps = readNumeric(encoder, "bitrate");
        settings.appliedKeyIntMax = readNumeric(encoder, "gop-size");
    }
}

} // namespace pavo::video
