#pragma once

#include "SettingsText.h"

#include <QObject>
#include <QString>

// The state the drawer shows for one kind of wireless network change (the
// name or the channel): whether it runs, its state word ("applying",
// "success", "failed" or empty) and its message, kept as its source when it
// should follow a language change. GUI thread; owns only these values.
namespace pavo::app {

class WifiApplyState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool applying() const { return m_applying; }
    QString state() const { return m_state; }
    QString message() const { return m_message; }

    void setApplying(bool applying);
    // A ready message, not translated again.
    void setState(const QString &state, const QString &message);
    // A message kept as its source; its arguments go in untranslated.
    void setStateTr(const QString &state, const char *source, const QStringList &args = {});
    void retranslate();
    void clear();

signals:
    void changed();

private:
    bool m_applying = false;
    QString m_state;
    QString m_message;
    SettingsText m_kept;
};

} // namespace pavo::app
