/*
 * Filters the input-method events of guarded fields so that only characters of the field's mode
 * are committed and a composition is cancelled as soon as it appears. Installing tags the field,
 * and its contentItem when there is one, with a mode and this filter; eventFilter reads the mode
 * back from whichever object gets the event. Both state members matter only while one event is
 * being filtered, so a single guard can serve several fields.
 */
#include "DigitOnlyImeGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QVariant>

namespace pavo::app {
namespace {

const char *const kRestrictedProperty = "_pavoRestrictedIme";
const char *const kModeProperty = "_pavoRestrictedImeMode";

// Every mode but "ssid" means digits, so an object without a mode gets the stricter rule. The
// ranges are ASCII: a full-width digit such as U+FF11 is rejected, although QChar::isDigit would
// accept it.
bool isAllowed(QChar c, const QString &mode)
{
    const char16_t u = c.unicode();
    const bool digit = u >= u'0' && u <= u'9';
    if (mode == QLatin1String("ssid"))
        return digit || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-' || u == u'_';
    return digit;
}

void resetInputMethod()
{
    if (QInputMethod *im = QGuiApplication::inputMethod())
        im->reset();
}

} // namespace

DigitOnlyImeGuard::DigitOnlyImeGuard(QObject *parent)
    : QObject(parent)
{
}

void DigitOnlyImeGuard::install(QObject *item)
{
    restrictItem(item, QStringLiteral("digits"));
}

void DigitOnlyImeGuard::installWifiSsid(QObject *item)
{
    restrictItem(item, QStringLiteral("ssid"));
}

void DigitOnlyImeGuard::mark(QObject *object, const QString &mode, QObject *filter)
{
    if (object->property(kRestrictedProperty).toBool())
        return; // an item keeps the mode it was first guarded with
    object->setProperty(kRestrictedProperty, true);
    object->setProperty(kModeProperty, mode);
    object->installEventFilter(filter);
}

void DigitOnlyImeGuard::restrictItem(QObject *item, const QString &mode)
{
    if (!item)
        return;
    mark(item, mode, this);
    if (auto *content = item->property("contentItem").value<QObject *>())
        mark(content, mode, this);
}

bool DigitOnlyImeGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::InputMethod)
        return QObject::eventFilter(watched, event);
    // This check has to come before the busy check, since m_busy is still set while our own event
    // is delivered.
    if (event == m_forwarded)
        return false;
    if (m_busy)
        return true;

    m_busy = true;
    auto *ime = static_cast<QInputMethodEvent *>(event);
    const QString mode = watched->property(kModeProperty).toString();
    const bool composing = !ime->preeditString().isEmpty();
    const QString commit = ime->commitString();

    if (composing)
        resetInputMethod();
    // Nothing was committed: an event with pre-edit text is swallowed, an empty one passes
    // through.
    if (commit.isEmpty()) {
        m_busy = false;
        return composing;
    }

    QString filtered;
    for (const QChar c : commit) {
        if (isAllowed(c, mode))
            filtered += c;
    }
    if (filtered.isEmpty()) {
        if (!composing)
            resetInputMethod();
        m_busy = false;
        return true;
    }
    if (!composing && filtered == commit) {
        m_busy = false;
        return false;
    }
    if (!composing) {
        // The event is changed in place and passed on: in digits mode "1a2" arrives as "12". The
        // replacement range is kept, so text the input method meant to replace still goes.
        ime->setCommitString(filtered, ime->replacementStart(), ime->replacementLength());
        m_busy = false;
        return false;
    }

    // Commit and composition in one event: the composition is cancelled
    // but the committed characters the field allows still go in, as an
    // event of their own without the pre-edit part.
    QInputMethodEvent commitOnly;
    commitOnly.setCommitString(filtered, ime->replacementStart(), ime->replacementLength());
    m_forwarded = &commitOnly;
    QCoreApplication::sendEvent(watched, &commitOnly);
    m_forwarded = nullptr;
    m_busy = false;
    return true;
}

} // namespace pavo::app
