#include "keys/key_conversion.h"

#include "keys/key_table.h"

namespace velmorant {
namespace {

constexpr std::uint8_t kFirstPositionalUsage = 0x04;
constexpr std::uint8_t kLastPositionalUsage = 0x45; // F12

} // namespace

UsageLookup UsageFromVirtualKey(std::uint32_t virtual_key, const KeyboardLayout& layout)
{
    const KeyTableRow* row = nullptr;
    for (const KeyTableRow& candidate : KeyTable) {
        if (candidate.virtual_key == virtual_key) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr)
        return {false, 0};
    if (row->usage < kFirstPositionalUsage || row->usage > kLastPositionalUsage)
        return {true, row->usage};

    // Scan code 0 means the layout has no key for it; searching the table for 0 would land on
    // Print Screen, so such a key keeps the usage of its own row.
    const std::uint16_t scan_code = layout.ScanCodeFromVirtualKey(virtual_key);
    if (scan_code == 0)
        return {true, row->usage};
    for (const KeyTableRow& candidate : KeyTable) {
        if (candidate.scan_code == scan_code)
            return {true, candidate.usage};
    }
    return {true, row->usage};
}

} // namespace velmorant
