#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// Collects every message logged while it lives, in order.
namespace pavo::test {

class LogCapture
{
public:
    LogCapture()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }

    // Messages that start with the given event name.
    QStringList events(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : messages()) {
            if (line.startsWith(prefix))
                out << line;
        }
        return out;
    }

private:
    static LogCapture *&current()
    {
        static LogCapture *instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (LogCapture *self = current()) {
            QMutexLocker lock(&self->m_mutex);
            self->m_messages << message;
        }
    }

    mutable QMutex m_mutex;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace pavo::test
