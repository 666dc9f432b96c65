#include "drivers/hiddriver/virtual_mouse_client.h"

#include "platform/frame_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace velmorant {
namespace {

// A mouse that takes longer than this to answer is treated as gone.
constexpr std::chrono::milliseconds kAnswerTimeout{2000};

std::array<std::uint8_t, 4> IdentityPayload(DeviceIdentity identity)
{
    return {static_cast<std::uint8_t>(identity.vendor & 0xFF),
            static_cast<std::uint8_t>(identity.vendor >> 8),
            static_cast<std::uint8_t>(identity.product & 0xFF),
            static_cast<std::uint8_t>(identity.product >> 8)};
}

// Connects, sends the request and waits for its answer; returns the socket or -1.
int Ask(const std::string& socket_path, FrameType request, DeviceIdentity identity,
        FrameType answer, FrameReader& reader, Frame& reply)
{
    std::string error;
    const int fd = ConnectToVirtualMouse(socket_path, error);
    if (fd < 0)
        return -1;
    if (SendFrame(fd, request, IdentityPayload(identity)) &&
        ReceiveFrame(fd, reader, reply, static_cast<int>(kAnswerTimeout.count())) ==
            ReceiveResult::Complete &&
        reply.type == answer)
        return fd;
    close(fd);
    return -1;
}

// Like udev, the monitor outlives the device: while no virtual mouse answers it tries again,
// and a mouse that starts later arrives with its attached devices.
class VirtualMouseMonitor final : public DeviceMonitor {
public:
    VirtualMouseMonitor(std::string socket_path, DeviceIdentity identity, MessageTarget& target)
        : socket_path_(std::move(socket_path)), identity_(identity), target_(target)
    {
        // What is attached already when watching starts is not an arrival.
        Connect();
        thread_ = std::thread([this] { Watch(); });
    }

    ~VirtualMouseMonitor() override
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            if (fd_ >= 0)
                shutdown(fd_, SHUT_RDWR);
        }
        wake_.notify_all();
        thread_.join();
        if (fd_ >= 0)
            close(fd_);
    }

private:
    // Returns whether the mouse answered; posts nothing.
    bool Connect()
    {
        reader_ = FrameReader(FrameDirection::FromMouse);
        Frame presence;
        const int fd = Ask(socket_path_, kMonitorFrame, identity_, kPresenceFrame, reader_,
                           presence);
        if (fd < 0)
            return false;
        std::lock_guard lock(mutex_);
        if (stopping_) {
            close(fd);
            return false;
        }
        fd_ = fd;
        attached_now_ = presence.payload[0] != 0;
        return true;
    }

    void Watch()
    {
        bool attached = attached_now_;
        std::chrono::milliseconds retry = kFirstRetry;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (fd_ < 0 && wake_.wait_for(lock, retry, [this] { return stopping_; }))
                    return;
                if (stopping_)
                    return;
            }
            if (fd_ < 0) {
                if (!Connect()) {
                    retry = std::min(retry * 2, kLongestRetry);
                    continue;
                }
                retry = kFirstRetry;
                if (attached_now_)
                    target_.PostChange(true);
                attached = attached_now_;
            }
            Frame frame;
            while (ReceiveFrame(fd_, reader_, frame, -1) == ReceiveResult::Complete &&
                   frame.type == kPresenceFrame) {
                const bool now = frame.payload[0] != 0;
                if (now != attached)
                    target_.PostChange(now);
                attached = now;
            }
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            // A mouse that quits takes its devices with it.
            if (attached)
                target_.PostChange(false);
            attached = false;
            close(fd_);
            fd_ = -1;
        }
    }

    // A mouse started just after the program is found at once; one that stays away costs a
    // wake-up every few seconds, not five a second.
    static constexpr std::chrono::milliseconds kFirstRetry{200};
    static constexpr std::chrono::milliseconds kLongestRetry{3200};

    const std::string socket_path_;
    const DeviceIdentity identity_;
    MessageTarget& target_;
    FrameReader reader_{FrameDirection::FromMouse};
    std::mutex mutex_;
    std::condition_variable wake_;
    int fd_ = -1; // written under the mutex, read freely by the watching thread
    bool attached_now_ = false; // the presence of the last connect
    bool stopping_ = false;
    std::thread thread_;
};

class VirtualMouseDevice final : public FeatureDevice {
public:
    VirtualMouseDevice(int fd, FrameReader reader, MessageTarget& target)
        : fd_(fd), reader_(std::move(reader)), target_(target), thread_([this] { Read(); })
    {}

    ~VirtualMouseDevice() override
    {
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        close(fd_);
    }

    bool SetFeature(std::span<const std::uint8_t> report) override
    {
        {
            std::lock_guard lock(mutex_);
            if (closed_)
                return false;
            written_.reset();
        }
        if (!SendFrame(fd_, kSetFeatureFrame, report))
            return false;
        std::unique_lock lock(mutex_);
        if (!answered_.wait_for(lock, kAnswerTimeout,
                                [this] { return written_.has_value() || closed_; }))
            closed_ = true; // a late answer would be taken for the next write's
        return written_.value_or(false);
    }

    // The virtual mouse has no feature reports to read.
    int GetFeature(std::span<std::uint8_t>) override { return 0; }

private:
    void Read()
    {
        Frame frame;
        while (ReceiveFrame(fd_, reader_, frame, -1) == ReceiveResult::Complete) {
            if (frame.type == kStatusFrame) {
                if (auto status = DecodeStatusReport(frame.payload))
                    target_.PostStatus(*status);
            } else if (frame.type == kWrittenFrame) {
                std::lock_guard lock(mutex_);
                written_ = frame.payload[0] != 0;
                answered_.notify_all();
            } else {
                break;
            }
        }
        std::lock_guard lock(mutex_);
        closed_ = true;
        answered_.notify_all();
    }

    int fd_;
    FrameReader reader_;
    MessageTarget& target_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::optional<bool> written_;
    bool closed_ = false;
    std::thread thread_;
};

} // namespace

std::unique_ptr<DeviceMonitor> OpenVirtualMouseMonitor(const std::string& socket_path,
                                                       DeviceIdentity identity,
                                                       MessageTarget& target)
{
    return std::make_unique<VirtualMouseMonitor>(socket_path, identity, target);
}

std::unique_ptr<FeatureDevice> OpenVirtualMouseDevice(const std::string& socket_path,
                                                      DeviceIdentity identity,
                                                      MessageTarget& target)
{
    FrameReader reader(FrameDirection::FromMouse);
    Frame opened;
    const int fd = Ask(socket_path, kOpenFrame, identity, kOpenedFrame, reader, opened);
    if (fd < 0)
        return nullptr;
    if (opened.payload[0] == 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<VirtualMouseDevice>(fd, std::move(reader), target);
}

} // namespace velmorant
