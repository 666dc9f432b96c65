#pragma once

// The real main window skin with one settings group of the page in it, for the lighting and the
// options group tests: a page context that keeps every apply request and counts saves.

#include "page/page_context.h"
#include "page/settings_group.h"
#include "profile/profile_data.h"
#include "protocol/profile_session.h"
#include "tests/support/qt_test_environment.h"
#include "ui/control.h"
#include "ui/notification.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace velmorant::testing {

class FakePageContext final : public PageContext {
public:
    FakePageContext();

    ProfileSession& session() override { return session_; }
    void RequestApply() override { ++applies; }
    void RequestDeferredApply(int delay_ms) override { deferred_applies.push_back(delay_ms); }

    int applies = 0;
    std::vector<int> deferred_applies;
    int saves = 0;

private:
    ProfileSession session_;
};

class MainSkinWindow final : public ui::Window {
protected:
    QString GetWindowClassName() const override;
    QString GetSkinFile() const override;
};

// The page's place: what reaches "MS_1_Page" goes to the group and is kept.
class GroupPage final : public ui::VirtualWindow {
public:
    void Notify(const ui::Notification& notification) override;

    SettingsGroup* group = nullptr;
    std::vector<ui::Notification> received;
};

class GroupTest : public ::testing::Test {
protected:
    // Builds the skin, loads one default profile and shows it through `group`.
    void SetUpGroup(SettingsGroup& group);
    void TearDown() override;

    ui::Control& Find(const char* name) const;
    // The text a label or a button shows.
    std::string Shown(const char* name) const;
    // A user's click on a button, an option or a check box.
    void Click(const char* name) const;
    ProfileData Current() { return context.session().CurrentProfile(); }
    // Clears what earlier steps recorded.
    void ForgetRequests();

    ui::ResourceManager resources;
    MainSkinWindow window;
    GroupPage page;
    FakePageContext context;
};

// The two blocks differ in the bytes of one field at most: a copy of `expected` with that field
// taken from `actual` equals `actual`.
template <typename Field>
bool DiffersOnlyIn(const ProfileData& expected, const ProfileData& actual,
                   Field ProfileData::*field)
{
    ProfileData copy = expected;
    copy.*field = actual.*field;
    return std::memcmp(&copy, &actual, sizeof copy) == 0;
}

} // namespace velmorant::testing
