/*
 * Times saving and loading a whole profile store on the real file system. Each benchmark builds
 * its own StoreFolder before the timed loop, which fills a temporary folder once and deletes it
 * when the benchmark function returns. Both report throughput from the same computed store size,
 * and a failed call marks the run as an error.
 */
#include "profile/profile_defaults.h"
#include "profile/profile_store.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

namespace velmorant {
namespace {

constexpr int kProfiles = 100;

// A store of kProfiles profiles in a folder of its own, removed at the end.
class StoreFolder {
public:
    StoreFolder()
    {
        std::random_device random;
        // The random suffix keeps runs at the same time from sharing a folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmorant-bench-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
        for (int i = 0; i < kProfiles; ++i) {
            auto profile = std::make_unique<ProfileData>();
            std::u16string name = u"Profile";
            // Names repeat after 26 profiles: i = 25 gives "ProfileZ" and i = 26 gives "ProfileA"
            // again.
            name += static_cast<char16_t>(u'A' + i % 26);
            MakeNewProfile(*profile, name);
            profiles_.push_back(std::move(profile));
        }
        head_.assign(kProfileHeadSize, 0);
        // Must follow the filling of the list and the head, because the load benchmark reads what
        // this call writes.
        SaveProfileStore(folder_, profiles_, head_);
    }
    ~StoreFolder()
    {
        std::error_code error;
        // The overload with an error code reports a failed removal without throwing, which matters
        // in a destructor.
        std::filesystem::remove_all(folder_, error);
    }

    const std::filesystem::path& folder() const { return folder_; }
    const ProfileList& profiles() const { return profiles_; }
    const std::vector<std::uint8_t>& head() const { return head_; }

private:
    std::filesystem::path folder_;
    ProfileList profiles_;
    std::vector<std::uint8_t> head_;
};

constexpr std::int64_t kStoreBytes = kProfileHeadSize + kProfiles * kProfileDataSize;

void BM_SaveProfileStore(benchmark::State& state)
{
    StoreFolder store;
    for (auto _ : state) {
        if (!SaveProfileStore(store.folder(), store.profiles(), store.head()))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * kStoreBytes);
}
BENCHMARK(BM_SaveProfileStore)->Unit(benchmark::kMillisecond);

void BM_LoadProfileStore(benchmark::State& state)
{
    StoreFolder store;
    for (auto _ : state) {
        // A new list and head for each pass, so no load starts with the results of the one before;
        // creating and destroying them is part of the measured time.
        ProfileList profiles;
        std::vector<std::uint8_t> head;
        if (LoadProfileStore(store.folder(), profiles, head, u"Profile") != StoreLoad::kWhole)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(profiles.data());
    }
    state.SetBytesProcessed(state.iterations() * kStoreBytes);
}
BENCHMARK(BM_LoadProfileStore)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmorant
