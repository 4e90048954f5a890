/*
 * Guards a data folder with a QLockFile and, once the lock is held, serves a local socket of the
 * user's own, named from the user id and a hash of the folder's path. acquire comes first: it
 * takes the lock without waiting, then starts the server, and a connection whose data contains
 * "activate" raises activationRequested. A copy that fails to get the lock uses
 * activateRunningCopy to send that message, and inUseMessage reads the lock's holder to explain a
 * copy that does not answer.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace quorvel {

namespace {

constexpr int answerTimeout = 3000; // ms
constexpr char activateMessage[] = "activate\n";

// The socket's name follows the folder's real path, so two paths to one folder meet, and the
// user, so other users' copies never do.
QString serverNameFor(const QString &dataFolder)
{
    QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist; the cleaned absolute path is
    // used instead.
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(dataFolder).absolutePath());
    QByteArray digest =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("quorvel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_dataFolder(dataFolder), m_serverName(serverNameFor(dataFolder)),
      m_lock(QDir(dataFolder).filePath(lockFileName()))
{
    // Only a lock whose process is gone is stale, however old it is.
    m_lock.setStaleLockTime(0);
}

SingleInstance::Outcome SingleInstance::acquire()
{
    // tryLock(0) does not wait. LockFailedError means another process holds the lock; any other
    // error means the file could not be made.
    if (!m_lock.tryLock(0)) {
        return m_lock.error() == QLockFile::LockFailedError ? Outcome::AnotherCopy
                                                            : Outcome::CannotLock;
    }
    m_server = new QLocalServer(this);
    // UserAccessOption restricts the socket to the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that died stands in the way.
    QLocalServer::removeServer(m_serverName);
    m_server->listen(m_serverName);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("activate"))
                    emit activationRequested();
                socket->disconnectFromServer();
            });
            // Each socket deletes itself once disconnected, including after the server drops it
            // above.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return Outcome::Only;
}

bool SingleInstance::activateRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(answerTimeout))
        return false;
    socket.write(activateMessage);
    // True only when the message was written within the timeout; no reply is awaited.
    return socket.waitForBytesWritten(answerTimeout);
}

QString SingleInstance::inUseMessage() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    QString folder = QDir::toNativeSeparators(m_dataFolder);
    if (!m_lock.getLockInfo(&pid, &host, &application))
        return tr("The data folder \"%1\" is in use by another copy of the program.").arg(folder);
    return tr("The data folder \"%1\" is in use by another copy of the program (process %2 on "
              "%3), which does not answer. Close that copy, or end process %2, and start again.")
        .arg(folder)
        .arg(pid)
        .arg(host.isEmpty() ? tr("this computer") : host);
}

} // namespace quorvel
