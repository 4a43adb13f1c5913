#pragma once

#include <gst/gst.h>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace pavo::video {

// The H.264 encoders a recording may use, most preferred first: three
// hardware families, then the software encoder. Nothing else is ever tried.
QStringList h264EncoderProbeOrder();
// The probe order's factories that exist in the registry, in probe order:
// the candidate list of a recording. Looked up anew at every call.
QStringList availableH264Encoders();
QString firstAvailableH264Encoder();
bool hasHardwareEncoder();

// How one quality preset tunes an encoder.
struct EncoderPlan
{
    int bitrateKbps = 0;
    int maxBitrateKbps = 0; // 0: no peak
    int keyIntMax = 0;
    int quantizer = -1; // -1: none
    bool lowLatency = false;
    bool constantQuantizer = false;
    QString speedPreset;
    QString tune;
};

// Unknown presets get the "standard" row.
EncoderPlan qualityPresetPlan(const QString &preset);

// What a recording planned for its encoder and what the element took. A null
// variant means unknown; the applied quantizer may hold "unsupported".
struct EncoderSettings
{
    QVariant plannedBitrateKbps;
    QVariant plannedQuantizer;
    QString plannedSpeedPreset;
    QString plannedTune;
    QVariant plannedKeyIntMax;

    QVariant appliedBitrateKbps;
    QVariant appliedQuantizer;
    QString appliedSpeedPreset;
    QString appliedTune;
    QVariant appliedKeyIntMax;

    void plan(const QString &preset);
    void clearApplied();
};

// Writes the preset's plan into the element through its family's own
// properties and records in settings what the element reports back.
void applyEncoderSettings(EncoderSettings &settings, GstElement *encoder, const QString &factory,
                          const QString &preset);

bool setIntPropertyIfPresent(GstElement *element, const char *name, int value);
void applyEncoderBitrate(GstElement *element, const EncoderPlan &plan, QVariant &appliedBitrateKbps);
void applyEncoderKeyInterval(GstElement *element, int keyInterval, QVariant &appliedKeyIntMax);

} // namespace pavo::video
