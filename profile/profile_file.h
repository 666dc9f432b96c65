#pragma once

#include "profile/profile_data.h"

#include <filesystem>
#include <memory>
#include <string>

namespace velmorant {

// A *.pro file: exactly one profile block. Returns nullptr and a one-line reason in error when
// the file is missing, unreadable or not exactly one block long. The block comes back sanitized
// (SanitizeProfile), as every block read from outside.
std::unique_ptr<ProfileData> ReadProfileFile(const std::filesystem::path& path, std::string& error);

// Replaces the file atomically; false when it could not be written (the old file then stays).
bool WriteProfileFile(const std::filesystem::path& path, const ProfileData& profile);

} // namespace velmorant
