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

} // namespace pavo::app
