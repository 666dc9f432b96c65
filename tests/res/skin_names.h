#pragma once

#include <string_view>
#include <vector>

namespace velmorant::test {

// A control the program looks up by name, with the widget class the skin gives it. A name with
// "%d" stands for the names with the indices first..last.
struct BindingControl {
    std::string_view name;
    std::string_view class_name;
    int first = 0;
    int last = 0;
};

struct SkinBindings {
    std::string_view file;
    std::vector<BindingControl> controls;
};

// Every skin file that the program builds windows from, with the controls it looks up in it.
const std::vector<SkinBindings>& BindingControls();

// The controls of the settings page, which must sit inside the "MS_1_Page" container, and the
// main window's own controls, which must not.
const std::vector<BindingControl>& PageControls();
const std::vector<BindingControl>& MainWindowControls();

// Option groups whose members must be the only options of one parent, so that choosing one
// clears the others.
struct OptionGroup {
    std::string_view file;
    std::string_view pattern;
    int count;
};
const std::vector<OptionGroup>& OptionGroups();

// Language keys that the program itself asks for, and the menu items it acts on.
const std::vector<std::string_view>& ProgramLanguageKeys();
const std::vector<std::string_view>& ButtonMenuItems();

// Images that the program itself draws from the skin folder.
const std::vector<std::string_view>& ProgramImages();

} // namespace velmorant::test
