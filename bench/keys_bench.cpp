#include "keys/key_conversion.h"
#include "keys/key_names.h"
#include "keys/key_table.h"
#include "tests/keys/fake_keyboard_layout.h"

#include <benchmark/benchmark.h>

namespace velmorant {
namespace {

// Every key of the table, typing its own letter: the worst case walks the table to its end.
FakeKeyboardLayout FullLayout()
{
    std::vector<FakeKeyboardLayout::Key> keys;
    for (const KeyTableRow& row : KeyTable)
        keys.push_back({row.virtual_key, row.scan_code, std::u16string(1, u'a')});
    return FakeKeyboardLayout(std::move(keys));
}

const TextLookup kText = [](std::string_view key) {
    return std::u16string(key.begin(), key.end());
};

// One key capture converts one virtual key; a macro list names up to 46 usages at once.
void BM_UsageFromEveryVirtualKey(benchmark::State& state)
{
    const FakeKeyboardLayout layout = FullLayout();
    for (auto _ : state) {
        for (std::uint32_t virtual_key = 0; virtual_key <= 0xFF; ++virtual_key)
            benchmark::DoNotOptimize(UsageFromVirtualKey(virtual_key, layout));
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_UsageFromEveryVirtualKey);

void BM_NameOfEveryUsage(benchmark::State& state)
{
    const FakeKeyboardLayout layout = FullLayout();
    for (auto _ : state) {
        for (std::uint32_t usage = 0; usage <= 0xFF; ++usage)
            benchmark::DoNotOptimize(KeyNameFromUsage(usage, layout, kText));
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_NameOfEveryUsage);

} // namespace
} // namespace velmorant
