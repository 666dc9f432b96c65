/*
 * Times the building of reports by ReportsForApply and the comparison of two profiles by
 * DetectChanges, each on default or macro-filled profiles. The profiles are prepared before the
 * timed loop, so only the call under test is measured. DoNotOptimize keeps the compiler from
 * dropping a result that nothing else reads.
 */
#include "profile/button_function.h"
#include "profile/profile_defaults.h"
#include "protocol/apply_reports.h"
#include "protocol/change_detection.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace velmorant {
namespace {

// The heaviest profile an apply meets: all 18 buttons hold a macro of 46 steps, half of them
// with long delays.
std::unique_ptr<ProfileData> AllMacrosProfile()
{
    auto profile = std::make_unique<ProfileData>();
    MakeNewProfile(*profile, u"Bench");
    for (int i = 0; i < kButtonCount; ++i) {
        ButtonEntry& entry = profile->buttons[i];
        entry.function_code = Code(ButtonFunction::Macro);
        entry.macro_event_count = kMaxMacroEvents;
        // Even steps press and odd steps release the same key, so step 0 waits 50 and step 1 waits
        // 2000.
        for (int k = 0; k < kMaxMacroEvents; ++k)
            entry.macro_events[k] = MacroEvent{0x04, k % 2 == 0 ? kMacroPressed : kMacroReleased,
                                               static_cast<std::uint16_t>(k % 2 == 0 ? 50 : 2000)};
    }
    return profile;
}

void FullApplyOfTheDefaults(benchmark::State& state)
{
    auto profile = std::make_unique<ProfileData>();
    MakeNewProfile(*profile, u"Bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportsForApply(*profile, *profile, true));
}
BENCHMARK(FullApplyOfTheDefaults);

void FullApplyWithEighteenMacros(benchmark::State& state)
{
    const auto profile = AllMacrosProfile();
    // The same object goes in twice, so the two profiles cannot differ here.
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportsForApply(*profile, *profile, true));
}
BENCHMARK(FullApplyWithEighteenMacros);

// An apply where nothing changed still compares the whole block, buttons included.
void ChangeDetectionOfEqualProfiles(benchmark::State& state)
{
    const auto applied = AllMacrosProfile();
    // A separate copy, so the comparison reads two blocks of memory with equal content.
    const auto current = std::make_unique<ProfileData>(*applied);
    for (auto _ : state)
        benchmark::DoNotOptimize(DetectChanges(*current, *applied));
}
BENCHMARK(ChangeDetectionOfEqualProfiles);

void ChangeDetectionOfOneMacroStep(benchmark::State& state)
{
    const auto applied = AllMacrosProfile();
    const auto current = std::make_unique<ProfileData>(*applied);
    // The only difference sits in the last step of the last button: step 45 is odd, so its delay
    // goes from 2000 to 10.
    current->buttons[17].macro_events[45].delay_ms = 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(DetectChanges(*current, *applied));
}
BENCHMARK(ChangeDetectionOfOneMacroStep);

} // namespace
} // namespace velmorant
