/*
 * Lets a program find out that a copy is already running for this user and ask it to show itself.
 * Acquire takes an exclusive lock on a file in a private folder, and the copy that gets it listens
 * on a Unix socket beside that file. A later start, refused the lock, can call NotifyRunning,
 * which sends a request line and waits for the answer; the first copy's event loop reads the line,
 * answers and emits showRequested. The lock alone decides who is first. Both copies must arrive at
 * the same folder and name to meet.
 */
#include "platform/single_instance.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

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
// With no descriptor to spare, accepting pauses this long instead of spinning on the backlog.
constexpr int kAcceptPauseMs = 1000;
constexpr int kBacklog = 16;

// A folder of ours: owned by this user, a real folder (not a link), closed to group and others.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat status {};
    if (lstat(path.constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The socket address of `path`; false when the path does not fit.
bool SocketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // sun_path holds 108 bytes on Linux and one is kept for the terminating zero, so a name of 107
    // bytes is the longest that fits.
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // The time left is worked out anew in each round, so signals that interrupt poll do not
        // stretch the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{.fd = fd, .events = events, .revents = 0};
        const int ready = poll(&entry, 1, int(left.count()));
        // A hang-up or an error also counts as ready; the caller's next send or recv then reports
        // it.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

// One connection to the socket: a later start, or a peer to be rid of quickly.
class SingleInstance::Peer final : public QObject {
public:
    explicit Peer(int descriptor) : fd(descriptor), notifier(descriptor, QSocketNotifier::Read)
    {
        timeout.setSingleShot(true);
    }
    ~Peer() override
    {
        // Drop leaves -1 here after closing, so the later deletion does not close a number the
        // system may have given out again.
        if (fd >= 0)
            close(fd);
    }

    int fd;
    QSocketNotifier notifier;
    QTimer timeout;
    QByteArray line;
};

QString PrivateRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return QString::fromLocal8Bit(runtime);
    const QByteArray fallback = QByteArray("/tmp/velmorant-") + QByteArray::number(geteuid());
    // Other users can create names in /tmp too, so a folder that already exists is used only if it
    // passes the same check as a new one.
    if (mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(fallback) ? QString::fromLocal8Bit(fallback) : QString();
}

// Runs of other characters become one dash between words, and none at the start: "My App! 2" for
// user 1000 gives "my-app-2-1000". A name without ASCII letters or digits leaves just the user id.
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

SingleInstance::SingleInstance(const QString& name) : folder_(PrivateRuntimeFolder())
{
    // Another name means another lock and socket, so a copy started with the variable set can run
    // beside the usual one.
    const QString chosen = qEnvironmentVariableIsEmpty("VELMORANT_INSTANCE_NAME")
                               ? name
                               : qEnvironmentVariable("VELMORANT_INSTANCE_NAME");
    base_name_ = InstanceFileName(chosen, geteuid());
    accept_pause_.setSingleShot(true);
    accept_pause_.setInterval(kAcceptPauseMs);
    connect(&accept_pause_, &QTimer::timeout, this, [this] {
        if (listen_notifier_)
            listen_notifier_->setEnabled(true);
    });
}

SingleInstance::~SingleInstance()
{
    qDeleteAll(connections_);
    connections_.clear();
    CloseListener();
    // The lock goes last, so that a new copy can take over only when this one has stopped
    // listening.
    if (lock_fd_ >= 0)
        close(lock_fd_);
}

QString SingleInstance::LockPath() const
{
    return folder_.isEmpty() ? QString()
                             : folder_ + QLatin1Char('/') + base_name_ + QStringLiteral(".lock");
}

QString SingleInstance::SocketPath() const
{
    return folder_.isEmpty() ? QString()
                             : folder_ + QLatin1Char('/') + base_name_ + QStringLiteral(".socket");
}

bool SingleInstance::Acquire()
{
    if (folder_.isEmpty()) {
        qWarning("velmorant: no private runtime folder; a second start cannot be refused");
        // True without a lock: the program starts, but has no socket on which later starts could
        // reach it.
        return true;
    }
    const QByteArray lock_path = QFile::encodeName(LockPath());
    lock_fd_ = open(lock_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_fd_ < 0) {
        qWarning("velmorant: cannot open the instance lock %s", lock_path.constData());
        return true;
    }
    // The kernel drops the lock when the process ends, however it ends, so a lock file left on
    // disk does not block the next start.
    if (flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        close(lock_fd_);
        lock_fd_ = -1;
        return false;
    }
    // If listening fails the lock stays held: later starts are still refused, but their request
    // gets no answer.
    Listen();
    return true;
}

void SingleInstance::Listen()
{
    sockaddr_un address{};
    if (!SocketAddress(SocketPath(), address)) {
        qWarning("velmorant: the socket path %s is too long", qPrintable(SocketPath()));
        return;
    }
    // Whoever holds the lock owns the socket name: a file left by a copy that crashed goes.
    unlink(address.sun_path);
    listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The mode is set between bind and listen, while no connection can succeed yet.
    if (listen_fd_ < 0 ||
        bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        chmod(address.sun_path, 0600) != 0 || listen(listen_fd_, kBacklog) != 0) {
        qWarning("velmorant: cannot listen on %s", qPrintable(SocketPath()));
        CloseListener();
        return;
    }
    listen_notifier_ = std::make_unique<QSocketNotifier>(listen_fd_, QSocketNotifier::Read);
    connect(listen_notifier_.get(), &QSocketNotifier::activated, this,
            &SingleInstance::OnNewConnection);
}

void SingleInstance::CloseListener()
{
    // The notifier goes before the descriptor is closed, so Qt does not watch a closed or reused
    // number.
    listen_notifier_.reset();
    if (listen_fd_ >= 0)
        close(listen_fd_);
    listen_fd_ = -1;
}

bool SingleInstance::NotifyRunning(int timeout_ms)
{
    sockaddr_un address{};
    if (folder_.isEmpty() || !SocketAddress(SocketPath(), address))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The first copy takes the lock a moment before it listens.
    int fd = -1;
    // Up to 20 attempts with pauses of 100 ms, about 2 s in all, cover that moment. Each uses a
    // new socket, since POSIX leaves the state of one whose connect failed unspecified.
    for (int attempt = 0; attempt < kConnectAttempts && fd < 0; ++attempt) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            break;
        if (fd >= 0)
            close(fd);
        fd = -1;
        usleep(kConnectPauseMs * 1000);
    }
    if (fd < 0)
        return false;
    bool answered = false;
    // The sizes leave out the terminating zero, so 5 bytes go out. MSG_NOSIGNAL turns a closed
    // peer into an error instead of a SIGPIPE that would end the process.
    if (WaitFor(fd, POLLOUT, deadline) &&
        send(fd, kShowRequest, sizeof kShowRequest - 1, MSG_NOSIGNAL) == sizeof kShowRequest - 1) {
        char answer[sizeof kShowAnswer - 1];
        std::size_t got = 0;
        // A stream may deliver the 3 bytes in pieces. An interrupted recv adds nothing and is
        // tried again; a closed connection or another error ends the loop with too few bytes.
        while (got < sizeof answer && WaitFor(fd, POLLIN, deadline)) {
            const ssize_t read_now = recv(fd, answer + got, sizeof answer - got, 0);
            if (read_now <= 0 && !(read_now < 0 && errno == EINTR))
                break;
            got += read_now > 0 ? std::size_t(read_now) : 0;
        }
        answered = got == sizeof answer && std::memcmp(answer, kShowAnswer, sizeof answer) == 0;
    }
    close(fd);
    return answered;
}

void SingleInstance::OnNewConnection()
{
    // Takes every waiting connection; the non-blocking accept4 fails once the backlog is empty,
    // which is the normal way out.
    for (;;) {
        const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                listen_notifier_->setEnabled(false);
                accept_pause_.start();
            }
            return;
        }
        // Peers are appended, so the first is the oldest; dropping it before the append keeps the
        // list at 8 at most.
        if (connections_.size() >= kMaxConnections)
            Drop(*connections_.first());
        auto* peer = new Peer(fd);
        connections_.append(peer);
        connect(&peer->notifier, &QSocketNotifier::activated, this,
                [this, peer] { OnReadyRead(*peer); });
        connect(&peer->timeout, &QTimer::timeout, this, [this, peer] { Drop(*peer); });
        // Arriving data does not restart this timer, so it limits the whole connection and not
        // just a silence.
        peer->timeout.start(kReadTimeoutMs);
    }
}

