#pragma once

#include "macro/macro_store.h"
#include "profile/profile_store.h"

#include <filesystem>
#include <string>

namespace velmorant {

struct ProfileImport {
    ProfileData* profile = nullptr; // the appended block; nullptr when the file was refused
    bool macros_added = false; // the macro store then has to be saved
    std::string error; // why the file was refused
};

// Appends the block of a *.pro file under a name unique in the list. Every macro button (0..17,
// code 17) brings its macro into the macro list as a new record under a name unique there; the
// entry then carries that name and the record's position. Nothing is added when the file is
// refused.
ProfileImport ImportProfile(const std::filesystem::path& file, ProfileList& profiles,
                            MacroList& macros);

} // namespace velmorant
