/*
 * Puts the virtual mouse on a D-Bus bus under BlueZ's name and object layout, so that a BlueZ
 * client can find it, write to it and receive its notifications. Serve opens the bus and publishes
 * the adapter and the device for as long as the object lives; the service and its characteristics
 * come and go with the connection. In a poll loop, PollEntry says what to wait for, Process runs
 * the static handlers for calls that arrived, and Sync carries changes of the mouse to the bus.
 * The handlers reach the object through the userdata pointer registered with each vtable.
 */
#include "tools/virtual-mouse/fake_bluez.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <span>
#include <tuple>
#include <utility>

namespace velmorant::virtual_mouse {
namespace {

constexpr const char* kBusName = "org.bluez";
constexpr const char* kAdapterInterface = "org.bluez.Adapter1";
constexpr const char* kDeviceInterface = "org.bluez.Device1";
constexpr const char* kServiceInterface = "org.bluez.GattService1";
constexpr const char* kCharacteristicInterface = "org.bluez.GattCharacteristic1";

constexpr const char* kAdapterPath = "/org/bluez/hci0";
// The device path repeats kDeviceAddress with underscores for colons, and the paths below extend
// it, so a new address has to be entered in all of them.
constexpr const char* kDevicePath = "/org/bluez/hci0/dev_F4_5E_00_43_12_34";
constexpr const char* kServicePath = "/org/bluez/hci0/dev_F4_5E_00_43_12_34/service0010";
constexpr const char* kWritePath = "/org/bluez/hci0/dev_F4_5E_00_43_12_34/service0010/char0011";
constexpr const char* kNotifyPath = "/org/bluez/hci0/dev_F4_5E_00_43_12_34/service0010/char0013";

constexpr const char* kAdapterAddress = "00:1A:7D:DA:71:13";
constexpr const char* kDeviceAddress = "F4:5E:00:43:12:34";
// The Device ID record of the mouse: vendor 045E from the USB vendor ids, product 0043.
constexpr const char* kModalias = "usb:v045Ep0043d0001";
constexpr const char* kDeviceName = "VELMORANT Gaming Mouse";
// These are 16-bit ids written out on the Bluetooth base UUID: 0xFEE3 becomes 0000fee3 followed by
// the fixed tail.
constexpr const char* kServiceUuid = "0000fee0-0000-1000-8000-00805f9b34fb";
constexpr const char* kWriteUuid = "0000fee3-0000-1000-8000-00805f9b34fb";
constexpr const char* kNotifyUuid = "0000fee4-0000-1000-8000-00805f9b34fb";

// sd_bus_emit_properties_changed refuses a property without a flag that announces changes, so
// whatever is emitted below must be declared with kEmits. kConst tells clients that they may keep
// the value.
constexpr auto kEmits = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;
constexpr auto kConst = SD_BUS_VTABLE_PROPERTY_CONST;

bool Is(const char* text, const char* expected)
{
    return std::strcmp(text, expected) == 0;
}

} // namespace

// Every property shares one getter. The offset 0 makes sd-bus hand it the FakeBluez pointer
// unchanged, and it tells properties apart by path, interface and name.
#define VELMORANT_PROPERTY(name, signature, flags)                                                 \
    SD_BUS_PROPERTY(name, signature, FakeBluez::GetProperty, 0, flags)

std::unique_ptr<FakeBluez> FakeBluez::Serve(const std::string& address, VirtualMouse& mouse,
                                            WriteLog& log, std::string& error)
{
    sd_bus* bus = nullptr;
    // Each step runs only if the ones before it succeeded, so the first failure keeps its code for
    // the message below.
    int result = sd_bus_new(&bus);
    if (result >= 0)
        result = sd_bus_set_address(bus, address.c_str());
    // This has to come before the start: it makes sd-bus greet the bus daemon, and without that no
    // name can be requested.
    if (result >= 0)
        result = sd_bus_set_bus_client(bus, 1);
    if (result >= 0)
        result = sd_bus_start(bus);
    // With no flags the request fails at once if another process owns the name, instead of
    // queueing for it or taking it over.
    if (result >= 0)
        result = sd_bus_request_name(bus, kBusName, 0);
    if (result < 0) {
        error = "cannot serve " + std::string(kBusName) + " on the bus " + address + ": " +
                std::strerror(-result);
        // Nothing owns the bus yet, so it is released by hand. If sd_bus_new failed, the pointer
        // is still null, which sd_bus_unref accepts.
        sd_bus_unref(bus);
        return nullptr;
    }
    // From here the object owns the bus, so a later return of nullptr releases it, and the slots
    // stored so far, through the destructor.
    std::unique_ptr<FakeBluez> bluez(new FakeBluez(bus, mouse, log));

    // sd-bus keeps a pointer to a vtable and does not copy it, so the tables are static to outlive
    // their slots.
    static const sd_bus_vtable kAdapter[] = {
        SD_BUS_VTABLE_START(0),
        VELMORANT_PROPERTY("Address", "s", kConst),
        VELMORANT_PROPERTY("Name", "s", kConst),
        VELMORANT_PROPERTY("Powered", "b", kConst),
        SD_BUS_VTABLE_END,
    };
    static const sd_bus_vtable kDevice[] = {
        SD_BUS_VTABLE_START(0),
        VELMORANT_PROPERTY("Address", "s", kConst),
        VELMORANT_PROPERTY("Name", "s", kConst),
        VELMORANT_PROPERTY("Alias", "s", kConst),
        VELMORANT_PROPERTY("Modalias", "s", kConst),
        VELMORANT_PROPERTY("Adapter", "o", kConst),
        VELMORANT_PROPERTY("Paired", "b", kConst),
        VELMORANT_PROPERTY("Connected", "b", kEmits),
        VELMORANT_PROPERTY("ServicesResolved", "b", kEmits),
        SD_BUS_VTABLE_END,
    };
    sd_bus_slot* slot = nullptr;
    // The entry without a vtable is the object manager at the root. It answers GetManagedObjects
    // for the paths below it and is the source of the added and removed signals that Connect and
    // Disconnect send.
    for (auto [path, interface, vtable] :
         {std::tuple{"/", "", static_cast<const sd_bus_vtable*>(nullptr)},
          std::tuple{kAdapterPath, kAdapterInterface, &kAdapter[0]},
          std::tuple{kDevicePath, kDeviceInterface, &kDevice[0]}}) {
        result = vtable == nullptr
                     ? sd_bus_add_object_manager(bus, &slot, path)
                     : sd_bus_add_object_vtable(bus, &slot, path, interface, vtable, bluez.get());
        if (result < 0) {
            error = std::string("cannot publish ") + path + ": " + std::strerror(-result);
            return nullptr;
        }
        bluez->permanent_slots_.push_back(slot);
    }
    return bluez;
}

FakeBluez::FakeBluez(sd_bus* bus, VirtualMouse& mouse, WriteLog& log)
    : bus_(bus), mouse_(mouse), log_(log)
{}

// The slots go before the bus because each holds a reference to it. The last call writes out what
// is still queued, then closes the connection.
FakeBluez::~FakeBluez()
{
    for (sd_bus_slot* slot : service_slots_)
        sd_bus_slot_unref(slot);
    for (sd_bus_slot* slot : permanent_slots_)
        sd_bus_slot_unref(slot);
    sd_bus_flush_close_unref(bus_);
}

pollfd FakeBluez::PollEntry() const
{
    // Ask again before each poll: sd-bus wants to write only while output is queued. A failure
    // becomes no events, with which poll still reports a hangup.
    const int events = sd_bus_get_events(bus_);
    return {sd_bus_get_fd(bus_), static_cast<short>(events < 0 ? 0 : events), 0};
}

void FakeBluez::Process()
{
    int result = 0;
    // One call handles at most one step, and messages sd-bus has already read no longer wake poll,
    // so this goes on until nothing is left.
    while ((result = sd_bus_process(bus_, nullptr)) > 0) {
    }
    if (result < 0)
        std::cerr << "velmorant-virtual-mouse: the bus failed: " << std::strerror(-result) << "\n";
}

// Acts only where the mouse and connected_ differ, so repeated calls do not announce the same
// state twice. The connection is settled before the notifications: values waiting when the mouse
// detaches are dropped by Notify, and so are those taken in the same round as a new connection,
// since no client has subscribed yet.
void FakeBluez::Sync()
{
    if (mouse_.ble_attached() && !connected_)
        Connect();
    else if (!mouse_.ble_attached() && connected_)
        Disconnect();
    for (std::vector<std::uint8_t>& value : mouse_.TakeBleEmissions())
        Notify(std::move(value));
    // Signals that could not be written at once go out now instead of waiting for the next round.
    sd_bus_flush(bus_);
}

void FakeBluez::Connect()
{
    static const sd_bus_vtable kService[] = {
        SD_BUS_VTABLE_START(0),
        VELMORANT_PROPERTY("UUID", "s", kConst),
        VELMORANT_PROPERTY("Primary", "b", kConst),
        VELMORANT_PROPERTY("Device", "o", kConst),
        SD_BUS_VTABLE_END,
    };
    static const sd_bus_vtable kCharacteristic[] = {
        SD_BUS_VTABLE_START(0),
        VELMORANT_PROPERTY("UUID", "s", kConst),
        VELMORANT_PROPERTY("Service", "o", kConst),
        VELMORANT_PROPERTY("Flags", "as", kConst),
        VELMORANT_PROPERTY("Value", "ay", kEmits),
        VELMORANT_PROPERTY("Notifying", "b", kEmits),
        SD_BUS_METHOD("WriteValue", "aya{sv}", "", FakeBluez::WriteValue, 0),
        SD_BUS_METHOD("ReadValue", "a{sv}", "ay", FakeBluez::ReadValue, 0),
        SD_BUS_METHOD("StartNotify", "", "", FakeBluez::StartNotify, 0),
        SD_BUS_METHOD("StopNotify", "", "", FakeBluez::StopNotify, 0),
        SD_BUS_VTABLE_END,
    };
    // Both characteristics use the same vtable and userdata, so the handlers tell them apart by
    // the object path.
    for (auto [path, interface, vtable] :
         {std::tuple{kServicePath, kServiceInterface, &kService[0]},
          std::tuple{kWritePath, kCharacteristicInterface, &kCharacteristic[0]},
          std::tuple{kNotifyPath, kCharacteristicInterface, &kCharacteristic[0]}}) {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_add_object_vtable(bus_, &slot, path, interface, vtable, this) >= 0) {
            service_slots_.push_back(slot);
            // The object must be registered first, because the signal carries its properties,
            // which sd-bus reads through the vtable.
            sd_bus_emit_interfaces_added(bus_, path, interface, nullptr);
        }
    }
    // Set after the service objects are published, so a client that sees ServicesResolved turn
    // true can find them, and before the signal, which reads this flag through GetProperty.
    connected_ = true;
    EmitDeviceState();
    std::cerr << "velmorant-virtual-mouse: ble attached\n";
}

