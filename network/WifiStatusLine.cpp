/*
 * Funnels set(), setVerbatim(), clear() and retranslate() through store(), so the result tells a
 * caller whether the visible text really changed.
 */
#include "WifiStatusLine.h"

#include <QCoreApplication>

namespace pavo::app {

bool WifiStatusLine::set(const char *source, const QString &code, const QStringList &args)
{
    m_source = QString::fromUtf8(source);
    m_code = code;
    m_args = args;
    m_verbatim = false;
    return retranslate();
}

bool WifiStatusLine::setVerbatim(const QString &text, const QString &code)
{
    m_source.clear();
    m_args.clear();
    m_code = code;
    m_verbatim = true;
    return store(text);
}

bool WifiStatusLine::clear()
{
    m_source.clear();
    m_args.clear();
    m_code.clear();
    m_verbatim = false;
    return store(QString());
}

bool WifiStatusLine::retranslate()
{
    if (m_verbatim || m_source.isEmpty())
        return false;
    // The context must be the one the source texts were extracted under, or the lookup falls back
    // to the untranslated source.
    QString text = QCoreApplication::translate("pavo::app::WifiConnectService", m_source.toUtf8().constData());
    for (const QString &arg : m_args)
        text = text.arg(arg);
    return store(text);
}

bool WifiStatusLine::store(const QString &message)
{
    // Only the text is compared, so a new code with the same message still returns false.
    if (message == m_message)
        return false;
    m_message = message;
    return true;
}

} // namespace pavo::app
