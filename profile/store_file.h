#pragma once

#include "profile/atomic_file.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmorant {

// What loading found in a store file: a fixed head (possibly empty) followed by whole records.
enum class StoreLoad {
    kWhole, // read whole
    kMissing, // no file, or an empty one: the store starts fresh
    kRepaired, // not usable whole: kept aside as "<name>.bad", its whole records loaded, and a
               // repaired file is to be written
    kDamaged, // as kRepaired, but the file could not be kept aside, so it must stay as it is
};

// The stores live in the folder "ms_1" of the data folder.
std::filesystem::path StoreFilePath(const std::filesystem::path& data_folder,
                                    std::string_view name);

// Creates the folder of a store file when it is missing (private), then replaces the file
// atomically; error says why when the result is false.
bool SaveStoreFile(const std::filesystem::path& path, std::span<const ByteView> parts,
                   std::error_code& error);

// Keeps the file beside itself as "<name>.bad" before a fresh or repaired store replaces it:
// copied when possible, moved when it cannot even be read.
bool KeepAside(const std::filesystem::path& path);

// Reads a file that must be exactly one block (a *.pro or *.macro file). On any other length,
// or when the file cannot be read, error names the file and the reason and the result is false.
bool ReadSingleBlockFile(const std::filesystem::path& path, std::span<std::byte> block,
                         std::string_view kind, std::string& error);

// Appends the records of in up to its end. False when the stream failed or ended inside a
// record; that partial record is dropped.
template <class Record>
bool ReadWholeRecords(std::istream& in, std::vector<std::unique_ptr<Record>>& records)
{
    for (;;) {
        auto record = std::make_unique_for_overwrite<Record>();
        in.read(reinterpret_cast<char*>(record.get()), sizeof(Record));
        if (in.gcount() != static_cast<std::streamsize>(sizeof(Record)))
            return in.gcount() == 0 && in.eof() && !in.bad();
        records.push_back(std::move(record));
    }
}

// Loads a store file of head.size() bytes of head and then whole records into head (the bytes
// it holds, the rest untouched) and records. A file that cannot be used whole is kept aside.
// Temporary files that interrupted saves left beside it are removed first.
template <class Record>
StoreLoad ReadStoreFile(const std::filesystem::path& path, std::span<std::byte> head,
                        std::vector<std::unique_ptr<Record>>& records)
{
    RemoveLeftoverTemporaryFiles(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code error;
        if (!std::filesystem::exists(path, error) && !error)
            return StoreLoad::kMissing;
    } else if (in.peek() == std::ifstream::traits_type::eof() && !in.bad()) {
        return StoreLoad::kMissing;
    } else {
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        if (in.gcount() == static_cast<std::streamsize>(head.size()) &&
            ReadWholeRecords(in, records))
            return StoreLoad::kWhole;
    }
    in.close();
    return KeepAside(path) ? StoreLoad::kRepaired : StoreLoad::kDamaged;
}

} // namespace velmorant
