#include "keys/key_names.h"

#include "keys/key_table.h"

#include <locale>
#include <optional>
#include <stdexcept>

namespace velmorant {
namespace {

struct NamedCode {
    std::uint8_t code;
    std::string_view key;
};

// clang-format off
// Usages 4..57 are named through the layout and have no entry here.
constexpr NamedCode kUsageNames[] = {
    {58, "key_F1"},
    {59, "key_F2"},
    {60, "key_F3"},
    {61, "key_F4"},
    {62, "key_F5"},
    {63, "key_F6"},
    {64, "key_F7"},
    {65, "key_F8"},
    {66, "key_F9"},
    {67, "key_F10"},
    {68, "key_F11"},
    {69, "key_F12"},
    {70, "key_Print Scr"},
    {71, "key_Scroll Lock"},
    {72, "key_Pause"},
    {73, "key_Insert"},
    {74, "key_Home"},
    {75, "key_Page Up"},
    {76, "key_Delete"},
    {77, "key_End"},
    {78, "key_Page Down"},
    {79, "key_Right"},
    {80, "key_Left"},
    {81, "key_Down"},
    {82, "key_Up"},
    {83, "key_Num Lock"},
    {84, "key_Num_/"},
    {85, "key_Num_*"},
    {86, "key_Num_-"},
    {87, "key_Num_+"},
    {88, "key_Num_Enter"},
    {89, "key_Num_1"},
    {90, "key_Num_2"},
    {91, "key_Num_3"},
    {92, "key_Num_4"},
    {93, "key_Num_5"},
    {94, "key_Num_6"},
    {95, "key_Num_7"},
    {96, "key_Num_8"},
    {97, "key_Num_9"},
    {98, "key_Num_0"},
    {99, "key_Num_."},
    {100, "key_\\"},
    {101, "key_APP"},
    {130, "Sleep"},
    {136, "Kana/Roma"},
    {221, "`"},
    {224, "key_LCtrl"},
    {225, "key_LShift"},
    {226, "key_LAlt"},
    {227, "key_LWin"},
    {228, "key_RCtrl"},
    {229, "key_RShift"},
    {230, "key_RAlt"},
    {231, "key_RWin"},
    {241, "L_Button"},
    {242, "R_Button"},
    {243, "M_Button"},
    {244, "Backward_Button"},
    {245, "Forward_Button"},
};
// clang-format on

// clang-format off
// Virtual keys missing here are named by the characters their key produces.
constexpr NamedCode kVirtualKeyNames[] = {
    {0x08, "key_BackSpace"},
    {0x09, "key_Tab"},
    {0x0D, "key_Enter"},
    {0x10, "key_LShift"},
    {0x11, "key_LCtrl"},
    {0x12, "key_LAlt"},
    {0x13, "key_Pause"},
    {0x14, "key_Caplk"},
    {0x1B, "key_Esc"},
    {0x20, "key_Space"},
    {0x21, "key_Page Up"},
    {0x22, "key_Page Down"},
    {0x23, "key_End"},
    {0x24, "key_Home"},
    {0x25, "key_Left"},
    {0x26, "key_Up"},
    {0x27, "key_Right"},
    {0x28, "key_Down"},
    {0x2A, "key_Print Scr"},
    {0x2C, "key_Print Scr"},
    {0x2D, "key_Insert"},
    {0x2E, "key_Delete"},
    {0x5B, "key_LWin"},
    {0x5C, "key_RWin"},
    {0x5D, "key_APP"},
    {0x60, "key_Num_0"},
    {0x61, "key_Num_1"},
    {0x62, "key_Num_2"},
    {0x63, "key_Num_3"},
    {0x64, "key_Num_4"},
    {0x65, "key_Num_5"},
    {0x66, "key_Num_6"},
    {0x67, "key_Num_7"},
    {0x68, "key_Num_8"},
    {0x69, "key_Num_9"},
    {0x6A, "key_Num_*"},
    {0x6B, "key_Num_+"},
    {0x6C, "key_Num_Enter"},
    {0x6D, "key_Num_-"},
    {0x6E, "key_Num_."},
    {0x6F, "key_Num_/"},
    {0x70, "key_F1"},
    {0x71, "key_F2"},
    {0x72, "key_F3"},
    {0x73, "key_F4"},
    {0x74, "key_F5"},
    {0x75, "key_F6"},
    {0x76, "key_F7"},
    {0x77, "key_F8"},
    {0x78, "key_F9"},
    {0x79, "key_F10"},
    {0x7A, "key_F11"},
    {0x7B, "key_F12"},
    {0x90, "key_Num Lock"},
    {0x91, "key_Scroll Lock"},
    {0xA0, "key_LShift"},
    {0xA1, "key_RShift"},
    {0xA2, "key_LCtrl"},
    {0xA3, "key_RCtrl"},
    {0xA4, "key_LAlt"},
    {0xA5, "key_RAlt"},
    {0xF0, "key_Caplk"},
};
// clang-format on

template <std::size_t N>
std::optional<std::string_view> FindName(const NamedCode (&names)[N], std::uint32_t code)
{
    for (const NamedCode& name : names) {
        if (name.code == code)
            return name.key;
    }
    return std::nullopt;
}

// Full Unicode case mapping where the platform offers it, ASCII otherwise.
const std::ctype<wchar_t>& CaseMapping()
{
    static const std::locale locale = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Characters outside the Basic Multilingual Plane are left as they are: no layout puts a letter
// with a case there.
std::u16string ToUpperCase(std::u16string text)
{
    const std::ctype<wchar_t>& mapping = CaseMapping();
    for (char16_t& unit : text) {
        if (IsSurrogate(unit))
            continue;
        const wchar_t upper = mapping.toupper(static_cast<wchar_t>(unit));
        const auto upper_unit = static_cast<std::uint32_t>(upper);
        if (upper_unit <= 0xFFFF && !IsSurrogate(static_cast<char16_t>(upper_unit)))
            unit = static_cast<char16_t>(upper_unit);
    }
    return text;
}

// The virtual key that the layout puts in the position of the first row with this usage.
std::uint32_t VirtualKeyInPositionOf(std::uint32_t usage, const KeyboardLayout& layout)
{
    for (const KeyTableRow& row : KeyTable) {
        if (row.usage == usage)
            return layout.VirtualKeyFromScanCode(row.scan_code);
    }
    return 0;
}

} // namespace

std::u16string KeyNameFromUsage(std::uint32_t usage, const KeyboardLayout& layout,
                                const TextLookup& text)
{
    // The main block is named by whatever the user's key shows in that position. No row has a
    // usage in 232..239, so those fall through to the empty name like every unnamed code.
    if (usage >= 4 && usage <= 57)
        return KeyNameFromVirtualKey(VirtualKeyInPositionOf(usage, layout), layout, text);
    if (const auto key = FindName(kUsageNames, usage))
        return text(*key);
    return {};
}

std::u16string KeyNameFromVirtualKey(std::uint32_t virtual_key, const KeyboardLayout& layout,
                                     const TextLookup& text)
{
    if (const auto key = FindName(kVirtualKeyNames, virtual_key))
        return text(*key);
    const std::uint16_t scan_code = layout.ScanCodeFromVirtualKey(virtual_key);
    return ToUpperCase(layout.CharactersOfKey(virtual_key, scan_code));
}

} // namespace velmorant
