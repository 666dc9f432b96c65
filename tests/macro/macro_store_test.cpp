/*
 * Checks the macro store, a file of 240-byte records laid end to end with no header or count.
 * Tests write raw bytes to the store path, load them, and look at the list, the load status and
 * what is left on disk. A file whose length is not a multiple of the record size is copied to a
 * ".bad" file beside it, and the store is rewritten with the whole records. AddMacroRecord ties
 * list and file together by saving as it adds.
 */
#include "macro/macro_store.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace velmorant {
namespace {

using testing::Bytes;
using testing::BytesOfBlock;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Fills the 46 event slots whatever event_count says, so that bytes beyond the count are compared
// as well. The delay is ten times the slot number, which gives slot 45 the 450 checked after
// loading.
MacroRecord Macro(std::u16string_view name, std::int32_t event_count = 0)
{
    MacroRecord macro{};
    macro.name.set(name);
    macro.event_count = event_count;
    for (int i = 0; i < kMaxMacroEvents; ++i)
        macro.events[i] = {static_cast<std::uint8_t>(4 + i), kMacroPressed,
                           static_cast<std::uint16_t>(10 * i)};
    return macro;
}

// Builds the expected store file: two macros give 2 * 240 = 480 bytes.
Bytes Concatenated(std::initializer_list<MacroRecord> macros)
{
    Bytes bytes;
    for (const MacroRecord& macro : macros) {
        const Bytes one = BytesOfBlock(macro);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

class MacroStoreTest : public ::testing::Test {
protected:
    std::filesystem::path StorePath() const { return MacroStorePath(folder_.path()); }
    // The suffix goes after the full file name, and the existing extension stays.
    std::filesystem::path BadPath() const { return StorePath().string() + ".bad"; }

    // GoogleTest creates a new fixture object per test, so each test starts with its own folder
    // and an empty list.
    TempFolder folder_;
    MacroList macros_;
};

TEST_F(MacroStoreTest, MissingFileGivesAnEmptyListAndWritesNothing)
{
    EXPECT_EQ(LoadMacros(folder_.path(), macros_), StoreLoad::kMissing);
    EXPECT_TRUE(macros_.empty());
    // Loading must not create even the store's folder; that is left to the first save.
    EXPECT_FALSE(std::filesystem::exists(StorePath().parent_path()));
}

TEST_F(MacroStoreTest, EmptyFileLoadsEmptyAndAnEmptyListSavesEmpty)
{
    WriteBytes(StorePath(), {});
    // A file of zero bytes is reported like an absent one and not treated as damaged, so no ".bad"
    // file appears.
    EXPECT_EQ(LoadMacros(folder_.path(), macros_), StoreLoad::kMissing);
    EXPECT_TRUE(macros_.empty());
    EXPECT_FALSE(std::filesystem::exists(BadPath()));

    ASSERT_TRUE(SaveMacros(folder_.path(), macros_));
    EXPECT_EQ(std::filesystem::file_size(StorePath()), 0u);
}

TEST_F(MacroStoreTest, RecordsLoadInFileOrderAndSaveBackIdentical)
{
    const Bytes file = Concatenated({Macro(u"First", 3), Macro(u"Second", 46)});
    ASSERT_EQ(file.size(), 480u);
    WriteBytes(StorePath(), file);

    EXPECT_EQ(LoadMacros(folder_.path(), macros_), StoreLoad::kWhole);
    ASSERT_EQ(macros_.size(), 2u);
    EXPECT_EQ(macros_[0]->name.text(), u"First");
    EXPECT_EQ(macros_[1]->name.text(), u"Second");
    EXPECT_EQ(macros_[1]->events[45].delay_ms, 450);

    ASSERT_TRUE(SaveMacros(folder_.path(), macros_));
    EXPECT_EQ(ReadBytes(StorePath()), file);
}

TEST_F(MacroStoreTest, FirstSaveCreatesTheStoreFolder)
{
    macros_.push_back(std::make_unique<MacroRecord>(Macro(u"One")));
    ASSERT_TRUE(SaveMacros(folder_.path(), macros_));
    EXPECT_EQ(ReadBytes(StorePath()), Concatenated({Macro(u"One")}));
}

TEST_F(MacroStoreTest, IncompleteLastRecordIsKeptAsideAndTheWholeOnesStay)
{
    Bytes file = Concatenated({Macro(u"First"), Macro(u"Second")});
    // 480 + 100 = 580 bytes, two whole records and a stray rest.
    file.resize(file.size() + 100, 0x5A);
    WriteBytes(StorePath(), file);

    EXPECT_EQ(LoadMacros(folder_.path(), macros_), StoreLoad::kRepaired);
    ASSERT_EQ(macros_.size(), 2u);
    EXPECT_EQ(macros_[1]->name.text(), u"Second");
    // The copy keeps the full 580 bytes, not just the rest, while the store shrinks to 480.
    EXPECT_EQ(ReadBytes(BadPath()), file);
    EXPECT_EQ(ReadBytes(StorePath()), Concatenated({Macro(u"First"), Macro(u"Second")}));
}

TEST_F(MacroStoreTest, ShortFileIsKeptAsideAndLoadsEmpty)
{
    // One byte short of a single record, so there is no whole record to save and the store ends up
    // empty.
    const Bytes file(239, 0x41);
    WriteBytes(StorePath(), file);
    EXPECT_EQ(LoadMacros(folder_.path(), macros_), StoreLoad::kRepaired);
    EXPECT_TRUE(macros_.empty());
    EXPECT_EQ(ReadBytes(BadPath()), file);
    EXPECT_EQ(std::filesystem::file_size(StorePath()), 0u);
}

TEST_F(MacroStoreTest, LoadedRecordsAreSanitized)
{
    MacroRecord unterminated = Macro(u"");
    for (auto& unit : unterminated.name.units)
        unit = u'n';
    WriteBytes(StorePath(), Concatenated({Macro(u"Over", 47), Macro(u"Under", -1), unterminated}));

    // Bad values inside records do not count as damage to the file: the length is 3 * 240, so the
    // status stays kWhole and the values are corrected in memory.
    EXPECT_EQ(LoadMacros(folder_.path(), macros_), StoreLoad::kWhole);
    ASSERT_EQ(macros_.size(), 3u);
    // 47 is brought down to 46 and -1 up to 0, the nearest allowed counts.
    EXPECT_EQ(macros_[0]->event_count, 46);
    EXPECT_EQ(macros_[1]->event_count, 0);
    EXPECT_EQ(macros_[2]->name.text(), std::u16string(23, u'n'));
}

// The number is the size of the list plus one, so three macros lead to "Macro4". If that name is
// taken in any case, a suffix is counted up: with MACRO4 and macro4_1 present the result is
// Macro4_2.
TEST_F(MacroStoreTest, NewMacroTakesTheDefaultNameWithTheNextNumberMadeUnique)
{
    struct Case {
        std::initializer_list<std::u16string_view> names;
        std::u16string expected;
    };
    const Case cases[] = {
        {{u"Jump", u"Run", u"Crouch"}, u"Macro4"},
        {{u"Jump", u"macro4", u"Crouch"}, u"Macro4_1"},
        {{u"MACRO4", u"macro4_1", u"Crouch"}, u"Macro4_2"},
    };
    for (const Case& c : cases) {
        MacroList macros;
        for (const std::u16string_view name : c.names)
            macros.push_back(std::make_unique<MacroRecord>(Macro(name)));

        // The reference points at the record owned by the list, so it lasts as long as that
        // element does.
        const MacroRecord& added = AddMacroRecord(folder_.path(), macros, u"Macro");
        EXPECT_EQ(added.name.text(), c.expected);
        EXPECT_EQ(&added, macros.back().get());
        EXPECT_EQ(added.event_count, 0);
        // The size is the same in each round, although the rounds share one store file: a save
        // replaces the file instead of appending to it.
        EXPECT_EQ(std::filesystem::file_size(StorePath()), 4 * kMacroRecordSize);
    }
}

} // namespace
} // namespace velmorant
