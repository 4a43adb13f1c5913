#pragma once

#include <QString>
#include <QStringList>

namespace pavo::app {

// The Wi-Fi connect service's status: a code, the untranslated source text
// with its arguments, and the translated message, which follows a language
// change; a verbatim message (an adapter's own text) is never re-translated.
// Each operation returns whether the message changed. GUI thread.
class WifiStatusLine
{
public:
    bool set(const char *source, const QString &code, const QStringList &args = {});
    bool setVerbatim(const QString &text, const QString &code);
    bool clear();
    bool retranslate();

    QString message() const { return m_message; }
    QString code() const { return m_code; }

private:
    bool store(const QString &message);

    QString m_message;
    QString m_code;
    QString m_source;
    QStringList m_args;
    bool m_verbatim = false;
};

} // namespace pavo::app
