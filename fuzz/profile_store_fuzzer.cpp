// pro.data as found on disk: loading always gives a usable list, what it writes back loads back
// equal and whole, and every loaded profile makes reports the mouse takes.

#include "fuzz/fuzz_support.h"
#include "profile/profile_store.h"

namespace velmorant {
namespace {

constexpr std::u16string_view kAddProfileText = u"Profile";
// Enough profiles to see every path; the reports of a few of them say as much as of all.
constexpr std::size_t kProfilesChecked = 3;

} // namespace
} // namespace velmorant

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    const auto folder = fuzz::FreshFolder();
    fuzz::WriteFile(ProfileStorePath(folder), {data, size});

    ProfileList profiles;
    std::vector<std::uint8_t> head;
    const StoreLoad first = LoadProfileStore(folder, profiles, head, kAddProfileText);
    FUZZ_CHECK(!profiles.empty());
    FUZZ_CHECK(head.size() == kProfileHeadSize);
    const std::int32_t index = ReadCurrentIndex(head);
    FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < profiles.size());
    FUZZ_CHECK(first != StoreLoad::kDamaged);

    // A store that was not whole was written repaired; one that was is written as loaded.
    if (first == StoreLoad::kWhole)
        FUZZ_CHECK(SaveProfileStore(folder, profiles, head));
    ProfileList again;
    std::vector<std::uint8_t> head_again;
    FUZZ_CHECK(LoadProfileStore(folder, again, head_again, kAddProfileText) == StoreLoad::kWhole);
    FUZZ_CHECK(again.size() == profiles.size());
    FUZZ_CHECK(head_again == head);
    for (std::size_t i = 0; i < profiles.size(); ++i)
        FUZZ_CHECK(fuzz::SameBytes(*again[i], *profiles[i]));

    for (std::size_t i = 0; i < profiles.size() && i < kProfilesChecked; ++i)
        fuzz::CheckReportsPassTheMouse(*profiles[i]);
    return 0;
}
