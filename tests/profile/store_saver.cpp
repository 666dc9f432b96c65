// The saving process of the kill test: saves a store of ten profiles over and over, each save
// stamped with its own number in the head and in every profile, until it is killed.
//   store_saver DATA_FOLDER FIRST_NUMBER

#include "profile/profile_defaults.h"
#include "profile/profile_store.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    using namespace velmorant;
    if (argc != 3)
        return 1;
    const std::filesystem::path folder = argv[1];
    std::int32_t number = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
    ProfileList profiles;
    for (int i = 0; i < 10; ++i) {
        profiles.push_back(std::make_unique<ProfileData>());
        MakeNewProfile(*profiles.back(), u"Saved");
    }
    std::vector<std::uint8_t> head(kProfileHeadSize, 0);
    for (;; ++number) {
        std::memcpy(head.data() + 4, &number, sizeof number);
        for (const auto& profile : profiles)
            profile->reserved_value_1 = number;
        if (!SaveProfileStore(folder, profiles, head))
            return 2;
    }
}
