/*
 * Gives tests a temporary folder that is removed at the end of its scope, and helpers that turn
 * files and plain blocks into byte vectors, so that disk and memory can be compared directly.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace velmorant::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        // Two random 32-bit numbers keep folders of parallel runs apart. The name has 15 + 16
        // characters, which fits the buffer.
        std::random_device random;
        char name[40];
        std::snprintf(name, sizeof name, "velmorant-test-%08x%08x",
                      static_cast<std::uint32_t>(random()), static_cast<std::uint32_t>(random()));
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code error;
        // Owner rights on the folder are restored first, in case a test took them away. Failures
        // go to an error code, so they do not throw out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    // Two copies would both remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path)
{
    std::error_code error;
    Bytes bytes(std::filesystem::file_size(path, error));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Keeps only the bytes that were really read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    // Lets a test place a store before its folder exists.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

template <class Block>
Bytes BytesOfBlock(const Block& block)
{
    // Takes the memory as it is, padding included, so the block must be plain data without
    // pointers.
    const auto* first = reinterpret_cast<const std::uint8_t*>(&block);
    return Bytes(first, first + sizeof block);
}

} // namespace velmorant::testing
