#pragma once

#include "tools/virtual-mouse/virtual_mouse.h"
#include "tools/virtual-mouse/write_log.h"

#include <poll.h>
#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmorant::virtual_mouse {

// The mouse over Bluetooth LE as BlueZ shows it on D-Bus: an adapter, the paired mouse with
// its ids, and while it is connected its service with the writable 0xFEE3 and the notifying
// 0xFEE4. It serves one bus, normally a private one of the caller's; single-threaded, driven
// by the mouse's poll loop.
class FakeBluez {
public:
    // Connects to the bus at address and takes the name org.bluez; nullptr with error filled
    // when that fails.
    static std::unique_ptr<FakeBluez> Serve(const std::string& address, VirtualMouse& mouse,
                                            WriteLog& log, std::string& error);
    ~FakeBluez();
    FakeBluez(const FakeBluez&) = delete;
    FakeBluez& operator=(const FakeBluez&) = delete;

    // What the poll loop waits for on the bus.
    pollfd PollEntry() const;
    // Answers every call that has arrived.
    void Process();
    // Follows the mouse: shows or withdraws the connection and sends its notifications.
    void Sync();

private:
    FakeBluez(sd_bus* bus, VirtualMouse& mouse, WriteLog& log);

    void Connect();
    void Disconnect();
    void Notify(std::vector<std::uint8_t> value);
    void EmitDeviceState();

    static int GetProperty(sd_bus* bus, const char* path, const char* interface,
                           const char* property, sd_bus_message* reply, void* userdata,
                           sd_bus_error* error);
    static int WriteValue(sd_bus_message* call, void* userdata, sd_bus_error* error);
    static int ReadValue(sd_bus_message* call, void* userdata, sd_bus_error* error);
    static int StartNotify(sd_bus_message* call, void* userdata, sd_bus_error* error);
    static int StopNotify(sd_bus_message* call, void* userdata, sd_bus_error* error);

    sd_bus* bus_;
    VirtualMouse& mouse_;
    WriteLog& log_;
    bool connected_ = false;
    bool notifying_ = false;
    std::vector<std::uint8_t> notify_value_;
    std::vector<sd_bus_slot*> permanent_slots_;
    std::vector<sd_bus_slot*> service_slots_;
};

} // namespace velmorant::virtual_mouse
