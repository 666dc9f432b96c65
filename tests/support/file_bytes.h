/*
 * Carries whole files and in-memory objects to and from plain byte vectors, so tests can compare
 * or change stored data byte by byte.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace velmorant::testing {

// Whole files and stored blocks as bytes, for the tests of the stored formats.
using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path)
{
    std::error_code error;
    Bytes bytes(std::filesystem::file_size(path, error));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // gcount tells how many bytes really arrived; a shorter read cuts the vector instead of
    // leaving zeros at its end.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

template <class Block>
Bytes BytesOfBlock(const Block& block)
{
    // Takes the object as it lies in memory, padding included, so the result has exactly sizeof
    // block bytes.
    const auto* first = reinterpret_cast<const std::uint8_t*>(&block);
    return Bytes(first, first + sizeof block);
}

} // namespace velmorant::testing
