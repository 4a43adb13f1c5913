/*
 * Holds the running flag, state word and message of one change, and emits changed() when a setter
 * alters them. setStateTr keeps the message's source, from which retranslate() rebuilds it;
 * setState and clear drop that source, so a later language change leaves their result alone.
 */
#include "WifiApplyState.h"

namespace pavo::app {

void WifiApplyState::setApplying(bool applying)
{
    if (m_applying == applying)
        return;
    m_applying = applying;
    emit changed();
}

void WifiApplyState::setState(const QString &state, const QString &message)
{
    m_kept = {};
    if (m_state == state && m_message == message)
        return;
    m_state = state;
    m_message = message;
    emit changed();
}

void WifiApplyState::setStateTr(const QString &state, const char *source, const QStringList &args)
{
    m_kept = SettingsText{QByteArray(source), args};
    const bool stateChanged = m_state != state;
    m_state = state;
    const QString before = m_message;
    retranslate();
    // retranslate() has already emitted if the message changed; this covers a new state word under
    // the same message without signalling twice.
    if (stateChanged && before == m_message)
        emit changed();
}

void WifiApplyState::retranslate()
{
    if (m_kept.isEmpty())
        return;
    const QString message = m_kept.text(false);
    if (message == m_message)
        return;
    m_message = message;
    emit changed();
}

void WifiApplyState::clear()
{
    setApplying(false);
    m_kept = {};
    if (m_state.isEmpty() && m_message.isEmpty())
        return;
    m_state.clear();
    m_message.clear();
    emit changed();
}

} // namespace pavo::app
