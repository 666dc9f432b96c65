#pragma once

#include "dialogs/dialog_window.h"

#include <QString>

#include <functional>
#include <string_view>

namespace velmorant {

// Asks for the name of a new profile, or a new name for the current one. It refuses an empty
// name and a name the profile list already has, each with a message box, and stays open then.
class CMS_1_ProfileName final : public DialogWindow {
public:
    CMS_1_ProfileName();

    // "profile_name_1_text" for a new profile, "profile_name_2_text" for a new name.
    QString title_key;
    // The profile list's answer to whether a name is taken (without regard to case).
    std::function<bool(std::u16string_view name)> name_taken;
    // The accepted name once the dialog closed with 1; empty otherwise.
    QString result_name;

protected:
    void OnSkinReady() override;
    void Notify(const ui::Notification& notification) override;
    void OnClick(const ui::Notification& notification) override;

private:
    void Accept();

    ui::Control* edit_name_ = nullptr;
};

} // namespace velmorant