// Safe to call more than once for a peer. The descriptor goes at once, so that a flood cannot
// use them up; the object goes once its notifier has returned.
void SingleInstance::Drop(Peer& peer)
{
    // Being in the list marks a live peer; a dropped one exists outside it until the event loop
    // deletes it.
    if (!connections_.removeOne(&peer))
        return;
    peer.notifier.setEnabled(false);
    peer.timeout.stop();
    close(peer.fd);
    peer.fd = -1;
    peer.deleteLater();
}

void SingleInstance::OnReadyRead(Peer& peer)
{
    char buffer[512];
    const ssize_t got = recv(peer.fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0) {
        Drop(peer);
        return;
    }
    peer.line.append(buffer, got);
    const qsizetype end = peer.line.indexOf('\n');
    if (end < 0) {
        // Each read adds at most 512 bytes before this check, so the line stays below 4096 + 512
        // bytes.
        if (peer.line.size() >= kMaxLineBytes)
            Drop(peer);
        return;
    }
    // Only the first line counts, newline included: for "show\nabc" end is 4 and the 5 bytes up to
    // it are compared.
    if (peer.line.left(end + 1) == kShowRequest) {
        // The answer goes out before the signal, so the waiting start is not held up by whatever
        // the connected slots do.
        send(peer.fd, kShowAnswer, sizeof kShowAnswer - 1, MSG_NOSIGNAL);
        Q_EMIT showRequested();
    }
    Drop(peer);
}

} // namespace velmorant