// The flags are cleared first so that the signal reports false, and a client has to call
// StartNotify again after a new connection. The characteristics are then withdrawn before the
// service that contains them, and releasing the slots ends calls to their paths.
void FakeBluez::Disconnect()
{
    connected_ = false;
    notifying_ = false;
    EmitDeviceState();
    for (auto [path, interface] : {std::pair{kNotifyPath, kCharacteristicInterface},
                                   std::pair{kWritePath, kCharacteristicInterface},
                                   std::pair{kServicePath, kServiceInterface}})
        sd_bus_emit_interfaces_removed(bus_, path, interface, nullptr);
    for (sd_bus_slot* slot : service_slots_)
        sd_bus_slot_unref(slot);
    service_slots_.clear();
    std::cerr << "velmorant-virtual-mouse: ble detached\n";
}

// Only names are passed: sd-bus fetches the current values from GetProperty while it builds the
// signal.
void FakeBluez::EmitDeviceState()
{
    sd_bus_emit_properties_changed(bus_, kDevicePath, kDeviceInterface, "Connected",
                                   "ServicesResolved", nullptr);
}

// A value that arrives while nobody listens is neither logged nor stored, so a read still gives
// the last one sent. Equal values are not merged: the same bytes twice give two signals.
void FakeBluez::Notify(std::vector<std::uint8_t> value)
{
    if (!connected_ || !notifying_)
        return;
    log_.Add(WriteLogLine("notify", value));
    // Stored before the signal, which reads Value back through GetProperty and would otherwise
    // carry the previous bytes.
    notify_value_ = std::move(value);
    sd_bus_emit_properties_changed(bus_, kNotifyPath, kCharacteristicInterface, "Value", nullptr);
}

