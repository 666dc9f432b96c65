/*
 * Opens the profile name dialog over an owner window and checks which names it refuses, what ends
 * it and which name it hands back. Run builds a new dialog, arranges the user's actions for the
 * moment it shows, and blocks until it closes. It then copies result_name into the fixture,
 * because the dialog is gone by the time a test looks. The check for taken names goes through a
 * callback into the fixture's list, which holds just "Profile A".
 */
#include "dialogs/ms_1_profile_name.h"

#include "profile/name_rules.h"
#include "profile/profile_store.h"
#include "tests/support/answer_dialog.h"
#include "tests/support/new_profile.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string_view>

namespace velmorant {
namespace {

using testing::AnswerMessageBox;
using testing::ClickButton;
using testing::WhenShown;

class ProfileNameTest : public testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the owner is created from its resources.
        ProgramSkinTest::SetUp();
        owner.Create(resources, nullptr, QString());
        profiles.push_back(testing::NamedProfile(u"Profile A"));
    }

    // Runs a new dialog, as each use does; `act` works on its shown window.
    int Run(std::function<void(QWidget& dialog)> act)
    {
        CMS_1_ProfileName dialog;
        dialog.title_key = QStringLiteral("profile_name_2_text");
        dialog.name_taken = [this](std::u16string_view name) { return NameExists(profiles, name); };
        WhenShown(QStringLiteral("profile_name_wnd"), std::move(act));
        const int result = RunModalDialog(dialog, owner);
        result_name = dialog.result_name;
        return result;
    }

    static void Type(QWidget& dialog, const QString& text)
    {
        dialog.findChild<QLineEdit*>(QStringLiteral("edit_name"))->setText(text);
    }

    testing::OwnerWindow owner;
    ProfileList profiles;
    QString result_name;
    std::vector<QString> messages;
};

TEST_F(ProfileNameTest, RefusedNamesKeepTheDialogOpenWithTheirWarning)
{
    struct Case {
        const char* name;
        const char* warning;
    };
    // An empty name has a warning of its own; the other two differ from "Profile A" only in case
    // and count as taken.
    const Case cases[] = {
        {"", "warn_name_1_text"},
        {"profile a", "warn_name_2_text"},
        {"PROFILE A", "warn_name_2_text"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        messages.clear();
        bool still_open = false;
        const int result = Run([&](QWidget& shown) {
            Type(shown, QString::fromLatin1(test.name));
            // Arranged before the click, because the click opens the warning, which has to be
            // answered before the test can go on.
            AnswerMessageBox(messages);
            ClickButton(shown, "btn_ok");
            // Taken before Cancel ends the dialog. The 0 that Run returns comes from that Cancel,
            // so this flag is what shows that OK was refused.
            still_open = shown.isVisible();
            ClickButton(shown, "btn_cancel");
        });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(still_open);
        EXPECT_EQ(messages,
                  std::vector<QString>{resources.GetText(QString::fromLatin1(test.warning))});
        EXPECT_TRUE(result_name.isEmpty());
    }
}

TEST_F(ProfileNameTest, CancelTheExitButtonAndEscapeReturnZeroAndNoName)
{
    for (const char* button : {"btn_cancel", "btn_exit", "Escape"}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(Run([button](QWidget& shown) {
                      // The name would be accepted, so an empty result_name shows that it was
                      // dropped on leaving.
                      Type(shown, QStringLiteral("Free"));
                      if (std::string_view(button) == "Escape")
                          QTest::keyClick(shown.findChild<QLineEdit*>(QStringLiteral("edit_name")),
                                          Qt::Key_Escape);
                      else
                          ClickButton(shown, button);
                  }),
                  0);
        EXPECT_TRUE(result_name.isEmpty());
    }
}

TEST_F(ProfileNameTest, AFreeNameIsAcceptedByOkOrReturnAndKeptWithinTheNameField)
{
    EXPECT_EQ(Run([](QWidget& shown) {
                  Type(shown, QStringLiteral(" Profile A "));
                  ClickButton(shown, "btn_ok");
              }),
              1);
    EXPECT_EQ(result_name, QStringLiteral(" Profile A ")) << "spaces make it another name";

    EXPECT_EQ(Run([](QWidget& shown) {
                  auto* edit = shown.findChild<QLineEdit*>(QStringLiteral("edit_name"));
                  edit->setText(QString(150, QLatin1Char('x')));
                  // Emitting the signal stands in for the Return key and takes the accepting path
                  // without btn_ok.
                  Q_EMIT edit->returnPressed();
              }),
              1);
    // Of the 150 characters set, the first 99 are kept, and the name is accepted without a
    // warning.
    EXPECT_EQ(result_name, QString(99, QLatin1Char('x')));
}

} // namespace
} // namespace velmorant
