#pragma once

#include "keys/keyboard_layout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velmorant {

// The displayed text of a language key ("key_Enter"); what it gives for a key that the language
// lacks is the caller's choice.
using TextLookup = std::function<std::u16string(std::string_view key)>;

// The display name of a HID keyboard usage, or of the mouse-button codes 241..245 that share
// macro key codes with usages: language texts for named keys, the character on the user's key
// for the keys of the main block. Empty for a code without a name.
std::u16string KeyNameFromUsage(std::uint32_t usage, const KeyboardLayout& layout,
                                const TextLookup& text);

// The display name of a virtual key: a language text where the key has one, else the upper-case
// characters that the key produces on the layout.
std::u16string KeyNameFromVirtualKey(std::uint32_t virtual_key, const KeyboardLayout& layout,
                                     const TextLookup& text);

} // namespace velmorant
