#include "DeviceNameClassification.h"

#include <QByteArrayView>

namespace pavo::app {

namespace {

// Plain substrings of the lower-cased name; no word boundaries, so short
// words such as "ov" match inside longer ones on purpose.
constexpr const char *kBuiltInWebcamWords[] = {
    "integrated camera", "integrated webcam", "webcam", "web cam", "hd webcam", "hd camera",
    "hd user facing", "user facing", "front camera", "rear camera", "built-in", "facetime",
    "usb2.0 camera", "usb camera", "usb video device", "ov", "chicony", "sunplus", "sonix",
    "realtek", "microdia", "quanta", "azurewave", "bison", "logitech", "lifecam", "easycamera",
    "surface camera", "windows hello",
};

constexpr const char *kCaptureCardWords[] = {"magewell", "elgato", "blackmagic", "decklink"};

// The maker's own brand word, in lower case; it stands in the list on its
// own even though it equals the product word after it.
constexpr const char *kMakerBrandWord = "pavo";

constexpr const char *kPavoCameraWords[] = {
    "zq4", "krt310", "krt510", "tark_camera", kMakerBrandWord, "pavo", "av.io", "avio", "epiphan", "uvc camera",
};

template <std::size_t N>
bool containsAny(const QString &name, const char *const (&words)[N])
{
    const QString lower = name.toLower();
    for (const char *word : words) {
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

} // namespace

bool looksLikeBuiltInWebcamName(const QString &name)
{
    return containsAny(name, kBuiltInWebcamWords);
}

bool looksLikeCaptureCardName(const QString &name)
{
    return containsAny(name, kCaptureCardWords);
}

bool looksLikePavoCameraName(const QString &name)
{
    return containsAny(name, kPavoCameraWords);
}

bool isCameraCandidateName(const QString &name, bool force)
{
    if (force || looksLikePavoCameraName(name) || looksLikeCaptureCardName(name))
        return true;
    return !looksLikeBuiltInWebcamName(name);
}

} // namespace pavo::app
