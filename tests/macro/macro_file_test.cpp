/*
 * Checks single-macro files: writing one record, reading it back, and importing it into a macro
 * list. A file is the bare 240-byte record without a header, so length and event count are what a
 * reader can refuse it by. ReadMacroFile returns a record of its own, while ImportMacroFile adds
 * the record to the list, renames it if needed, and returns a pointer to the list's element.
 */
#include "macro/macro_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

using testing::Bytes;
using testing::BytesOfBlock;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Sets bytes that a field-by-field copy could lose: four different bytes in reserved, the largest
// 16-bit delay, and the last event slot.
MacroRecord Recorded(std::u16string_view name)
{
    MacroRecord macro{};
    macro.name.set(name);
    macro.reserved = 0x01020304;
    macro.event_count = 2;
    macro.events[0] = {0x04, kMacroPressed, 1234};
    macro.events[1] = {0x04, kMacroReleased, 65535};
    macro.events[45] = {0xEE, 0xEE, 0xEEEE}; // beyond event_count: carried as it is
    return macro;
}

TEST(MacroFile, WritesExactlyOneRecordAndReadsItBack)
{
    TempFolder folder;
    const auto path = folder.path() / "fire.macro";
    const MacroRecord macro = Recorded(u"Fire");
    ASSERT_TRUE(WriteMacroFile(path, macro));
    EXPECT_EQ(ReadBytes(path), BytesOfBlock(macro));

    // Starts with a failure value, so the check for kNone proves that a successful read sets it.
    MacroFileError error = MacroFileError::kUnreadable;
    const auto read = ReadMacroFile(path, error);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(error, MacroFileError::kNone);
    EXPECT_EQ(BytesOfBlock(*read), BytesOfBlock(macro));
}

TEST(MacroFile, RefusesEveryOtherLength)
{
    TempFolder folder;
    const auto path = folder.path() / "odd.macro";
    // Nothing, one byte short of a record, one byte too many, and exactly two records: even a
    // multiple of 240 is refused.
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{239}, std::size_t{241}, std::size_t{480}}) {
        WriteBytes(path, Bytes(length, 0));
        MacroFileError error = MacroFileError::kNone;
        MacroList macros;
        // Going through the import also shows that a refused file leaves the list empty.
        EXPECT_EQ(ImportMacroFile(path, macros, error), nullptr) << length;
        EXPECT_TRUE(macros.empty());
        EXPECT_EQ(error, MacroFileError::kWrongLength) << length;
    }
    MacroFileError error = MacroFileError::kNone;
    EXPECT_EQ(ReadMacroFile(folder.path() / "missing.macro", error), nullptr);
    EXPECT_EQ(error, MacroFileError::kUnreadable);
}

TEST(MacroFile, ANameWithoutItsNulIsCutAndAnEventCountOutOfRangeIsRefused)
{
    TempFolder folder;
    const auto path = folder.path() / "wild.macro";
    MacroRecord macro = Recorded(u"");
    for (auto& unit : macro.name.units)
        unit = u'w';
    // The range is 0 to 46, both ends included. Out-of-range counts are refused here, whereas
    // LoadMacros corrects them to the nearest bound.
    const struct {
        std::int32_t event_count;
        bool taken;
    } cases[] = {{0, true}, {46, true}, {-1, false}, {47, false}, {1000, false}};
    for (const auto& c : cases) {
        macro.event_count = c.event_count;
        WriteBytes(path, BytesOfBlock(macro));
        MacroFileError error = MacroFileError::kNone;
        const auto read = ReadMacroFile(path, error);
        EXPECT_EQ(read != nullptr, c.taken) << c.event_count;
        if (read) {
            // The last unit of the full name gives way to the NUL, leaving 23.
            EXPECT_EQ(read->name.text(), std::u16string(23, u'w'));
            EXPECT_EQ(read->event_count, c.event_count);
        } else {
            EXPECT_EQ(error, MacroFileError::kEventCount) << c.event_count;
        }
    }
}

TEST(MacroFile, ImportingTheSameFileAgainNumbersTheNameAndKeepsTheEvents)
{
    TempFolder folder;
    const auto path = folder.path() / "fire.macro";
    ASSERT_TRUE(WriteMacroFile(path, Recorded(u"Fire")));

    MacroList macros;
    // "FIRE" already blocks "Fire" because names are compared without case. The first import
    // therefore becomes Fire_1, and the second, finding that taken too, Fire_2.
    macros.push_back(std::make_unique<MacroRecord>(Recorded(u"FIRE")));
    MacroFileError error = MacroFileError::kNone;
    for (const auto expected : {u"Fire_1", u"Fire_2"}) {
        const MacroRecord* imported = ImportMacroFile(path, macros, error);
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(imported, macros.back().get());
        EXPECT_EQ(imported->name.text(), expected);
        MacroRecord renamed = Recorded(u"");
        // Takes over the whole name field, units after the NUL included, so the byte comparison
        // covers exactly the rest of the record.
        renamed.name = imported->name;
        EXPECT_EQ(BytesOfBlock(*imported), BytesOfBlock(renamed));
    }
    EXPECT_EQ(macros.size(), 3u);
}

} // namespace
} // namespace velmorant
