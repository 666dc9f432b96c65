/*
 * Checks the step that brings a profile block into range. Values outside their limits move to the
 * nearest one and full name fields get a terminator, while a block already in range must not
 * change by a single byte.
 */
#include "profile/profile_defaults.h"
#include "profile/sanitize_profile.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmorant {
namespace {

using testing::BytesOfBlock;

TEST(SanitizeProfile, ClampsWhatIsOutOfRange)
{
    auto profile = std::make_unique<ProfileData>();
    MakeNewProfile(*profile, u"x");
    for (auto& unit : profile->profile_name.units)
        unit = u'A';
    // 221 is the first step too many. The lower limit is 0 rather than 1, because stages that are
    // switched off hold 0.
    profile->dpi_x[0] = 221;
    profile->dpi_x[7] = -5;
    profile->dpi_y[3] = 100000;
    profile->dpi_stage = 8;
    profile->buttons[2].macro_event_count = 47;
    // Entry 23 lies beyond the 18 used buttons, and its count must be limited to 46 all the same.
    profile->buttons[23].macro_event_count = 0xFFFF;
    for (auto& unit : profile->buttons[5].macro_name.units)
        unit = u'm';

    SanitizeProfile(*profile);

    EXPECT_EQ(profile->profile_name.text(), std::u16string(99, u'A'));
    EXPECT_EQ(profile->dpi_x[0], 220);
    EXPECT_EQ(profile->dpi_x[7], 0);
    EXPECT_EQ(profile->dpi_y[3], 220);
    EXPECT_EQ(profile->dpi_x[1], 32);
    EXPECT_EQ(profile->buttons[2].macro_event_count, 46);
    EXPECT_EQ(profile->buttons[23].macro_event_count, 46);
    EXPECT_EQ(profile->buttons[5].macro_name.text(), std::u16string(23, u'm'));

    profile->dpi_stage = -1;
    SanitizeProfile(*profile);
    EXPECT_EQ(profile->dpi_stage, 0);
}

TEST(SanitizeProfile, LeavesABlockInRangeByteForByte)
{
    auto profile = std::make_unique<ProfileData>();
    MakeNewProfile(*profile, u"Kept");
    profile->profile_name.units[50] = 0x1234; // bytes after the NUL are the file's business
    // The upper limits themselves are valid and must stay as they are.
    profile->dpi_x[0] = 220;
    profile->dpi_stage = 7;
    profile->buttons[1].macro_event_count = 46;
    const auto before = BytesOfBlock(*profile);

    SanitizeProfile(*profile);
    EXPECT_EQ(BytesOfBlock(*profile), before);
}

} // namespace
} // namespace velmorant
