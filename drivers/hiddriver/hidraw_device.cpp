#include "drivers/hiddriver/hidraw_device.h"

#include <hidapi/hidapi.h>

#include <atomic>
#include <string>
#include <thread>

namespace velmorant {
namespace {

// Usage pages 0xFF00..0xFFFF are vendor-defined (HID Usage Tables, section 3).
constexpr unsigned short kFirstVendorUsagePage = 0xFF00;
// Bounds how long closing waits for the reader thread to notice.
constexpr int kReadTimeoutMs = 100;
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

// Writer and reader are separate handles on the same node, so a waiting read never holds up a
// feature report.
class HidrawDevice final : public FeatureDevice {
public:
    HidrawDevice(hid_device* writer, hid_device* reader, MessageTarget& target)
        : writer_(writer), reader_(reader), thread_([this, &target] { Read(target); })
    {}

    ~HidrawDevice() override
    {
        stop_ = true;
        thread_.join();
        hid_close(reader_);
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
        while (!stop_) {
            const int read = hid_read_timeout(reader_, report, sizeof(report), kReadTimeoutMs);
            // An error means the device went away; the monitor reports the removal.
            if (read < 0)
                return;
            if (auto status = DecodeStatusReport({report, static_cast<std::size_t>(read)}))
                target.PostStatus(*status);
        }
    }

    hid_device* writer_;
    hid_device* reader_;
    std::atomic<bool> stop_{false};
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
    hid_device* reader = hid_open_path(path.c_str());
    if (reader == nullptr) {
        hid_close(writer);
        return nullptr;
    }
    return std::make_unique<HidrawDevice>(writer, reader, target);
}

} // namespace velmorant
