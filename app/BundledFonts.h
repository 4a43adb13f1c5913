#pragma once

#include "FontPolicy.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

namespace pavo::app {

struct FontAsset
{
    QString language;
    QString role;
    QString resource;
    QString expectedFamily;
    QString expectedSha256;
};

// Korean, English, Japanese primary, Japanese rescue, in loading order.
struct FontAssetTable
{
    FontAsset korean;
    FontAsset english;
    FontAsset japanese;
    FontAsset japaneseRescue;
};

const FontAssetTable &bundledFontAssets();

using FontLoadPump = std::function<void()>;

FontAssetLoadResult loadBundledFont(const QByteArray &bytes, const QString &language,
                                    const QString &role, const QString &resourcePath,
                                    const QString &expectedFamily,
                                    const QString &expectedSha256);

FontPolicyResult resolveFontPolicy(const QByteArray &korean, const QByteArray &english,
                                   const QByteArray &japanese, const QByteArray &japaneseRescue,
                                   const FontLoadPump &pump,
                                   const FontAssetTable &assets = bundledFontAssets());

FontPolicyResult loadBundledFonts(const FontLoadPump &pump,
                                  const FontAssetTable &assets = bundledFontAssets());

// The four resources read, and their bytes hashed, in the order of the
// table. Any thread: it reads compiled-in resources and touches no GUI
// state, so start-up runs it on a worker while the splash comes up.
struct FontAssetFiles
{
    std::array<QByteArray, 4> bytes;
    // SHA-256 of each entry of bytes, lower-case hex; empty: not computed.
    std::array<QString, 4> sha256;
};

FontAssetFiles readFontAssetFiles(const FontAssetTable &assets, const FontLoadPump &pump = {});

// The checks, registration and fallbacks on files read before. GUI thread.
FontPolicyResult resolveFontPolicy(const FontAssetFiles &files, const FontLoadPump &pump,
                                   const FontAssetTable &assets = bundledFontAssets());

} // namespace pavo::app
