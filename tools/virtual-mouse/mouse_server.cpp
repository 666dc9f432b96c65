/*
 * Runs the virtual mouse's socket on one thread. Run waits in ppoll, then Receive cuts the
 * incoming bytes into frames and Handle acts on each according to the role that the connection's
 * first frame gave it. Answers go through Queue, which appends to the connection's unsent bytes
 * and tries to send them at once; what does not fit waits for the next writable event. Status
 * words that the mouse produces along the way are collected and passed to the open devices by
 * DeliverEmissions at the end of each pass. While connections are being walked they are just
 * marked as dropped, and Run closes and erases them as the last step of the pass.
 */
#include "tools/virtual-mouse/mouse_server.h"

#include "platform/frame_socket.h"
#include "protocol/status_report.h"
#include "protocol/usb_ids.h"
#include "tools/virtual-mouse/control_command.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string_view>

namespace velmorant::virtual_mouse {
namespace {

// The time between battery reports. It also bounds how long ppoll sleeps when nothing else
// happens.
constexpr std::chrono::seconds kBatteryPeriod{2};
// A peer that lets this much pile up without reading is dropped rather than served forever.
constexpr std::size_t kLongestUnsent = 1 << 20;
// With no descriptor left the listener stays readable while accept fails: it is left alone for
// this long instead of being polled in a busy loop.
constexpr std::chrono::milliseconds kAcceptPause{200};
// Refused writes are counted in the state; only the first ones are told on the standard error.
constexpr int kRefusalsShown = 100;

// Reads the vendor and product numbers with the low byte first and needs at least four bytes. For
// example, 57 1D 63 FA reads as 1D57:FA63. A pair that matches neither wire gives nullopt, which
// callers treat like a wire that is not attached.
std::optional<Wire> WireOf(std::span<const std::uint8_t> identity)
{
    const int vendor = identity[0] | (identity[1] << 8);
    const int product = identity[2] | (identity[3] << 8);
    if (vendor != kDriverVendorId)
        return std::nullopt;
    if (product == kWiredProductId)
        return Wire::Cable;
    if (product == kReceiverProductId)
        return Wire::Receiver;
    return std::nullopt;
}

// The order must match the array that HandleControl fills before a command: cable at 0, receiver
// at 1.
int WireIndex(Wire wire)
{
    return wire == Wire::Cable ? 0 : 1;
}

std::string WireName(Wire wire)
{
    return wire == Wire::Cable ? "cable" : "receiver";
}

// Splits a command at single spaces; only printable ASCII is a command.
std::optional<std::vector<std::string_view>> SplitCommand(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // Runs one step past the end so that the last word is pushed by the same branch as those that
    // end at a space.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned they fail the second. They are refused either way.
        if (i < text.size() && (text[i] < 0x20 || text[i] > 0x7E))
            return std::nullopt;
        if (i == text.size() || text[i] == ' ') {
            // An empty word means a leading, trailing or doubled space, or an empty text. For "a "
            // the word is pushed at i = 1 and start becomes 2, so at i = 2 the two are equal and
            // the command is refused.
            if (i == start)
                return std::nullopt;
            // The words are views into text, so the frame that holds it must outlive them.
            words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

// A socket left behind by a mouse that died is replaced; a live one or any other file is not.
bool ClearStaleSocket(const std::string& path, std::string& error)
{
    struct stat status {};
    // lstat does not follow links, so a symbolic link at the path is reported as not being a
    // socket, even if it points to one.
    if (lstat(path.c_str(), &status) != 0)
        return true;
    if (!S_ISSOCK(status.st_mode)) {
        error = path + " exists and is not a socket";
        return false;
    }
    std::string connect_error;
    const int probe = ConnectToVirtualMouse(path, connect_error);
    if (probe >= 0) {
        close(probe);
        error = path + " is served by a running virtual mouse";
        return false;
    }
    if (unlink(path.c_str()) != 0) {
        error = "cannot remove the stale socket " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<MouseServer> MouseServer::Listen(const std::string& path, VirtualMouse& mouse,
                                                 WriteLog& log, std::string& error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The strict bound leaves at least one of the zeros from the initialisation as terminator. On
    // Linux sun_path has 108 bytes, so the longest path is 107.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        error = "the socket path must be 1.." + std::to_string(sizeof(address.sun_path) - 1) +
                " bytes long";
        return nullptr;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    if (!ClearStaleSocket(path, error))
        return nullptr;

    // The listener must not block, because Accept keeps calling accept4 until it fails.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        error = std::string("cannot create a socket: ") + std::strerror(errno);
        return nullptr;
    }
    // The umask makes the socket 0600 from the moment it exists.
    const mode_t previous_mask = umask(0177);
    // The umask belongs to the whole process, so it is narrowed just around this call and put back
    // whether or not bind succeeds.
    const int bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Saved at once, so that the message below reports the error of bind and not one left by a
    // later call.
    const int bind_errno = errno;
    umask(previous_mask);
    if (bound != 0 || listen(listener, 16) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(bound != 0 ? bind_errno : errno);
        close(listener);
        // The file is removed just when this call's bind created it; after a failed bind, whatever
        // is at the path belongs to someone else.
        if (bound == 0)
            unlink(path.c_str());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<MouseServer>(new MouseServer(listener, path, mouse, log));
}

MouseServer::MouseServer(int listener, std::string path, VirtualMouse& mouse, WriteLog& log)
    : listener_(listener), path_(std::move(path)), mouse_(mouse), log_(log)
{}

// A Connection does not close its own descriptor, so those still open are closed here. Removing
// the path lets the next start find nothing to clear.
MouseServer::~MouseServer()
{
    for (Connection& connection : connections_)
        close(connection.fd);
    close(listener_);
    unlink(path_.c_str());
}

void MouseServer::Run(const sigset_t& run_mask, const volatile std::sig_atomic_t& stop)
{
    // No connection has been accepted yet, so status words from this first report are logged but
    // have no device to go to.
    mouse_.SendBattery();
    DeliverEmissions();
    Clock::time_point next_battery = Clock::now() + kBatteryPeriod;

    while (!stop) {
        const bool accepting = Clock::now() >= accept_paused_until_;
        // A negative descriptor is skipped by poll and keeps the connections' places.
        std::vector<pollfd> watched{{accepting ? listener_ : -1, POLLIN, 0}};
        // The entries follow the order of the list, so connection n sits at index n + 1 behind the
        // listener. POLLOUT is asked for just while bytes are waiting; otherwise an idle socket,
        // nearly always writable, would wake the loop continuously.
        for (const Connection& connection : connections_)
            watched.push_back(
                {connection.fd,
                 static_cast<short>(POLLIN | (connection.unsent.empty() ? 0 : POLLOUT)), 0});
        // Added last so that the connections' indexes still start at 1.
        if (bluez_ != nullptr)
            watched.push_back(bluez_->PollEntry());
        // While accepting is paused, the loop must also wake at the end of the pause to watch the
        // listener again.
        const Clock::time_point wake = accepting ? next_battery
                                                 : std::min(next_battery, accept_paused_until_);
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - Clock::now());
        // A deadline already passed gives a negative wait, which is raised to 0 because ppoll
        // rejects a negative timeout. A wait of 1.5 s becomes 1 s and 500000000 ns.
        const timespec timeout{
            static_cast<time_t>(std::max<long long>(wait.count(), 0) / 1000000000),
            static_cast<long>(std::max<long long>(wait.count(), 0) % 1000000000)};
        // ppoll swaps in run_mask and starts waiting as one step, so a stop signal cannot slip in
        // between the test of stop and the wait. The call then ends with EINTR, the rest of the
        // pass still runs, and the loop condition sees stop.
        const int ready = ppoll(watched.data(), watched.size(), &timeout, &run_mask);
        if (ready < 0 && errno != EINTR) {
            std::cerr << "velmorant-virtual-mouse: poll failed: " << std::strerror(errno) << "\n";
            return;
        }

        if (ready > 0) {
            std::size_t index = 1;
            // This walk relies on the list being unchanged since watched was built. Hence new
            // connections are accepted after it and dropped ones stay in the list until the end of
            // the pass.
            for (Connection& connection : connections_) {
                const short events = watched[index++].revents;
                // Handling an earlier connection may have dropped this one, for example when a
                // command detached its wire. Hang-ups and errors also go to Receive, where recv
                // reports them.
                if (!connection.dropped && (events & (POLLIN | POLLHUP | POLLERR)) != 0)
                    Receive(connection);
                if (!connection.dropped && (events & POLLOUT) != 0)
                    Flush(connection);
            }
            if ((watched[0].revents & POLLIN) != 0)
                Accept();
        }
        if (bluez_ != nullptr)
            bluez_->Process();
        // An asleep mouse sends nothing, but the deadline still moves on; otherwise it would stay
        // in the past and ppoll would return at once each time.
        if (Clock::now() >= next_battery) {
            if (mouse_.awake())
                mouse_.SendBattery();
            next_battery = Clock::now() + kBatteryPeriod;
        }
        DeliverEmissions();
        // Runs after DeliverEmissions because sending can drop connections too. Erasing here, with
        // no handler still holding a reference to a Connection, closes each dropped descriptor
        // once.
        connections_.remove_if([](const Connection& connection) {
            if (connection.dropped)
                close(connection.fd);
            return connection.dropped;
        });
    }
}

void MouseServer::Accept()
{
    // Takes all waiting connections in one go; the usual way out is EAGAIN once the queue is
    // empty.
    for (;;) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The pause time is never reset to its initial value, so the shortage is reported
                // the first time and later ones pause silently.
                if (accept_paused_until_ == Clock::time_point{})
                    std::cerr << "velmorant-virtual-mouse: cannot accept: " << std::strerror(errno)
                              << "; waiting for descriptors\n";
                accept_paused_until_ = Clock::now() + kAcceptPause;
            }
            return;
        }
        if (!PeerIsSameUser(fd)) {
            std::cerr << "velmorant-virtual-mouse: refused a connection from another user\n";
            close(fd);
            continue;
        }
        connections_.emplace_back().fd = fd;
    }
}

void MouseServer::Receive(Connection& connection)
{
    std::uint8_t bytes[4096];
    // Reads at most 4096 bytes per pass, so one busy peer cannot hold up the others. Anything left
    // keeps the descriptor readable for the next ppoll.
    const ssize_t received = recv(connection.fd, bytes, sizeof(bytes), 0);
    if (received < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // Zero means that the peer has closed its end. That is a normal finish, so the connection is
    // marked without a message.
    if (received <= 0) {
        connection.dropped = true;
        return;
    }
    connection.reader.Append({bytes, static_cast<std::size_t>(received)});
    Frame frame;
    for (;;) {
        switch (connection.reader.Next(frame)) {
        case FrameReader::Result::NeedMore:
            return;
        case FrameReader::Result::Malformed:
            Drop(connection, "malformed message");
            return;
        case FrameReader::Result::Complete:
            Handle(connection, frame);
            // Frames still buffered behind the one that caused the drop are not handled.
            if (connection.dropped)
                return;
            // Leaves the switch, not the loop, so the next buffered frame is tried.
            break;
        }
    }
}

void MouseServer::Handle(Connection& connection, const Frame& frame)
{
    // A monitor with an unknown identity is still accepted. It is told 0, and as its wire stays
    // empty, NoteAttachment passes it over afterwards.
    if (connection.role == Role::Unknown && frame.type == kMonitorFrame) {
        connection.role = Role::Monitor;
        connection.wire = WireOf(frame.payload);
        const std::uint8_t attached = connection.wire && mouse_.attached(*connection.wire) ? 1 : 0;
        Queue(connection, kPresenceFrame, {&attached, 1});
    } else if (connection.role == Role::Unknown && frame.type == kOpenFrame) {
        connection.wire = WireOf(frame.payload);
        const std::uint8_t opened = connection.wire && mouse_.attached(*connection.wire) ? 1 : 0;
        Queue(connection, kOpenedFrame, {&opened, 1});
        if (opened == 0) {
            connection.close_when_sent = true;
            return;
        }
        // The role is set after the opened frame was queued, so a device sees that answer before
        // its first status frame.
        connection.role = Role::Device;
        // A freshly opened device hears from the mouse at once instead of at the next period.
        mouse_.SendBatteryThrough(*connection.wire);
    } else if (connection.role == Role::Device && frame.type == kSetFeatureFrame) {
        // Logged before the mouse judges the write, so refused writes appear in the log as well.
        log_.Add(WriteLogLine(*connection.wire, frame.payload));
        const WriteOutcome outcome = mouse_.Write(*connection.wire, frame.payload);
        if (!outcome.refusal.empty() && refusals_shown_ < kRefusalsShown) {
            std::cerr << "velmorant-virtual-mouse: refused " << WireName(*connection.wire)
                      << " write: " << outcome.refusal << "\n";
            // The hundredth refusal raises the counter from 99 to 100, which prints this notice
            // once and silences those that follow.
            if (++refusals_shown_ == kRefusalsShown)
                std::cerr << "velmorant-virtual-mouse: further refusals are only counted\n";
        }
        const std::uint8_t taken = outcome.taken ? 1 : 0;
        Queue(connection, kWrittenFrame, {&taken, 1});
    } else if ((connection.role == Role::Unknown || connection.role == Role::Control) &&
               frame.type == kControlFrame) {
        connection.role = Role::Control;
        HandleControl(connection, frame);
    } else {
        // Reached, for example, by a write before a successful open, a second open on a device, or
        // anything further from a monitor.
        Drop(connection, "message out of place");
    }
}

void MouseServer::HandleControl(Connection& connection, const Frame& frame)
{
    const std::string_view text(reinterpret_cast<const char*>(frame.payload.data()),
                                frame.payload.size());
    const std::optional<std::vector<std::string_view>> words = SplitCommand(text);
    ControlReply reply;
    if (words) {
        // Taken before the command runs, since NoteAttachment finds changes by comparing the two
        // states. A wire that is detached and attached again within one command would look
        // unchanged.
        const bool before[2] = {mouse_.attached(Wire::Cable), mouse_.attached(Wire::Receiver)};
        reply = RunControlCommand(*words, mouse_);
        NoteAttachment(before);
        // The bus hears of the change before the command returns, as the socket's monitors do.
        if (bluez_ != nullptr)
            bluez_->Sync();
    } else {
        reply.text = "a command is words of printable characters separated by single spaces";
    }
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(reply.done ? 1 : 0)};
    payload.insert(payload.end(), reply.text.begin(), reply.text.end());
    // The outcome byte counts too, so the text may have at most 65534 bytes.
    if (payload.size() > 0xFFFF) {
        Drop(connection, "reply too long");
        return;
    }
    Queue(connection, kControlReplyFrame, payload);
}

// Tells the monitors of a wire whose attachment changed, and closes its open devices on removal
// as the kernel does with a hidraw node that goes away.
void MouseServer::NoteAttachment(const bool (&before)[2])
{
    for (Wire wire : {Wire::Cable, Wire::Receiver}) {
        const bool attached = mouse_.attached(wire);
        if (attached == before[WireIndex(wire)])
            continue;
        std::cerr << "velmorant-virtual-mouse: " << WireName(wire)
                  << (attached ? " attached\n" : " detached\n");
        const std::uint8_t presence = attached ? 1 : 0;
        for (Connection& connection : connections_) {
            // Control connections have no wire, and an empty optional differs from both wires, so
            // they are skipped here.
            if (connection.dropped || connection.wire != wire)
                continue;
            if (connection.role == Role::Monitor)
                Queue(connection, kPresenceFrame, {&presence, 1});
            else if (connection.role == Role::Device && !attached)
                connection.dropped = true;
        }
    }
}

// May drop the connection, either for too much unsent data or because sending failed, so callers
// that go on using it have to look at dropped.
void MouseServer::Queue(Connection& connection, FrameType type,
                        std::span<const std::uint8_t> payload)
{
    const std::vector<std::uint8_t> frame = EncodeFrame(type, payload);
    connection.unsent.insert(connection.unsent.end(), frame.begin(), frame.end());
    if (connection.unsent.size() > kLongestUnsent) {
        Drop(connection, "peer does not read");
        return;
    }
    Flush(connection);
}

// Sends until nothing is left or the socket is full. In the second case the rest stays in unsent,
// which makes Run ask for POLLOUT and call this again.
void MouseServer::Flush(Connection& connection)
{
    while (!connection.unsent.empty()) {
        const ssize_t sent = send(connection.fd, connection.unsent.data(), connection.unsent.size(),
                                  MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno == EAGAIN)
            return;
        if (sent <= 0) {
            connection.dropped = true;
            return;
        }
        // send may take just part of the data: with 10 bytes waiting and 4 sent, the other 6 move
        // to the front and are tried next.
        connection.unsent.erase(connection.unsent.begin(), connection.unsent.begin() + sent);
    }
    if (connection.close_when_sent)
        connection.dropped = true;
}

// For endings worth a message. A peer that closes or a device whose wire is detached is marked
// directly, without one.
void MouseServer::Drop(Connection& connection, const std::string& reason)
{
    std::cerr << "velmorant-virtual-mouse: closed a connection: " << reason << "\n";
    connection.dropped = true;
}

void MouseServer::DeliverEmissions()
{
    if (bluez_ != nullptr)
        bluez_->Sync();
    // Each status is logged once, even with no device open, and encoded once for all receivers. It
    // goes to devices on the same wire; monitors get presence frames instead.
    for (const Emission& emission : mouse_.TakeEmissions()) {
        log_.Add(StatusLogLine(emission.status));
        const auto report = EncodeStatusReport(emission.status);
        for (Connection& connection : connections_) {
            if (!connection.dropped && connection.role == Role::Device &&
                connection.wire == emission.wire)
                Queue(connection, kStatusFrame, report);
        }
    }
}

} // namespace velmorant::virtual_mouse
