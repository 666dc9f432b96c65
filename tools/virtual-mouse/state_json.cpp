/*
 * Writes the mouse as JSON text by joining strings, without a JSON library. StateJson reads the
 * mouse through its const accessors and supplies the keys and the commas between members. The
 * helpers return finished values with no comma after them: Numbers makes a flat array, Lists nests
 * such arrays, and Macros uses Lists for the units of a button.
 */
#include "tools/virtual-mouse/state_json.h"

#include <span>

namespace velmorant::virtual_mouse {
namespace {

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // A bare quote would end the JSON string early, and a bare backslash would change the
        // character after it, so a"b is written as "a\"b".
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

// Bytes go through std::to_string, which prints them as numbers and not as characters: 1 and 2
// give [1,2]. An empty span gives [].
template <typename Number>
std::string Numbers(std::span<const Number> numbers)
{
    std::string list = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            list += ',';
        list += std::to_string(numbers[i]);
    }
    return list + "]";
}

// Template deduction does not turn a std::array into a span, so this overload does it for callers
// that hold an array.
template <std::size_t N>
std::string Numbers(const std::array<std::uint8_t, N>& numbers)
{
    return Numbers(std::span<const std::uint8_t>(numbers));
}

// The inner size N is deduced from the span's element type, which is why callers spell out the
// span. Two pairs give [[1,2],[3,4]].
template <std::size_t N>
std::string Lists(std::span<const std::array<std::uint8_t, N>> lists)
{
    std::string text = "[";
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (i > 0)
            text += ',';
        text += Numbers(lists[i]);
    }
    return text + "]";
}

std::string ChargeName(ChargeState charge)
{
    // There is no default, so compilers can warn when a new charge state is not handled. The
    // return after the switch serves kDischarging.
    switch (charge) {
    case kCharging:
        return "charging";
    case kFullyCharged:
        return "full";
    case kDischarging:
        break;
    }
    return "discharging";
}

std::string Macros(const MouseState& state)
{
    std::string text = "[";
    for (std::size_t button = 0; button < kButtonCount; ++button) {
        const MacroState& macro = state.macros[button];
        // The comma comes before every entry but the first, since JSON allows none after the last.
        text += button == 0 ? "\n    " : ",\n    ";
        text += "{\"mode\": " + std::to_string(macro.mode) +
                ", \"count\": " + std::to_string(macro.count) +
                ", \"units\": " + Lists(std::span<const std::array<std::uint8_t, 2>>(macro.units)) +
                "}";
    }
    return text + "\n  ]";
}

} // namespace

std::string StateJson(const VirtualMouse& mouse)
{
    const MouseState& state = mouse.state();
    std::string json = "{\n";
    json += "  \"cable\": {\"attached\": " + Bool(mouse.attached(Wire::Cable)) + "},\n";
    json += "  \"receiver\": {\"attached\": " + Bool(mouse.attached(Wire::Receiver)) + "},\n";
    json += "  \"ble\": {\"attached\": " + Bool(mouse.ble_attached()) + "},\n";
    json += "  \"awake\": " + Bool(mouse.awake()) + ",\n";
    json += "  \"battery\": {\"level\": " + std::to_string(mouse.battery_level()) +
            ", \"charge\": " + Quoted(ChargeName(mouse.charge_state())) + "},\n";
    json += "  \"sensor\": {\"angle_snap\": " + std::to_string(state.angle_snap) +
            ", \"ripple_control\": " + std::to_string(state.ripple_control) +
            ", \"stage_mask\": " + std::to_string(state.stage_mask) +
            ", \"current_stage\": " + std::to_string(state.current_stage) +
            ",\n             \"dpi_codes\": " + Numbers(state.dpi_codes) +
            ", \"range_flags\": " + Numbers(state.range_flags) +
            ",\n             \"colours\": " + Lists(std::span<const Triple>(state.colours)) +
            "},\n";
    json += "  \"light_power\": " + Numbers(state.light_power) + ",\n";
    json += "  \"polling_code\": " + std::to_string(state.polling_code) + ",\n";
    json += "  \"buttons\": " + Lists(std::span<const Triple>(state.buttons)) + ",\n";
    json += "  \"macros\": " + Macros(state) + ",\n";
    // The counts and the last refusal belong to the mouse and not to its MouseState, so they
    // survive Forget.
    json += "  \"reports_taken\": " + std::to_string(mouse.taken_count()) + ",\n";
    json += "  \"reports_refused\": " + std::to_string(mouse.refused_count()) + ",\n";
    // The last member has no comma; one added below it needs a comma here.
    json += "  \"last_refusal\": " + Quoted(mouse.last_refusal()) + "\n";
    return json + "}\n";
}

} // namespace velmorant::virtual_mouse
