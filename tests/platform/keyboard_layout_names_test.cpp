/*
 * Checks that shell-style assignment text and a layout argument of the form layout:variant are
 * turned into keyboard layout names, with defaults for what is absent.
 */
#include "platform/keyboard_layout_names.h"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

TEST(KeyboardLayoutNames, ReadsTheSystemConfigurationFile)
{
    const KeyboardLayoutNames names = ParseKeyboardConfiguration(
        "# KEYBOARD CONFIGURATION FILE\n"
        "\n"
        "XKBMODEL=\"pc104\"\r\n"
        "  XKBLAYOUT='fr,us'\n"
        "export XKBVARIANT=azerty # the old one\n"
        "XKBOPTIONS=\"grp:alt_shift_toggle\"\n"
        "#XKBLAYOUT=\"de\"\n"
        "BACKSPACE=\"guess\"");
    // The quotes, the carriage return, the export prefix and the trailing remark are all dropped,
    // and the later commented-out layout "de" does not override "fr,us".
    EXPECT_EQ(names, (KeyboardLayoutNames{"pc104", "fr,us", "azerty", "grp:alt_shift_toggle"}));
}

TEST(KeyboardLayoutNames, KeepsDefaultsForWhatTheFileLacks)
{
    EXPECT_EQ(ParseKeyboardConfiguration(""), KeyboardLayoutNames{});
    EXPECT_EQ(ParseKeyboardConfiguration("XKBLAYOUT=\"de\"").model, "pc105");
}

TEST(KeyboardLayoutNames, SplitsTheLayoutArgument)
{
    EXPECT_EQ(ParseLayoutArgument("fr"), (KeyboardLayoutNames{.layout = "fr"}));
    EXPECT_EQ(ParseLayoutArgument("de:nodeadkeys"),
              (KeyboardLayoutNames{.layout = "de", .variant = "nodeadkeys"}));
    // A layout is required: an empty argument or a variant alone gives no names.
    EXPECT_EQ(ParseLayoutArgument(""), std::nullopt);
    EXPECT_EQ(ParseLayoutArgument(":dvorak"), std::nullopt);
}

} // namespace
} // namespace velmorant
