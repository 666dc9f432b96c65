/*
 * Carries out one control command, already split into words, on the virtual mouse and returns
 * either its output or what was wrong. The first word and the number of words after it pick the
 * branch, so a known command with the wrong count falls through to the last error. The parsers
 * return nothing for a bad word and leave the message to the branch that called them. A branch
 * parses its arguments before it touches the mouse, so a refused command changes nothing.
 */
#include "tools/virtual-mouse/control_command.h"

#include "tools/virtual-mouse/state_json.h"

#include <charconv>
#include <optional>

namespace velmorant::virtual_mouse {

// The ranges in this text repeat the limits that RunControlCommand passes to ParseNumber; change
// both together.
const std::string_view kControlCommandHelp =
    R"(  attach cable|receiver|ble plug the cable or the receiver in, or connect over
                            Bluetooth LE
  detach cable|receiver|ble [--forget]
                            unplug it, or disconnect; with --forget the mouse also loses
                            its settings
  sleep [--forget]          the mouse sleeps: the receiver no longer reaches it; with
                            --forget it loses its settings (all unset, as before the
                            first report)
  wake                      the mouse wakes and sends its battery status
  press-dpi STAGE           press the DPI button to stage 1..8 (status 0x1013)
  light EFFECT              change the light effect on the mouse to 0..15 (status 0x7013)
  polling CODE              change the polling rate on the mouse to code 1..8 (status 0x2013)
  battery LEVEL charging|discharging|full
                            set the battery level 0..255 (percent; above 100 is sent
                            as it stands) and the charge state (status 0x4013)
  ble-notify [BYTE...]      send these bytes (hex, 00..ff) as a Bluetooth LE notification,
                            none for an empty one
  state                     print the mouse's state as JSON
)";

namespace {

// The whole word must be a decimal number within the limits, both included. from_chars stops at
// the first character it cannot use, so for "3x" the end is at the x and the word is refused; an
// empty word or one too large for an int gives an error.
std::optional<int> ParseNumber(std::string_view word, int lowest, int highest)
{
    int number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size() || number < lowest ||
        number > highest)
        return std::nullopt;
    return number;
}

// The length is checked besides the value: "f" and "0ff" both parse as hex but are refused, while
// "0f" gives 15.
std::optional<int> ParseHexByte(std::string_view word)
{
    int byte = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), byte, 16);
    if (word.size() != 2 || error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return byte;
}

// Bluetooth LE is no Wire, so "ble" gives nothing here; RunControlCommand handles that word before
// it calls this.
std::optional<Wire> ParseWire(std::string_view word)
{
    if (word == "cable")
        return Wire::Cable;
    if (word == "receiver")
        return Wire::Receiver;
    return std::nullopt;
}

std::optional<ChargeState> ParseCharge(std::string_view word)
{
    if (word == "charging")
        return kCharging;
    if (word == "discharging")
        return kDischarging;
    if (word == "full")
        return kFullyCharged;
    return std::nullopt;
}

ControlReply Done(std::string text = {})
{
    return {true, std::move(text)};
}

ControlReply Wrong(std::string text)
{
    return {false, std::move(text)};
}

} // namespace

ControlReply RunControlCommand(const std::vector<std::string_view>& words, VirtualMouse& mouse)
{
    if (words.empty())
        return Wrong("no command given");
    const std::string_view command = words[0];
    // The check for an empty list above keeps this subtraction from wrapping round.
    const std::size_t arguments = words.size() - 1;

    // "--forget" may follow detach and sleep: the mouse loses its settings as well.
    const bool forget = (command == "detach" || command == "sleep") && arguments >= 1 &&
                        words.back() == "--forget";
    // "detach cable --forget" has two arguments but one plain one, so it takes the same branch as
    // "detach cable". "attach cable --forget" keeps both as plain and matches no branch.
    const std::size_t plain_arguments = arguments - (forget ? 1 : 0);
    // This must stand before the branch for the wires, where ParseWire would refuse "ble".
    if ((command == "attach" || command == "detach") && plain_arguments == 1 && words[1] == "ble") {
        mouse.SetBleAttached(command == "attach");
        if (forget)
            mouse.Forget();
        return Done();
    }
    if ((command == "attach" || command == "detach") && plain_arguments == 1) {
        const std::optional<Wire> wire = ParseWire(words[1]);
        if (!wire)
            return Wrong(std::string(command) + ": expected cable, receiver or ble, got '" +
                         std::string(words[1]) + "'");
        mouse.SetAttached(*wire, command == "attach");
        if (forget)
            mouse.Forget();
        return Done();
    }
    // "wake --forget" does not get in here: forget is never set for wake, so the flag counts as a
    // plain argument.
    if ((command == "sleep" || command == "wake") && plain_arguments == 0) {
        mouse.SetAwake(command == "wake");
        if (forget)
            mouse.Forget();
        return Done();
    }
    if (command == "press-dpi" && arguments == 1) {
        const std::optional<int> stage = ParseNumber(words[1], 1, 8);
        if (!stage)
            return Wrong("press-dpi: the stage must be 1..8, got '" + std::string(words[1]) + "'");
        mouse.PressDpiButton(*stage);
        return Done();
    }
    if (command == "light" && arguments == 1) {
        const std::optional<int> effect = ParseNumber(words[1], 0, 15);
        if (!effect)
            return Wrong("light: the effect must be 0..15, got '" + std::string(words[1]) + "'");
        mouse.ChangeLightEffect(*effect);
        return Done();
    }
    if (command == "polling" && arguments == 1) {
        const std::optional<int> code = ParseNumber(words[1], 1, 8);
        if (!code)
            return Wrong("polling: the code must be 1..8, got '" + std::string(words[1]) + "'");
        mouse.ChangePollingCode(*code);
        return Done();
    }
    if (command == "battery" && arguments == 2) {
        const std::optional<int> level = ParseNumber(words[1], 0, 255);
        if (!level)
            return Wrong("battery: the level must be 0..255, got '" + std::string(words[1]) + "'");
        // Level and charge are both parsed before SetBattery, so "battery 50 empty" does not
        // change the level alone.
        const std::optional<ChargeState> charge = ParseCharge(words[2]);
        if (!charge)
            return Wrong("battery: expected charging, discharging or full, got '" +
                         std::string(words[2]) + "'");
        mouse.SetBattery(*level, *charge);
        return Done();
    }
    // The number of words is not checked, because none is valid too and gives an empty
    // notification.
    if (command == "ble-notify") {
        if (!mouse.ble_attached())
            return Wrong("ble-notify: Bluetooth LE is not attached");
        std::vector<std::uint8_t> value;
        // The bytes are gathered first and sent together, so one bad word means that nothing is
        // sent.
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::optional<int> byte = ParseHexByte(words[i]);
            if (!byte)
                return Wrong("ble-notify: a byte is 00..ff, got '" + std::string(words[i]) + "'");
            value.push_back(static_cast<std::uint8_t>(*byte));
        }
        mouse.NotifyBle(std::move(value));
        return Done();
    }
    if (command == "state" && arguments == 0)
        return Done(StateJson(mouse));
    // Both an unknown name and a known one with the wrong count end here, such as "battery 50",
    // hence the double wording.
    return Wrong("unknown command or wrong number of arguments: '" + std::string(command) +
                 "' (see --help)");
}

} // namespace velmorant::virtual_mouse
