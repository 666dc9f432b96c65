#pragma once

#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <memory>

namespace velmorant {

// The one running copy of the program for this user. A lock file held with flock decides who is
// first; the first listens on a local socket beside the lock, on which a later start asks it to
// come to the front. Both lie in a folder only this user can enter, so no other user can take
// the lock or send the request.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // `name` is the program's instance name; VELMORANT_INSTANCE_NAME replaces it (tests run
    // their own copies that way without meeting a program the user has open).
    explicit SingleInstance(const QString& name);
    ~SingleInstance() override;

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is the first and now listens. False when another copy holds the
    // lock. When no private folder can be had, the program runs unguarded and true comes back.
    bool Acquire();
    // From a later copy: asks the first one to come to the front and returns once it has read
    // the request; false when it could not be reached within the time.
    bool NotifyRunning(int timeout_ms = 3000);

    // The lock file and the socket, for messages and tests.
    QString LockPath() const;
    QString SocketPath() const;

Q_SIGNALS:
    // The first copy was asked to come to the front; once per later start.
    void showRequested();

private:
    class Peer;

    void Listen();
    void CloseListener();
    void OnNewConnection();
    void OnReadyRead(Peer& peer);
    void Drop(Peer& peer);

    QString folder_;
    QString base_name_;
    int lock_fd_ = -1;
    int listen_fd_ = -1;
    std::unique_ptr<QSocketNotifier> listen_notifier_;
    // Armed only while accepting is paused because this process has no descriptor to spare.
    QTimer accept_pause_;
    // Open connections, oldest first.
    QList<Peer*> connections_;
};

// The folder of the lock and the socket: $XDG_RUNTIME_DIR when it is a folder of this user that
// no one else may enter, else /tmp/velmorant-<uid>, made with mode 0700. Empty when neither can
// be had safely (a folder of that name that belongs to someone else or is open to others).
QString PrivateRuntimeFolder();

// The instance name as a file name: lower case, runs of other characters as one '-', and the
// user id appended ("VELMORANT Gaming Mouse" for user 1000 gives "velmorant-gaming-mouse-1000").
QString InstanceFileName(const QString& name, unsigned user_id);

} // namespace velmorant
