#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <system_error>

namespace velmorant {

using ByteView = std::span<const std::byte>;

template <class Block>
ByteView BytesOf(const Block& block)
{
    return std::as_bytes(std::span{&block, 1});
}

// Every file we write is replaced this way: the parts go one after the other into a temporary
// file in the folder of path, which is forced onto the disk, renamed over path, and the folder
// forced onto the disk too, so that path holds either its old bytes or all of the new ones, even
// after a power loss. A replaced file keeps its mode; a new one is readable by its owner only.
// On failure the temporary file is removed, path is left as it was, error says why and the
// result is false.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const ByteView> parts,
                           std::error_code& error);
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const ByteView> parts);

// Creates the folder and its missing parents, each new one open to its owner only (0700).
// Folders that exist keep their mode. False with error set when folder is no directory after it.
bool CreatePrivateFolders(const std::filesystem::path& folder, std::error_code& error);

// Removes the temporary files that interrupted replacements of path left beside it (only names
// of our own making), so that kills during saves do not fill the folder. Returns how many.
std::size_t RemoveLeftoverTemporaryFiles(const std::filesystem::path& path);

} // namespace velmorant
