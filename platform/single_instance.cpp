#include "platform/single_instance.h"

#include <QByteArray>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmorant {

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShowAnswer[] = "ok\n";
constexpr int kConnectAttempts = 20;
constexpr int kConnectPauseMs = 100;

// A later start speaks at once; anything else on the socket is a peer to be rid of quickly.
// Past kMaxConnections the oldest goes, so silent peers never use up this process's descriptors.
constexpr int kMaxConnections = 8;
constexpr int kReadTimeoutMs = 2000;
constexpr qint64 kMaxLineBytes = 4096;
// Qt closes a server for good when accept fails (descriptors used up): it is opened again.
constexpr int kListenCheckMs = 1000;

// A folder of ours: owned by this user, a real folder (not a link), closed to group and others.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat status {};
    if (lstat(path.constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

QString PrivateRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return QString::fromLocal8Bit(runtime);
    const QByteArray fallback = QByteArray("/tmp/velmorant-") + QByteArray::number(geteuid());
    if (mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(fallback) ? QString::fromLocal8Bit(fallback) : QString();
}

QString InstanceFileName(const QString& name, unsigned user_id)
{
    QString result;
    bool separator_pending = false;
    for (const QChar character : name) {
        if (character.isLetterOrNumber() && character.unicode() < 0x80) {
            if (separator_pending && !result.isEmpty())
                result.append(QLatin1Char('-'));
            separator_pending = false;
            result.append(character.toLower());
        } else {
            separator_pending = true;
        }
    }
    if (!result.isEmpty())
        result.append(QLatin1Char('-'));
    return result + QString::number(user_id);
}

SingleInstance::SingleInstance(const QString& name)
    : folder_(PrivateRuntimeFolder())
{
    const QString chosen = qEnvironmentVariableIsEmpty("VELMORANT_INSTANCE_NAME")
                               ? name
                               : qEnvironmentVariable("VELMORANT_INSTANCE_NAME");
    base_name_ = InstanceFileName(chosen, geteuid());
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    listen_check_.setInterval(kListenCheckMs);
    connect(&listen_check_, &QTimer::timeout, this, [this] {
        if (!server_.isListening())
            Listen();
    });
}

SingleInstance::~SingleInstance()
{
    // The server deletes its sockets after connections_ is gone; they must not call back.
    for (QLocalSocket* socket : std::as_const(connections_))
        socket->disconnect(this);
    connections_.clear();
    server_.close();
    if (lock_fd_ >= 0)
        close(lock_fd_);
}

QString SingleInstance::LockPath() const
{
    return folder_.isEmpty() ? QString() : folder_ + QLatin1Char('/') + base_name_ + QStringLiteral(".lock");
}

QString SingleInstance::SocketPath() const
{
    return folder_.isEmpty() ? QString() : folder_ + QLatin1Char('/') + base_name_ + QStringLiteral(".socket");
}

bool SingleInstance::Acquire()
{
    if (folder_.isEmpty()) {
        qWarning("velmorant: no private runtime folder; a second start cannot be refused");
        return true;
    }
    const QByteArray lock_path = QFile::encodeName(LockPath());
    lock_fd_ = open(lock_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_fd_ < 0) {
        qWarning("velmorant: cannot open the instance lock %s", lock_path.constData());
        return true;
    }
    if (flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        close(lock_fd_);
        lock_fd_ = -1;
        return false;
    }
    Listen();
    listen_check_.start();
    return true;
}

void SingleInstance::Listen()
{
    // Whoever holds the lock owns the socket name: a file left by a copy that crashed goes.
    QLocalServer::removeServer(SocketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(SocketPath()))
        qWarning("velmorant: cannot listen on %s", qPrintable(SocketPath()));
}

bool SingleInstance::NotifyRunning(int timeout_ms)
{
    if (folder_.isEmpty())
        return false;
    // The first copy takes the lock a moment before it listens.
    QLocalSocket socket;
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(timeout_ms / kConnectAttempts))
            break;
        socket.abort();
        usleep(kConnectPauseMs * 1000);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(timeout_ms))
        return false;
    while (socket.bytesAvailable() < qint64(sizeof kShowAnswer - 1)) {
        if (!socket.waitForReadyRead(timeout_ms))
            return false;
    }
    return socket.readAll().startsWith(kShowAnswer);
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (connections_.size() >= kMaxConnections)
            Drop(*connections_.first());
        connections_.append(socket);
        socket->setReadBufferSize(kMaxLineBytes);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(*socket); });
        QTimer::singleShot(kReadTimeoutMs, socket, [this, socket] { Drop(*socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(*socket); });
    }
}

// Safe to call more than once for a socket: aborting it reports its disconnection again.
void SingleInstance::Drop(QLocalSocket& socket)
{
    if (!connections_.removeOne(&socket))
        return;
    socket.abort();
    socket.deleteLater();
}

void SingleInstance::OnReadyRead(QLocalSocket& socket)
{
    if (!socket.canReadLine()) {
        if (socket.bytesAvailable() >= kMaxLineBytes)
            Drop(socket);
        return;
    }
    const QByteArray line = socket.readLine(sizeof kShowRequest);
    if (line == kShowRequest) {
        socket.write(kShowAnswer);
        socket.flush();
        Q_EMIT showRequested();
    }
    socket.disconnectFromServer();
}

} // namespace velmorant
