#include "drivers/hiddriver/udev_monitor.h"

#include "drivers/hiddriver/wake_event.h"

#include <libudev.h>

#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace velmorant {
namespace {

// A hidraw node belongs to the device when its parent HID device carries HID_ID bus:vendor:product.
bool BelongsTo(udev_device* hidraw, DeviceIdentity identity)
{
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    const char* id = hid != nullptr ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
    unsigned bus = 0;
    unsigned vendor = 0;
    unsigned product = 0;
    return id != nullptr && std::sscanf(id, "%x:%x:%x", &bus, &vendor, &product) == 3 &&
           vendor == identity.vendor && product == identity.product;
}

// Arrival is posted when the first node of the device appears and removal when the last one
// goes, so a device with several interfaces is one arrival. Removal is matched by the node's
// path, because the parent's attributes are gone by then.
class UdevMonitor final : public DeviceMonitor {
public:
    UdevMonitor(udev* context, udev_monitor* monitor, WakeEvent wake, DeviceIdentity identity,
                MessageTarget& target)
        : context_(context), monitor_(monitor), wake_(std::move(wake)), identity_(identity),
          target_(target)
    {
        CollectPresentNodes();
        thread_ = std::thread([this] { Watch(); });
    }

    ~UdevMonitor() override
    {
        wake_.Wake();
        thread_.join();
        udev_monitor_unref(monitor_);
        udev_unref(context_);
    }

private:
    void CollectPresentNodes()
    {
        udev_enumerate* enumeration = udev_enumerate_new(context_);
        udev_enumerate_add_match_subsystem(enumeration, "hidraw");
        udev_enumerate_scan_devices(enumeration);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration))
        {
            udev_device* node = udev_device_new_from_syspath(context_,
                                                             udev_list_entry_get_name(entry));
            if (node != nullptr && BelongsTo(node, identity_))
                present_.insert(udev_device_get_syspath(node));
            if (node != nullptr)
                udev_device_unref(node);
        }
        udev_enumerate_unref(enumeration);
    }

    void Watch()
    {
        while (wake_.WaitReadable(udev_monitor_get_fd(monitor_))) {
            udev_device* node = udev_monitor_receive_device(monitor_);
            if (node == nullptr)
                continue;
            Note(node);
            udev_device_unref(node);
        }
    }

    void Note(udev_device* node)
    {
        const std::string action =
            udev_device_get_action(node) != nullptr ? udev_device_get_action(node) : "";
        const std::string path = udev_device_get_syspath(node);
        if (action == "add" && BelongsTo(node, identity_)) {
            const bool first = present_.empty();
            if (present_.insert(path).second && first)
                target_.PostChange(true);
        } else if (action == "remove" && present_.erase(path) == 1 && present_.empty()) {
            target_.PostChange(false);
        }
    }

    udev* context_;
    udev_monitor* monitor_;
    WakeEvent wake_;
    DeviceIdentity identity_;
    MessageTarget& target_;
    std::set<std::string> present_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<DeviceMonitor> OpenUdevMonitor(DeviceIdentity identity, MessageTarget& target)
{
    udev* context = udev_new();
    if (context == nullptr)
        return nullptr;
    // The "udev" source reports a node only after the rules ran, so its permissions are set.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    WakeEvent wake;
    if (monitor == nullptr || !wake.valid() ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        if (monitor != nullptr)
            udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::make_unique<UdevMonitor>(context, monitor, std::move(wake), identity, target);
}

} // namespace velmorant
