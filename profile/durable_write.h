#pragma once

#include "profile/atomic_file.h"

#include <filesystem>
#include <span>
#include <system_error>

namespace velmorant {

// The two operating-system steps of ReplaceFileAtomically that the standard library lacks.
// Implemented once per platform in platform/, so that the core itself makes no OS calls.

// Creates path, which must not exist yet, with the given mode, writes the parts and forces the
// file's bytes onto the disk before it returns. On failure path may exist and the caller removes
// it.
std::error_code WriteNewFileDurably(const std::filesystem::path& path,
                                    std::span<const ByteView> parts, std::filesystem::perms mode);

// Forces the folder's entries (a rename into it) onto the disk.
std::error_code SyncFolder(const std::filesystem::path& folder);

} // namespace velmorant
