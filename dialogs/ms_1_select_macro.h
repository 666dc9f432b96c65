#pragma once

#include "dialogs/dialog_window.h"
#include "macro/macro_store.h"

#include <array>

namespace velmorant {

namespace ui {
class Control;
}

inline constexpr int kRepeatModes = 4;
inline constexpr int kMinRepeatCount = 1;
inline constexpr int kMaxRepeatCount = 255;

// The macro of a button and how it repeats: fill the fields, run it with RunModalDialog, and
// read them back when it returned 1 (selected_macro -1 when the user chose none).
class CMS_1_SelectMacro final : public DialogWindow {
public:
    explicit CMS_1_SelectMacro(const MacroList& macros);

    const MacroList& macro_list;
    int repeat_mode = 0; // option "repeat_1" .. "repeat_4" as 0..3
    int selected_macro = -1; // row of macro_list
    int repeat_count = 1; // 1..255, used by mode 0 only

protected:
    void OnSkinReady() override;
    void Notify(const ui::Notification& notification) override;
    void OnClick(const ui::Notification& notification) override;

private:
    void ShowRepeatMode();
    void TakeRepeatCount();

    ui::Control* ok_ = nullptr;
    ui::Control* cancel_ = nullptr;
    ui::Control* exit_ = nullptr;
    ui::Control* list_ = nullptr;
    std::array<ui::Control*, kRepeatModes> modes_{};
    ui::Control* count_row_ = nullptr;
    ui::Control* count_edit_ = nullptr;
};

} // namespace velmorant
