/*
 * Keeps the status line and the last error, each as a translatable source or as ready text, and
 * signals their changes. Setting a source translates it at once, while setting ready text drops
 * the kept source, so that retranslate() leaves that text alone. A non-empty error is passed on to
 * the status line along with its source.
 */
#include "SettingsStatusText.h"

namespace pavo::app {

void SettingsStatusText::setStatusTr(const char *source, const QStringList &args)
{
    m_status = SettingsText{QByteArray(source), args};
    applyStatusTr();
}

void SettingsStatusText::showStatus(const QString &text, bool sourceChanged)
{
    // The source shares the status line's signal, so a new source alone
    // notifies too.
    if (text == m_statusMessage && !sourceChanged)
        return;
    m_statusMessage = text;
    emit statusMessageChanged();
}

void SettingsStatusText::applyStatusTr()
{
    if (!m_status.isEmpty())
        showStatus(m_status.text(), false);
}

void SettingsStatusText::setStatusMessage(const QString &text)
{
    // Must be read before the reset below, or the loss of the source would go unannounced when the
    // text stays the same.
    const bool hadSource = !m_status.isEmpty();
    m_status = {};
    showStatus(text, hadSource);
}

void SettingsStatusText::setLastErrorTr(const char *source, const QStringList &args)
{
    setLastErrorTr(QString::fromUtf8(source), args);
}

void SettingsStatusText::setLastErrorTr(const QString &source, const QStringList &args)
{
    m_error = SettingsText{source.toUtf8(), args};
    applyLastErrorTr();
}

void SettingsStatusText::applyLastErrorTr()
{
    if (m_error.isEmpty())
        return;
    const QString text = m_error.text();
    if (text != m_lastError) {
        m_lastError = text;
        emit lastErrorChanged();
    }
    if (text.isEmpty())
        return;
    // Compared before the copy, since afterwards the two are equal. This is how an error repeated
    // after forgetStatusSource() notifies again.
    const bool sourceChanged = m_status.source != m_error.source || m_status.args != m_error.args;
    m_status = m_error;
    showStatus(text, sourceChanged);
}

void SettingsStatusText::setLastError(const QString &text)
{
    m_error = {};
    m_lastError = text;
    emit lastErrorChanged();
    if (!text.isEmpty())
        setStatusMessage(text);
}

void SettingsStatusText::clearLastError()
{
    m_error = {};
    if (m_lastError.isEmpty())
        return;
    m_lastError.clear();
    emit lastErrorChanged();
}

void SettingsStatusText::retranslate()
{
    applyStatusTr();
    applyLastErrorTr();
}

} // namespace pavo::app