// The last return for each interface serves whatever names are left, such as Name and Alias of the
// device. A property added to a vtable therefore needs its own case here if its type or value
// differs.
int FakeBluez::GetProperty(sd_bus*, const char* path, const char* interface, const char* property,
                           sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    const auto& self = *static_cast<const FakeBluez*>(userdata);
    if (Is(interface, kAdapterInterface)) {
        if (Is(property, "Powered"))
            return sd_bus_message_append(reply, "b", 1);
        return sd_bus_message_append(reply, "s",
                                     Is(property, "Address") ? kAdapterAddress : "hci0");
    }
    if (Is(interface, kDeviceInterface)) {
        if (Is(property, "Paired"))
            return sd_bus_message_append(reply, "b", 1);
        if (Is(property, "Connected") || Is(property, "ServicesResolved"))
            return sd_bus_message_append(reply, "b", self.connected_ ? 1 : 0);
        if (Is(property, "Adapter"))
            return sd_bus_message_append(reply, "o", kAdapterPath);
        return sd_bus_message_append(reply, "s",
                                     Is(property, "Address")    ? kDeviceAddress
                                     : Is(property, "Modalias") ? kModalias
                                                                : kDeviceName);
    }
    if (Is(interface, kServiceInterface)) {
        if (Is(property, "Primary"))
            return sd_bus_message_append(reply, "b", 1);
        if (Is(property, "Device"))
            return sd_bus_message_append(reply, "o", kDevicePath);
        return sd_bus_message_append(reply, "s", kServiceUuid);
    }
    // Only the characteristic interface is left, and it exists at two paths, so the path decides.
    const bool notifier = Is(path, kNotifyPath);
    if (Is(property, "UUID"))
        return sd_bus_message_append(reply, "s", notifier ? kNotifyUuid : kWriteUuid);
    if (Is(property, "Service"))
        return sd_bus_message_append(reply, "o", kServicePath);
    if (Is(property, "Flags")) {
        // For an array the number of elements comes first, then the elements, so the 2 must match
        // the strings after it.
        return notifier ? sd_bus_message_append(reply, "as", 2, "read", "notify")
                        : sd_bus_message_append(reply, "as", 2, "write", "write-without-response");
    }
    if (Is(property, "Notifying"))
        return sd_bus_message_append(reply, "b", notifier && self.notifying_ ? 1 : 0);
    // The writable characteristic has no value to show and gives an empty array. The local vector
    // lives long enough, since the bytes are copied into the reply.
    const std::vector<std::uint8_t> empty;
    const std::vector<std::uint8_t>& value = notifier ? self.notify_value_ : empty;
    return sd_bus_message_append_array(reply, 'y', value.data(), value.size());
}

