#pragma once

#include <QList>
#include <QString>

namespace pavo::app {

// One way of writing a recording: scaled and rated to a fixed size, or the
// source unchanged.
struct RecordingOutputProfile
{
    QString id;
    int width = 0;
    int height = 0;
    int fps = 0;
    bool preserveSource = false;
};

// The fixed table, in the order that breaks ties when choosing a profile.
const QList<RecordingOutputProfile> &recordingOutputProfileTable();
RecordingOutputProfile defaultRecordingOutputProfile();
RecordingOutputProfile findRecordingOutputProfile(const QString &profileId);

// Every stored or requested id becomes one of the table's; never empty.
QString normalizeOutputProfileId(const QString &profileId);
// "standard", "lossless" or "high_performance"; never empty.
QString normalizeQualityPreset(const QString &preset);

// The id of the fixed-size profile that fits a source best ("1080p30" when
// the source's size or rate is unknown); never "original".
QString closestRecordingOutputProfile(int width, int height, int fps);

// The rate a profile records a source of sourceFps at: the source's own under
// a profile that keeps the source, otherwise the profile's, lowered to the
// source's when that is known and lower. 0 when neither is known.
int recordingFpsForSource(const RecordingOutputProfile &profile, int sourceFps);

} // namespace pavo::app
