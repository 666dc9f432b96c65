/*
 * Prints a profile file as one JSON object. RunShow reads the file and hands it to WriteProfile,
 * which goes through the fields in a fixed order and leaves each kind of value to a small helper.
 * The helpers whose names end in Member write a key and its value; WriteColour and WriteButton
 * write only the value, so they also serve as array elements. All of them share one JsonWriter,
 * which keeps track of commas and indentation.
 */
#include "tools/velmorantctl/commands.h"

#include "profile/button_function_names.h"
#include "text/utf8.h"
#include "tools/velmorantctl/json_writer.h"
#include "tools/velmorantctl/profile_argument.h"

#include <algorithm>
#include <ostream>

namespace velmorant::ctl {
namespace {

// The conversion replaces unpaired surrogates, so the writer gets the well-formed UTF-8 it needs
// whatever the file holds.
template <std::size_t Units>
void TextMember(JsonWriter& json, std::string_view name, const Utf16Text<Units>& text)
{
    json.Key(name);
    json.String(Utf8FromUtf16(text.text()));
}

// Taking the value as a 64-bit integer makes a byte-sized field print as a number; sent to a
// stream as an unsigned char it would come out as a character.
void NumberMember(JsonWriter& json, std::string_view name, std::int64_t value)
{
    json.Key(name);
    json.Number(value);
}

// Takes an array of exactly kDpiStages values, so one of another length does not compile. The
// values share a line, as in "dpi_x": [400, 800].
void NumbersMember(JsonWriter& json, std::string_view name, const LeInt32 (&values)[kDpiStages])
{
    json.Key(name);
    json.BeginArray(true);
    for (const LeInt32& value : values)
        json.Number(value);
    json.EndArray();
}

// Writes no key: within an object the caller has to write one first.
void WriteColour(JsonWriter& json, const Colour& colour)
{
    json.BeginObject();
    NumberMember(json, "r", colour.r);
    NumberMember(json, "g", colour.g);
    NumberMember(json, "b", colour.b);
    json.EndObject();
}

// Unlike the plain numbers, each colour is an object over several lines, so the array is not
// opened as one line.
void ColoursMember(JsonWriter& json, std::string_view name, const Colour (&colours)[kDpiStages])
{
    json.Key(name);
    json.BeginArray();
    for (const Colour& colour : colours)
        WriteColour(json, colour);
    json.EndArray();
}

// Writes the events that are in use, not the whole array.
void WriteMacroEvents(JsonWriter& json, const ButtonEntry& entry)
{
    json.Key("macro_events");
    json.BeginArray();
    // The count comes from the profile, so it is limited to the size of the array before it is
    // used as an index. A count of zero or less gives an empty array.
    const int count = std::min<int>(entry.macro_event_count, kMaxMacroEvents);
    for (int k = 0; k < count; ++k) {
        const MacroEvent& event = entry.macro_events[k];
        json.BeginObject();
        NumberMember(json, "key_code", event.key_code);
        NumberMember(json, "action", event.action);
        NumberMember(json, "delay_ms", event.delay_ms);
        json.EndObject();
    }
    json.EndArray();
}

// Writes the macro fields for each button, whatever its function is, so the objects all have the
// same members.
void WriteButton(JsonWriter& json, const ButtonEntry& entry)
{
    json.BeginObject();
    NumberMember(json, "button_index", entry.button_index);
    NumberMember(json, "function_code", entry.function_code);
    json.Key("function_name");
    const std::string_view function_name = ButtonFunctionName(entry.function_code);
    // A code without a name gives null; the number in function_code still tells which one it is.
    if (function_name.empty())
        json.Null();
    else
        json.String(function_name);
    NumberMember(json, "function_param", entry.function_param);
    NumberMember(json, "shortcut_key", entry.shortcut_key);
    NumberMember(json, "shortcut_modifiers", entry.shortcut_modifiers);
    NumberMember(json, "reserved_word", entry.reserved_word);
    NumberMember(json, "macro_repeat_mode", entry.macro_repeat_mode);
    TextMember(json, "macro_name", entry.macro_name);
    NumberMember(json, "macro_repeat_count", entry.macro_repeat_count);
    // The count as stored in the profile. Above kMaxMacroEvents it is larger than the number of
    // events listed in macro_events.
    NumberMember(json, "macro_event_count", entry.macro_event_count);
    NumberMember(json, "macro_index", entry.macro_index);
    NumberMember(json, "reserved_index", entry.reserved_index);
    NumberMember(json, "macro_reserved", entry.macro_reserved);
    WriteMacroEvents(json, entry);
    json.EndObject();
}

// Every field in block order; the zero gaps are left out.
void WriteProfile(JsonWriter& json, const ProfileData& profile)
{
    // The keys are the field names of ProfileData and ButtonEntry written out by hand, so a new
    // field shows up only when a line is added for it.
    json.BeginObject();
    TextMember(json, "profile_name", profile.profile_name);
    TextMember(json, "reserved_text_1", profile.reserved_text_1);
    TextMember(json, "reserved_text_2", profile.reserved_text_2);
    NumberMember(json, "reserved_value_1", profile.reserved_value_1);
    NumberMember(json, "reserved_value_2", profile.reserved_value_2);
    NumberMember(json, "reserved_byte_1", profile.reserved_byte_1);
    NumberMember(json, "reserved_value_3", profile.reserved_value_3);
    NumberMember(json, "sensor_reserved_1", profile.sensor_reserved_1);
    NumberMember(json, "lift_off_distance", profile.lift_off_distance);
    NumberMember(json, "sensor_reserved_2", profile.sensor_reserved_2);
    NumbersMember(json, "dpi_x", profile.dpi_x);
    NumbersMember(json, "dpi_y", profile.dpi_y);
    NumbersMember(json, "dpi_enabled", profile.dpi_enabled);
    NumberMember(json, "brightness", profile.brightness);
    NumberMember(json, "breath_speed", profile.breath_speed);
    NumberMember(json, "sleep_timer", profile.sleep_timer);
    NumberMember(json, "light_off_timer", profile.light_off_timer);
    NumberMember(json, "dpi_stage", profile.dpi_stage);
    NumberMember(json, "polling_rate", profile.polling_rate);
    NumberMember(json, "move_mode", profile.move_mode);
    NumberMember(json, "ripple_control", profile.ripple_control);
    NumberMember(json, "angle_snap", profile.angle_snap);
    NumberMember(json, "reserved_value_4", profile.reserved_value_4);
    NumberMember(json, "light_mode", profile.light_mode);
    NumberMember(json, "light_mode_ble", profile.light_mode_ble);
    NumberMember(json, "reserved_byte_2", profile.reserved_byte_2);
    NumberMember(json, "key_debounce", profile.key_debounce);
    // WriteColour leaves the key to its caller, which is why it is written here.
    json.Key("light_color");
    WriteColour(json, profile.light_color);
    ColoursMember(json, "dpi_colors", profile.dpi_colors);
    ColoursMember(json, "spare_colors", profile.spare_colors);
    json.Key("buttons");
    json.BeginArray();
    // Each entry is listed, also one that was never given a function.
    for (const ButtonEntry& entry : profile.buttons)
        WriteButton(json, entry);
    json.EndArray();
    json.EndObject();
}

} // namespace

int RunShow(Arguments args, std::ostream& out, std::ostream& err)
{
    // A word starting with "--" is refused as a mistaken option and not tried as a file name.
    if (args.size() != 1 || args[0].starts_with("--")) {
        err << "velmorantctl show: usage: velmorantctl show FILE.pro\n";
        return kExitUsage;
    }
    const auto profile = ReadProfileArgument("show", args[0], err);
    // The reason has already been written to err by ReadProfileArgument.
    if (!profile)
        return kExitBadFile;
    JsonWriter json(out);
    // Nothing goes to out before the file has been read, so a failed read leaves no half-written
    // JSON behind.
    WriteProfile(json, *profile);
    return kExitOk;
}

} // namespace velmorant::ctl
