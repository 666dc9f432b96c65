/*
 * Moves one profile block between memory and a file of its own, sanitizing it on the way in only.
 */
#include "profile/profile_file.h"

#include "profile/atomic_file.h"
#include "profile/sanitize_profile.h"
#include "profile/store_file.h"

namespace velmorant {

std::unique_ptr<ProfileData> ReadProfileFile(const std::filesystem::path& path, std::string& error)
{
    auto profile = std::make_unique<ProfileData>();
    if (!ReadSingleBlockFile(path, std::as_writable_bytes(std::span{profile.get(), 1}),
                             "profile file", error))
        return nullptr;
    SanitizeProfile(*profile);
    return profile;
}

bool WriteProfileFile(const std::filesystem::path& path, const ProfileData& profile)
{
    // A view of the caller's block, not a copy; this single part makes up the whole file.
    const ByteView parts[] = {BytesOf(profile)};
    return ReplaceFileAtomically(path, parts);
}

} // namespace velmorant
