/*
 * Decides at start-up whether this process is the one that runs or hands over to another.
 * tryBecomePrimary() turns on the lock file; the local socket only carries the raise request, and
 * serves as a second opinion when the lock file can't be used. On the receiving side a connection
 * goes from onNewConnection() to onClientReadyRead(), which emits raiseRequested(). An event loop
 * must run for that, whereas notifyPrimary() blocks and needs none.
 */
#include "SingleInstanceGuard.h"

#include "LogValue.h"

#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWindow>

namespace pavo::app {
namespace {

constexpr int kStaleLockMs = 10000;
constexpr int kLockAttemptMs = 100;
constexpr int kNotifyWaitMs = 500;
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

// AppConfigLocation is built from the organisation and application names, so both must be set
// before the default constructor runs. QLockFile doesn't create folders, hence the mkpath().
QString defaultLockPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("single-instance.lock"));
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QObject *parent)
    : SingleInstanceGuard(defaultLockPath(), QStringLiteral("PAVO-CameraManager"), parent)
{
}

SingleInstanceGuard::SingleInstanceGuard(QString lockPath, QString serverName, QObject *parent)
    : QObject(parent)
    , m_lockPath(std::move(lockPath))
    , m_serverName(std::move(serverName))
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

void SingleInstanceGuard::release()
{
    // The socket name is cleared while the lock is still held. Unlocking first would let a new
    // instance start listening, and removeServer() would then take away its socket.
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_serverName);
    }
    releaseLock();
    delete m_server;
    m_server = nullptr;
}

void SingleInstanceGuard::releaseLock()
{
    // The pointer is null before the first attempt and after a reset, which makes repeated calls
    // harmless.
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool SingleInstanceGuard::listen()
{
    delete m_server;
    m_server = new QLocalServer(this);
    // Only the same user may ask this instance to raise its windows.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        qWarning().noquote() << logParts({QStringLiteral("single-instance-listen-failed"), QStringLiteral("error="),
                                              sanitizeLogValue(m_server->errorString())});
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection);
    return true;
}

// Returns true when this process should go on, which includes the cases where it runs without a
// lock or a socket; false means another instance has the place and the caller should end.
bool SingleInstanceGuard::tryBecomePrimary()
{
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    m_lock->setStaleLockTime(kStaleLockMs);

    if (m_lock->tryLock(kLockAttemptMs)) {
        // A crashed instance can leave its socket file behind, and on Unix listen() would then
        // fail because the address is in use. Holding the lock comes first, so a running lock
        // holder doesn't lose its socket here.
        QLocalServer::removeServer(m_serverName);
        if (listen()) {
            qInfo().noquote() << logParts({QStringLiteral("single-instance-primary lock="),
                                                sanitizeLogValue(m_lockPath)});
            return true;
        }
        // Unprotected but running: without lock and socket a later instance
        // is not turned away either.
        releaseLock();
        return true;
    }

    // Read before the reset, which destroys the object holding the error.
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    // Another process has the lock, so this one ends even if the raise request doesn't get
    // through.
    if (error == QLockFile::LockFailedError) {
        notifyPrimary();
        return false;
    }

    // The lock file itself is unusable (read-only folder, full disk). If an
    // instance answers on the socket this one is the second; otherwise it
    // must still open its window rather than end silently.
    if (notifyPrimary())
        return false;
    qWarning().noquote() << logParts({QStringLiteral("single-instance-lock-failed"),
                                          QStringLiteral("error=") + QString::number(int(error)),
                                          QStringLiteral("action=start-unguarded lock="),
                                          sanitizeLogValue(m_lockPath)});
    QLocalServer::removeServer(m_serverName);
    listen();
    return true;
}

// Blocks the calling thread for up to three waits of 500 ms, about 1.5 s in total: connect, write,
// and the other side hanging up. Only the first two decide the result.
bool SingleInstanceGuard::notifyPrimary()
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kNotifyWaitMs)) {
        qWarning().noquote() << logParts({QStringLiteral("single-instance-notify-failed reason=connect"),
                                              QStringLiteral("error="),
                                              sanitizeLogValue(socket.errorString())});
        return false;
    }
    if (socket.write(kRaiseRequest) == kRaiseRequest.size() && socket.waitForBytesWritten(kNotifyWaitMs)) {
        socket.waitForDisconnected(kNotifyWaitMs);
        qInfo().noquote() << "single-instance-secondary raise-sent";
        return true;
    }
    qWarning().noquote() << logParts({QStringLiteral("single-instance-notify-failed reason=write"),
                                          QStringLiteral("error="), sanitizeLogValue(socket.errorString())});
    return false;
}

void SingleInstanceGuard::onNewConnection()
{
    // m_server is checked on each pass because a slot of raiseRequested() may call release() and
    // set it to null.
    while (QLocalSocket *socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket] { onClientReadyRead(socket); });
        // Bytes that arrived before the connect above have already had their readyRead, so they
        // are handled here.
        if (socket->bytesAvailable() > 0)
            onClientReadyRead(socket);
    }
}

void SingleInstanceGuard::onClientReadyRead(QLocalSocket *socket)
{
    if (!socket)
        return;
    // Each connection is read once; later bytes on it are not looked at.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const QByteArray request = socket->readAll();
    if (request.contains("raise")) {
        qInfo().noquote() << "single-instance-raise-requested";
        emit raiseRequested();
    }
    // Hanging up ends the sender's waitForDisconnected() early.
    socket->disconnectFromServer();
    socket->deleteLater();
}

void raiseAllWindows()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    qInfo().noquote() << logParts({QStringLiteral("single-instance-raise windows="),
                                            QString::number(windows.size())});
    for (QWindow *window : windows) {
        if (!window)
            continue;
        // showNormal() would also shrink a maximised window, so it is kept for minimised ones.
        if (window->windowState() & Qt::WindowMinimized)
            window->showNormal();
        else
            window->show();
        window->raise();
        window->requestActivate();
    }
}

} // namespace pavo::app