int FakeBluez::WriteValue(sd_bus_message* call, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakeBluez*>(userdata);
    if (!Is(sd_bus_message_get_path(call), kWritePath))
        return sd_bus_reply_method_errorf(call, "org.bluez.Error.NotPermitted", "not writable");
    const void* data = nullptr;
    std::size_t size = 0;
    // The bytes stay inside the message and are valid only as long as it is. The options that
    // follow them are not read.
    const int result = sd_bus_message_read_array(call, 'y', &data, &size);
    if (result < 0)
        return result;
    const std::span bytes(static_cast<const std::uint8_t*>(data), size);
    // Logged before the mouse judges the write, so refused writes appear in the log too.
    self.log_.Add(WriteLogLine("ble", bytes));
    const WriteOutcome outcome = self.mouse_.WriteBle(bytes);
    // A refusal and a write not taken are separate results: a refused write that was still taken
    // is reported on stderr, while the client gets a normal reply.
    if (!outcome.refusal.empty())
        std::cerr << "velmorant-virtual-mouse: refused ble write: " << outcome.refusal << "\n";
    if (!outcome.taken)
        return sd_bus_reply_method_errorf(call, "org.bluez.Error.Failed", "not connected");
    return sd_bus_reply_method_return(call, "");
}

int FakeBluez::ReadValue(sd_bus_message* call, void* userdata, sd_bus_error*)
{
    const auto& self = *static_cast<const FakeBluez*>(userdata);
    const bool notifier = Is(sd_bus_message_get_path(call), kNotifyPath);
    sd_bus_message* reply = nullptr;
    int result = sd_bus_message_new_method_return(call, &reply);
    if (result >= 0) {
        const std::vector<std::uint8_t> empty;
        const std::vector<std::uint8_t>& value = notifier ? self.notify_value_ : empty;
        // The value goes in as one block, which is why the reply is built by hand. Reading the
        // writable characteristic gives an empty value, not an error.
        result = sd_bus_message_append_array(reply, 'y', value.data(), value.size());
    }
    if (result >= 0)
        result = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return result;
}

int FakeBluez::StartNotify(sd_bus_message* call, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakeBluez*>(userdata);
    if (!Is(sd_bus_message_get_path(call), kNotifyPath))
        return sd_bus_reply_method_errorf(call, "org.bluez.Error.NotSupported", "no notify");
    // One flag serves all clients, as the signals go to the whole bus. It is set before the signal
    // so that Notifying is read as true.
    self.notifying_ = true;
    sd_bus_emit_properties_changed(self.bus_, kNotifyPath, kCharacteristicInterface, "Notifying",
                                   nullptr);
    return sd_bus_reply_method_return(call, "");
}

int FakeBluez::StopNotify(sd_bus_message* call, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakeBluez*>(userdata);
    // A stop for the writable characteristic changes nothing and still succeeds.
    if (Is(sd_bus_message_get_path(call), kNotifyPath))
        self.notifying_ = false;
    return sd_bus_reply_method_return(call, "");
}

#undef VELMORANT_PROPERTY

} // namespace velmorant::virtual_mouse
