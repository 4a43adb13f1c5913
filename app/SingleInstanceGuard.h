#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace pavo::app {

// Keeps one instance per user: the first holds a lock file and listens on a
// local socket; a later one asks it to raise its windows and ends.
// GUI thread only.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstanceGuard(QObject *parent = nullptr);
    // Tests point the lock and the socket somewhere of their own.
    SingleInstanceGuard(QString lockPath, QString serverName, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    bool tryBecomePrimary();
    bool notifyPrimary();
    // Closes the local server and gives up the lock, so that a later start
    // becomes primary even while this process is still winding down.
    // Idempotent; the destructor calls it too.
    void release();

    QString lockPath() const { return m_lockPath; }
    QString serverName() const { return m_serverName; }

signals:
    void raiseRequested();

private:
    void onNewConnection();
    void onClientReadyRead(QLocalSocket *socket);
    bool listen();
    void releaseLock();

    QString m_lockPath;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    // Child of the guard; deleted explicitly so the socket file goes first.
    QLocalServer *m_server = nullptr;
};

// Brings every top-level window to the front; connected to raiseRequested.
void raiseAllWindows();

} // namespace pavo::app
