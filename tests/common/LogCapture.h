#pragma once

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

// Collects every message logged while it lives, in order, from any thread.
namespace pavo::test {

class LogCapture
{
public:
    LogCapture()
    {
        QMutexLocker lock(&mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // Workers may still be logging: once this returns, none of them reaches
    // this object any more.
    ~LogCapture()
    {
        QMutexLocker lock(&mutex());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    QStringList messages() const
    {
        QMutexLocker lock(&mutex());
        return m_messages;
    }

    // The thread that logged the first message starting with the prefix;
    // null when none did.
    QThread *threadOf(const QString &prefix) const
    {
        QMutexLocker lock(&mutex());
        for (qsizetype i = 0; i < m_messages.size(); ++i) {
            if (m_messages.at(i).startsWith(prefix))
                return m_threads.at(i);
        }
        return nullptr;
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
    // Guards current() and what it collects. A thread may call the handler
    // after it was replaced, having read it before: it then finds no
    // capture and drops the message.
    static QMutex &mutex()
    {
        static QMutex guard;
        return guard;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker lock(&mutex());
        if (LogCapture *self = current()) {
            self->m_messages << message;
            self->m_threads << QThread::currentThread();
        }
    }

    QStringList m_messages;
    QList<QThread *> m_threads;
    QtMessageHandler m_previous = nullptr;
};

} // namespace pavo::test
