#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

namespace velmorant {

using ByteView = std::span<const std::byte>;

template <class Block>
ByteView BytesOf(const Block& block)
{
    return std::as_bytes(std::span{&block, 1});
}

// Writes the parts one after the other to a temporary file in the folder of path and renames it
// over path, so that path holds either its old bytes or all of the new ones, never a part.
// On failure the temporary file is removed, path is left as it was and the result is false.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const ByteView> parts);

} // namespace velmorant
