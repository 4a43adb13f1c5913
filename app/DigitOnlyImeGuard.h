#pragma once

#include <QObject>
#include <QString>

class QInputMethodEvent;

namespace pavo::app {

// Keeps input methods out of digit-only and network-name fields: a Korean
// input method would otherwise show its composition in the field even when
// the field's validator accepts only digits. GUI thread only.
class DigitOnlyImeGuard : public QObject
{
    Q_OBJECT
public:
    explicit DigitOnlyImeGuard(QObject *parent = nullptr);

    Q_INVOKABLE void install(QObject *item);
    Q_INVOKABLE void installWifiSsid(QObject *item);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restrictItem(QObject *item, const QString &mode);
    static void mark(QObject *object, const QString &mode, QObject *filter);

    // Resetting the input method sends further events to the same field
    // while we are still filtering; those are swallowed.
    bool m_busy = false;
    // The commit-only event we send ourselves, which must pass.
    const QInputMethodEvent *m_forwarded = nullptr;
};

} // namespace pavo::app
