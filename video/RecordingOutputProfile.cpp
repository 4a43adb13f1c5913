/*
 * Turns a stored id, or a source's size and rate, into one row of a fixed table. Ids are
 * normalised first, so the lookup by id works on a name the table holds. The match by size leaves
 * out the row that keeps the source and compares the others by pixel area, with the rate as the
 * lesser measure. The recording rate is worked out separately from the chosen profile and does not
 * rise above a known source rate.
 */
#include "RecordingOutputProfile.h"

namespace pavo::app {

const QList<RecordingOutputProfile> &recordingOutputProfileTable()
{
    // 480p30 is 854 wide and stands after 360p30 on purpose.
    static const QList<RecordingOutputProfile> table{
        {QStringLiteral("original"), 0, 0, 0, true},
        {QStringLiteral("1080p30"), 1920, 1080, 30, false},
        {QStringLiteral("1080p15"), 1920, 1080, 15, false},
        {QStringLiteral("720p30"), 1280, 720, 30, false},
        {QStringLiteral("540p30"), 960, 540, 30, false},
        {QStringLiteral("360p30"), 640, 360, 30, false},
        {QStringLiteral("480p30"), 854, 480, 30, false},
        {QStringLiteral("240p30"), 426, 240, 30, false},
    };
    return table;
}

RecordingOutputProfile defaultRecordingOutputProfile()
{
    // Picked by position: row 1 is 1080p30, so a row inserted in front of it changes the default
    // and every fallback that uses it.
    return recordingOutputProfileTable().at(1);
}

QString normalizeOutputProfileId(const QString &profileId)
{
    const QString id = profileId.trimmed().toLower();
    if (id == QLatin1String("source") || id == QLatin1String("native") || id == QLatin1String("auto")
        || id == QLatin1String("original"))
        return QStringLiteral("original");
    for (const RecordingOutputProfile &profile : recordingOutputProfileTable()) {
        if (profile.id == id)
            return id;
    }
    return defaultRecordingOutputProfile().id;
}

RecordingOutputProfile findRecordingOutputProfile(const QString &profileId)
{
    const QString id = normalizeOutputProfileId(profileId);
    for (const RecordingOutputProfile &profile : recordingOutputProfileTable()) {
        if (profile.id == id)
            return profile;
    }
    return defaultRecordingOutputProfile();
}

QString normalizeQualityPreset(const QString &preset)
{
    const QString id = preset.trimmed().toLower();
    if (id == QLatin1String("standard") || id == QLatin1String("lossless")
        || id == QLatin1String("high_performance"))
        return id;
    return QStringLiteral("standard");
}

QString closestRecordingOutputProfile(int width, int height, int fps)
{
    const QString fallback = defaultRecordingOutputProfile().id;
    if (width <= 0 || height <= 0 || fps <= 0)
        return fallback;
    const qint64 sourceArea = qint64(width) * height;
    const RecordingOutputProfile *sameSize = nullptr;
    int sameSizeDiff = 0;
    const RecordingOutputProfile *best = nullptr;
    qint64 bestScore = 0;
    for (const RecordingOutputProfile &row : recordingOutputProfileTable()) {
        if (row.preserveSource || row.width <= 0 || row.height <= 0 || row.fps <= 0)
            continue;
        const int fpsDiff = qAbs(row.fps - fps);
        if (row.width == width && row.height == height) {
            if (fpsDiff == 0)
                return row.id;
            if (!sameSize || fpsDiff < sameSizeDiff) {
                sameSize = &row;
                sameSizeDiff = fpsDiff;
            }
        }
        // The factor of 1000 puts area before rate. For 1920x1200 at 15 fps both 1080p rows are
        // 230400 pixels off and score 230400015 and 230400000, so 1080p15 wins.
        const qint64 score = qAbs(qint64(row.width) * row.height - sourceArea) * 1000 + fpsDiff;
        // On equal scores the earlier row stays: 667x480 is 89760 pixels from both 360p30 and
        // 480p30 and gets 360p30.
        if (!best || score < bestScore) {
            best = &row;
            bestScore = score;
        }
    }
    if (sameSize)
        return sameSize->id;
    return best ? best->id : fallback;
}

int recordingFpsForSource(const RecordingOutputProfile &profile, int sourceFps)
{
    if (profile.preserveSource || profile.fps <= 0)
        return qMax(sourceFps, 0);
    // Under 1080p30 a 25 fps source gives 25, a 60 fps source 30, and an unknown rate (0) also 30.
    if (sourceFps > 0 && sourceFps < profile.fps)
        return sourceFps;
    return profile.fps;
}

} // namespace pavo::app
