#pragma once

#include "profile/profile_data.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>

namespace velmorant::fuzz {

// Stops the run with a finding when a property does not hold; libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    ((condition) ? void() : ::velmorant::fuzz::Fail(#condition, __FILE__, __LINE__))
[[noreturn]] void Fail(const char* condition, const char* file, int line);

// A folder of this process's own, in memory where the system offers it (saves there cost no
// disk), emptied of what the previous input left.
std::filesystem::path FreshFolder();

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Every report of a full apply of the profile goes to a virtual mouse by cable and by receiver,
// cut into packets as the sender cuts them; the mouse must take them all without a refusal.
void CheckReportsPassTheMouse(const ProfileData& profile);

template <class Block>
bool SameBytes(const Block& a, const Block& b)
{
    return std::memcmp(&a, &b, sizeof(Block)) == 0;
}

} // namespace velmorant::fuzz
