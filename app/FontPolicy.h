#pragma once

#include <QFont>
#include <QObject>
#include <QString>

namespace pavo::app {

// Which font serves Japanese text.
enum JaFontSource : int {
    JaBundledPrimary = 0,
    JaBundledRescue = 1,
    JaSystemFallback = 2,
    JaUnavailable = 3,
};

QString jaFontSourceName(int source);

struct FontAssetLoadResult
{
    QString registeredFamily;
    QString sha256;
    QString failedStage;
};

// Outcome of loading the bundled fonts; a plain copyable value.
struct FontPolicyResult
{
    QString koFamily;
    QString enFamily;
    QString jaFamily;
    QString koSha256;
    QString enSha256;
    QString jaSha256;
    int jaSource = JaUnavailable;
    QString fatalCode;
    QString warningCode;
    QString primaryStage;
    QString rescueStage;
};

bool isFontPolicyUsable(const FontPolicyResult &result);

// The interface's font per language, reached from QML as the singleton
// AppFonts. Immutable after construction; GUI thread only.
class FontPolicy : public QObject
{
    Q_OBJECT
public:
    explicit FontPolicy(FontPolicyResult result, QObject *parent = nullptr);

    Q_INVOKABLE QFont fontForLanguage(const QString &language, int pixelSize, int weight) const;
    Q_INVOKABLE QFont fontForLanguage(const QString &language, int pixelSize) const;

private:
    const FontPolicyResult m_result;
};

} // namespace pavo::app
