#include "drivers/hiddriver/hidraw_device.h"

#include <hidapi/hidapi.h>

#include "drivers/hiddriver/wake_event.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <utility>

namespace velmorant {
namespace {

// Usage pages 0xFF00..0xFFFF are vendor-defined (HID Usage Tables, section 3).
constexpr unsigned short kFirstVendorUsagePage = 0xFF00;
constexpr std::size_t kLongestInputReport = 64;

std::string FindVendorInterface(DeviceIdentity identity)
{
    hid_device_info* devices = hid_enumerate(identity.vendor, identity.product);
    std::string path;
    for (const hid_device_info* device = devices; device != nullptr; device = device->next) {
        if (device->usage_page >= kFirstVendorUsagePage && device->path != nullptr) {
            path = device->path;
            break;
        }
    }
    hid_free_enumeration(devices);
    return path;
}

// The reader has a descriptor of its own on the same node, so a waiting read never holds up a
// feature report; it sleeps in poll until a report comes or closing wakes it.
class HidrawDevice final : public FeatureDevice {
public:
    HidrawDevice(hid_device* writer, int reader, WakeEvent wake, MessageTarget& target)
        : writer_(writer), reader_(reader), wake_(std::move(wake)),
          thread_([this, &target] { Read(target); })
    {}

    ~HidrawDevice() override
    {
        wake_.Wake();
        thread_.join();
        close(reader_);
        hid_close(writer_);
    }

    bool SetFeature(std::span<const std::uint8_t> report) override
    {
        return hid_send_feature_report(writer_, report.data(), report.size()) > 0;
    }

    int GetFeature(std::span<std::uint8_t> report) override
    {
        const int read = hid_get_feature_report(writer_, report.data(), report.size());
        return read > 0 ? read : 0;
    }

private:
    void Read(MessageTarget& target)
    {
        std::uint8_t report[kLongestInputReport];
        // A node that fails has lost its device; the monitor reports the removal.
        while (wake_.WaitReadable(reader_)) {
            const ssize_t read = ::read(reader_, report, sizeof(report));
            if (read < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (read < 0)
                return;
            if (auto status = DecodeStatusReport({report, static_cast<std::size_t>(read)}))
                target.PostStatus(*status);
        }
    }

    hid_device* writer_;
    int reader_;
    WakeEvent wake_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<FeatureDevice> OpenHidrawDevice(DeviceIdentity identity, MessageTarget& target)
{
    // hid_exit is never called: the program and both libraries share hidapi's one instance.
    if (hid_init() != 0)
        return nullptr;
    const std::string path = FindVendorInterface(identity);
    if (path.empty())
        return nullptr;
    hid_device* writer = hid_open_path(path.c_str());
    if (writer == nullptr)
        return nullptr;
    const int reader = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    WakeEvent wake;
    if (reader < 0 || !wake.valid()) {
        if (reader >= 0)
            close(reader);
        hid_close(writer);
        return nullptr;
    }
    return std::make_unique<HidrawDevice>(writer, reader, std::move(wake), target);
}

} // namespace velmorant
