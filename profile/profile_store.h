#pragma once

#include "profile/profile_data.h"
#include "profile/store_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmorant {

// pro.data begins with current_index (int32) and head_reserved (five blocks' worth of bytes that
// nothing reads), then holds the blocks of the profile list.
inline constexpr std::size_t kProfileHeadSize = 4 + 5 * kProfileDataSize;

using ProfileList = std::vector<std::unique_ptr<ProfileData>>;

std::int32_t ReadCurrentIndex(std::span<const std::uint8_t> head);
void WriteCurrentIndex(std::span<std::uint8_t> head, std::int32_t index);

// data folder / "ms_1" / "pro.data".
std::filesystem::path ProfileStorePath(const std::filesystem::path& data_folder);

// Fills the empty list and the head (resized to kProfileHeadSize) from pro.data; every block is
// sanitized. Always leaves at least one profile and a current_index inside the list:
// - no file, or an empty one: one default profile, and the store is written at once;
// - a file that is not a whole head and whole blocks, or holds no block: kept aside as
//   pro.data.bad, the head bytes and whole blocks it has are loaded (a default profile when there
//   is none) and the repaired store is written;
// - a current_index outside the list becomes 0 (written by the next save).
// save_error, when given, tells whether that write at once failed (cleared when none was due).
StoreLoad LoadProfileStore(const std::filesystem::path& data_folder, ProfileList& profiles,
                           std::vector<std::uint8_t>& head, std::u16string_view add_profile_text,
                           std::error_code* save_error = nullptr);

// Replaces pro.data atomically with the head and every block in list order, creating "ms_1" when
// it is missing. False when it could not be written, or the head is not kProfileHeadSize bytes
// long; the old file then stays as it was and error says why.
bool SaveProfileStore(const std::filesystem::path& data_folder, const ProfileList& profiles,
                      std::span<const std::uint8_t> head, std::error_code& error);
bool SaveProfileStore(const std::filesystem::path& data_folder, const ProfileList& profiles,
                      std::span<const std::uint8_t> head);

// Appends a default profile named add_profile_text followed by the number of profiles, made
// unique, and returns it.
ProfileData& AddDefaultProfile(ProfileList& profiles, std::u16string_view add_profile_text);

} // namespace velmorant
