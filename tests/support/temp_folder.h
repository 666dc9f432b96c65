#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace velmorant::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        char name[40];
        std::snprintf(name, sizeof name, "velmorant-test-%08x%08x",
                      static_cast<std::uint32_t>(random()), static_cast<std::uint32_t>(random()));
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        MakeRemovable(path_);
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    // Tests take permissions away from folders inside as well; without them the folder's
    // contents could not be removed by a user that permissions bind.
    static void MakeRemovable(const std::filesystem::path& folder)
    {
        std::error_code error;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code kind_error;
            if (entry->is_directory(kind_error) && !entry->is_symlink(kind_error))
                MakeRemovable(entry->path());
        }
    }

    std::filesystem::path path_;
};

} // namespace velmorant::testing
