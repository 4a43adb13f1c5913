#pragma once

#include "SettingsText.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The camera settings drawer's status line and last error. Each is kept as
// its Korean source with its arguments where it has one, so that a language
// change translates it again; a ready text (a composed message) is shown as
// it is. An error is shown on the status line too. GUI thread; owns these
// two texts only.
namespace pavo::app {

class SettingsStatusText : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QString statusMessage() const { return m_statusMessage; }
    // The kept source of the status line, empty for a ready text.
    QString statusSource() const { return QString::fromUtf8(m_status.source); }
    QString lastError() const { return m_lastError; }

    void setStatusTr(const char *source, const QStringList &args = {});
    void setStatusMessage(const QString &text);
    // The status line keeps its text but no longer its source, so that the
    // next error is announced on it even when it reads the same.
    void forgetStatusSource() { m_status = {}; }
    void setLastErrorTr(const char *source, const QStringList &args = {});
    void setLastErrorTr(const QString &source, const QStringList &args = {});
    void setLastError(const QString &text);
    void clearLastError();
    void retranslate();

signals:
    void statusMessageChanged();
    void lastErrorChanged();

private:
    void showStatus(const QString &text, bool sourceChanged);
    void applyStatusTr();
    void applyLastErrorTr();

    SettingsText m_status;
    QString m_statusMessage;
    SettingsText m_error;
    QString m_lastError;
};

} // namespace pavo::app
