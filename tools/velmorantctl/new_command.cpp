/*
 * Creates a profile file with the default settings under the given name, checking the name before
 * anything is written.
 */
#include "tools/velmorantctl/commands.h"

#include "profile/profile_defaults.h"
#include "profile/profile_file.h"
#include "text/utf8.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace velmorant::ctl {

int RunNew(Arguments args, std::ostream&, std::ostream& err)
{
    // Words starting with "--" are refused, so a mistyped option does not become a profile name or
    // a file.
    if (args.size() != 2 || args[0].starts_with("--") || args[1].starts_with("--")) {
        err << "velmorantctl new: usage: velmorantctl new NAME OUT.pro\n";
        return kExitUsage;
    }
    const std::optional<std::u16string> name = Utf16FromUtf8(args[0]);
    constexpr std::size_t kMaxNameLength = decltype(ProfileData::profile_name)::kMaxLength;
    // The length is counted in UTF-16 units, so a character above U+FFFF, such as an emoji, takes
    // two. Malformed UTF-8, an empty name and an embedded NUL are refused as well.
    const bool fits = name && !name->empty() && name->size() <= kMaxNameLength &&
                      name->find(u'\0') == std::u16string::npos;
    if (!fits) {
        err << "velmorantctl new: NAME must be 1 to " << kMaxNameLength
            << " UTF-16 units of UTF-8 text\n";
        return kExitUsage;
    }

    auto profile = std::make_unique<ProfileData>();
    MakeNewProfile(*profile, *name);
    // A failed write counts as a bad file, not as wrong usage.
    if (!WriteProfileFile(std::filesystem::path(args[1]), *profile)) {
        err << "velmorantctl new: cannot write " << args[1] << '\n';
        return kExitBadFile;
    }
    return kExitOk;
}

} // namespace velmorant::ctl
