#pragma once

#include "protocol/virtual_mouse_frame.h"
#include "tools/virtual-mouse/fake_bluez.h"
#include "tools/virtual-mouse/virtual_mouse.h"
#include "tools/virtual-mouse/write_log.h"

#include <chrono>
#include <csignal>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmorant::virtual_mouse {

// The virtual mouse's socket: serves the driver libraries and `ctl` on one poll loop. A peer
// that breaks the protocol loses its own connection, never the mouse.
class MouseServer {
public:
    // Creates the socket with mode 0600; nullptr with error filled when that fails.
    static std::unique_ptr<MouseServer> Listen(const std::string& path, VirtualMouse& mouse,
                                               WriteLog& log, std::string& error);
    ~MouseServer();
    MouseServer(const MouseServer&) = delete;
    MouseServer& operator=(const MouseServer&) = delete;

    // The mouse over Bluetooth LE, served on the same loop; before Run.
    void SetBluez(FakeBluez* bluez) { bluez_ = bluez; }

    // Runs until stop is set by a signal that run_mask lets through.
    void Run(const sigset_t& run_mask, const volatile std::sig_atomic_t& stop);

private:
    enum class Role { Unknown, Monitor, Device, Control };

    struct Connection {
        int fd = -1;
        FrameReader reader{FrameDirection::ToMouse};
        Role role = Role::Unknown;
        std::optional<Wire> wire;
        std::vector<std::uint8_t> unsent;
        bool close_when_sent = false;
        bool dropped = false;
    };

    MouseServer(int listener, std::string path, VirtualMouse& mouse, WriteLog& log);

    void Accept();
    void Receive(Connection& connection);
    void Handle(Connection& connection, const Frame& frame);
    void HandleControl(Connection& connection, const Frame& frame);
    void Queue(Connection& connection, FrameType type, std::span<const std::uint8_t> payload);
    void Flush(Connection& connection);
    void Drop(Connection& connection, const std::string& reason);
    void DeliverEmissions();
    void NoteAttachment(const bool (&before)[2]);

    using Clock = std::chrono::steady_clock;

    int listener_;
    // Set when accept ran out of descriptors; not polled before then. Never set: no shortage yet.
    Clock::time_point accept_paused_until_{};
    int refusals_shown_ = 0;
    std::string path_;
    VirtualMouse& mouse_;
    WriteLog& log_;
    std::list<Connection> connections_;
    FakeBluez* bluez_ = nullptr;
};

} // namespace velmorant::virtual_mouse
