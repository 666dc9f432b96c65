/*
 * Builds store paths, writes and sets aside store files, and reads files that must hold exactly
 * one block. Failures come back as a false result, with the reason in error where the function
 * takes one.
 */
#include "profile/store_file.h"

namespace velmorant {

namespace fs = std::filesystem;

fs::path StoreFilePath(const fs::path& data_folder, std::string_view name)
{
    return data_folder / "ms_1" / name;
}

bool SaveStoreFile(const fs::path& path, std::span<const ByteView> parts, std::error_code& error)
{
    // The folder must exist before the replacement starts; if creating it fails, the write is
    // skipped and error keeps that reason.
    return CreatePrivateFolders(path.parent_path(), error) &&
           ReplaceFileAtomically(path, parts, error);
}

bool KeepAside(const fs::path& path)
{
    fs::path aside = path;
    aside += ".bad";
    std::error_code error;
    // A copy leaves the original in place until a new file replaces it, and overwrites an older
    // .bad file.
    if (fs::copy_file(path, aside, fs::copy_options::overwrite_existing, error))
        return true;
    fs::rename(path, aside, error);
    return !error;
}

bool ReadSingleBlockFile(const fs::path& path, std::span<std::byte> block, std::string_view kind,
                         std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
    const bool whole = in.gcount() == static_cast<std::streamsize>(block.size());
    // Only a full block is worth a peek: one further byte means the file is too long.
    const bool longer = whole && in.peek() != std::ifstream::traits_type::eof();
    if (in.bad()) {
        error = "cannot read " + path.string();
        return false;
    }
    if (!whole || longer) {
        std::error_code size_error;
        const auto size = fs::file_size(path, size_error);
        error = path.string() + " is not a " + std::string(kind) + ": " +
                (size_error ? std::string("its length") : std::to_string(size) + " bytes") +
                " instead of exactly " + std::to_string(block.size());
        return false;
    }
    return true;
}

} // namespace velmorant
