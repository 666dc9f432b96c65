// Every test program, and every program it starts, keeps its cache (the skin cache among it) in
// a folder of its own, removed at exit, never in the cache of whoever runs the tests.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateCache {
public:
    PrivateCache()
    {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "velmorant-cache-XXXXXX").string();
        // Stopping at once beats writing to the user's cache unnoticed.
        if (error || mkdtemp(pattern.data()) == nullptr) {
            std::fputs("no private cache folder can be made\n", stderr);
            std::abort();
        }
        folder_ = pattern;
        setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
    }
    ~PrivateCache()
    {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    PrivateCache(const PrivateCache&) = delete;
    PrivateCache& operator=(const PrivateCache&) = delete;

private:
    std::filesystem::path folder_;
};

[[maybe_unused]] const PrivateCache cache;

} // namespace
