/*
 * Replaces a file by writing a temporary file beside it and renaming that over the target, so a
 * reader finds either the old bytes or the new. Links are resolved first and the old mode is
 * carried over. A temporary file that a stopped program left behind has a recognisable name, which
 * RemoveLeftoverTemporaryFiles looks for. CreatePrivateFolders stands apart and makes missing
 * folders for the owner alone.
 */
#include "profile/atomic_file.h"

#include "profile/durable_write.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velmorant {
namespace {

namespace fs = std::filesystem;

// Temporary files are named "<file>.tmp" and eight lower-case hex digits; only such names are
// ever removed as leftovers.
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kSuffixDigits = 8;
constexpr int kNameAttempts = 4;

// A random suffix keeps two writers of the same file from sharing one temporary file.
fs::path TemporaryPathBeside(const fs::path& path)
{
    std::random_device random;
    char suffix[16];
    // Zero padding keeps the suffix at kSuffixDigits, which IsTemporaryNameOf depends on: 0x2af
    // becomes 000002af.
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<std::uint32_t>(random()));
    fs::path temporary = path;
    temporary += kTemporaryMark;
    temporary += suffix;
    return temporary;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view file)
{
    if (!name.starts_with(file) || !name.substr(file.size()).starts_with(kTemporaryMark))
        return false;
    // For a.json, a.json.tmp000002af matches and a.json.tmp.bak does not.
    const std::string_view suffix = name.substr(file.size() + kTemporaryMark.size());
    return suffix.size() == kSuffixDigits && std::ranges::all_of(suffix, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A renamed file would take the place of a link; the file it points to is what to replace.
fs::path ReplacedFile(const fs::path& path, std::error_code& error)
{
    if (fs::is_symlink(fs::symlink_status(path, error)))
        return fs::weakly_canonical(path, error);
    // symlink_status can report an error for a path that does not exist yet, and creating a new
    // file is no failure.
    error.clear();
    return path;
}

fs::perms ModeOfReplaced(const fs::path& target)
{
    std::error_code error;
    // A file at 0644 hands 0644 on to its replacement; without a regular file there, the mode is
    // 0600.
    const fs::file_status status = fs::status(target, error);
    if (!error && fs::is_regular_file(status))
        return status.permissions() & fs::perms::mask;
    return fs::perms::owner_read | fs::perms::owner_write;
}

} // namespace

bool ReplaceFileAtomically(const fs::path& path, std::span<const ByteView> parts,
                           std::error_code& error)
{
    const fs::path target = ReplacedFile(path, error);
    if (error)
        return false;
    const fs::perms mode = ModeOfReplaced(target);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path temporary = TemporaryPathBeside(target);
        error = WriteNewFileDurably(temporary, parts, mode);
        // That name belongs to another file, so it is left alone and a new one is drawn. After
        // four such clashes the caller gets false with file_exists.
        if (error == std::errc::file_exists)
            continue;
        if (!error)
            fs::rename(temporary, target, error);
        if (!error) {
            // The new bytes are in place either way; some file systems cannot sync a folder.
            SyncFolder(target.parent_path().empty() ? fs::path(".") : target.parent_path());
            return true;
        }
        // A separate code keeps the cause of the failed write or rename in error.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return false;
}

bool ReplaceFileAtomically(const fs::path& path, std::span<const ByteView> parts)
{
    std::error_code error;
    return ReplaceFileAtomically(path, parts, error);
}

bool CreatePrivateFolders(const fs::path& folder, std::error_code& error)
{
    std::vector<fs::path> missing;
    // Walks up to the first level that exists. For /home/a/b with only /home there, missing holds
    // /home/a/b and /home/a, and the loop below goes backwards so that parents are made first.
    for (fs::path level = folder; !level.empty(); level = level.parent_path()) {
        if (fs::symlink_status(level, error).type() != fs::file_type::not_found)
            break;
        missing.push_back(level);
        if (level == level.parent_path())
            break;
    }
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        // Another process may have made it meanwhile; the test below tells.
        if (fs::create_directory(*level, error))
            fs::permissions(*level, fs::perms::owner_all, error);
    }
    if (fs::is_directory(folder, error))
        return true;
    if (!error)
        error = std::make_error_code(std::errc::not_a_directory);
    return false;
}

std::size_t RemoveLeftoverTemporaryFiles(const fs::path& path)
{
    std::error_code error;
    const fs::path target = ReplacedFile(path, error);
    if (error)
        return 0;
    const std::string file = target.filename().string();
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // Gathered first and removed after the walk, so this call does not change the folder while
    // reading it.
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // Kept apart from error, so one entry that cannot be examined does not end the walk.
        std::error_code kind_error;
        if (entry->is_regular_file(kind_error) &&
            IsTemporaryNameOf(entry->path().filename().string(), file))
            leftovers.push_back(entry->path());
    }
    std::size_t removed = 0;
    for (const fs::path& leftover : leftovers)
        removed += fs::remove(leftover, error) ? 1 : 0;
    return removed;
}

} // namespace velmorant
