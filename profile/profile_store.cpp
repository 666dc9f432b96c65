/*
 * Loads and saves the list of profiles kept in one store file: a fixed-size head, whose first four
 * bytes are the current index, followed by the profile blocks. Loading sanitizes the blocks, makes
 * sure there is at least one profile and a valid index, and writes the store back when it was
 * missing or repaired. The caller owns head and list and passes both to each save.
 */
#include "profile/profile_store.h"

#include "profile/atomic_file.h"
#include "profile/button_function.h"
#include "profile/little_endian.h"
#include "profile/name_rules.h"
#include "profile/profile_defaults.h"
#include "profile/profile_file.h"
#include "profile/sanitize_profile.h"

#include <algorithm>
#include <cstring>

namespace velmorant {

namespace fs = std::filesystem;

// Needs a head of at least 4 bytes. The copy through LeInt32 makes bytes 02 00 00 00 read as 2 on
// every host.
std::int32_t ReadCurrentIndex(std::span<const std::uint8_t> head)
{
    LeInt32 index;
    std::memcpy(&index, head.data(), sizeof index);
    return index;
}

void WriteCurrentIndex(std::span<std::uint8_t> head, std::int32_t index)
{
    const LeInt32 stored = index;
    std::memcpy(head.data(), &stored, sizeof stored);
}

fs::path ProfileStorePath(const fs::path& data_folder)
{
    return StoreFilePath(data_folder, "pro.data");
}

StoreLoad LoadProfileStore(const fs::path& data_folder, ProfileList& profiles,
                           std::vector<std::uint8_t>& head, std::u16string_view add_profile_text,
                           std::error_code* save_error)
{
    head.assign(kProfileHeadSize, 0);
    StoreLoad status = ReadStoreFile(ProfileStorePath(data_folder),
                                     std::as_writable_bytes(std::span{head}), profiles);
    for (const auto& profile : profiles)
        SanitizeProfile(*profile);
    // A whole file without profiles is moved aside before a default replaces it. If that move
    // fails, the status becomes kDamaged, which keeps the save below from overwriting the file.
    if (profiles.empty()) {
        if (status == StoreLoad::kWhole)
            status = KeepAside(ProfileStorePath(data_folder)) ? StoreLoad::kRepaired
                                                              : StoreLoad::kDamaged;
        AddDefaultProfile(profiles, add_profile_text);
    }
    // Runs after the list is final, so index 0 surely exists. With 3 profiles, 3 or -1 becomes 0;
    // the change is in memory until a save.
    const std::int32_t index = ReadCurrentIndex(head);
    if (index < 0 || static_cast<std::size_t>(index) >= profiles.size())
        WriteCurrentIndex(head, 0);
    std::error_code error;
    if (status == StoreLoad::kMissing || status == StoreLoad::kRepaired)
        SaveProfileStore(data_folder, profiles, head, error);
    // Holds no error when no save was needed, so the status must be read with it.
    if (save_error)
        *save_error = error;
    return status;
}

bool SaveProfileStore(const fs::path& data_folder, const ProfileList& profiles,
                      std::span<const std::uint8_t> head, std::error_code& error)
{
    if (head.size() != kProfileHeadSize) {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    // Views, not copies: the head comes first, then the profiles in list order, so 3 profiles make
    // 4 parts.
    std::vector<ByteView> parts;
    parts.reserve(profiles.size() + 1);
    parts.push_back(std::as_bytes(head));
    for (const auto& profile : profiles)
        parts.push_back(BytesOf(*profile));
    return SaveStoreFile(ProfileStorePath(data_folder), parts, error);
}

bool SaveProfileStore(const fs::path& data_folder, const ProfileList& profiles,
                      std::span<const std::uint8_t> head)
{
    std::error_code error;
    return SaveProfileStore(data_folder, profiles, head, error);
}

// The reference points to the heap block, so it survives growth of the list but not removal of the
// profile.
ProfileData& AddDefaultProfile(ProfileList& profiles, std::u16string_view add_profile_text)
{
    std::u16string name(add_profile_text);
    // Counting can hit a name in use: with "P1" and "P3" left, the third is "P3" again, and
    // MakeUniqueName turns it into "P3_1".
    name += DecimalText(profiles.size() + 1);
    auto profile = std::make_unique<ProfileData>();
    MakeNewProfile(*profile, MakeUniqueName(profiles, name));
    profiles.push_back(std::move(profile));
    return *profiles.back();
}

} // namespace velmorant
