/*
 * Opens the message box over an owner window and checks that only OK gives 1 and that title and
 * message are the texts of the keys passed in. ShowMessageBox blocks, so Run first queues a timer
 * that fires inside the box's loop, finds the window by name, copies its texts into the fixture
 * and gives the answer.
 */
#include "dialogs/msg_wnd.h"

#include "tests/support/skin_resources.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace velmorant {
namespace {

class MsgWndTest : public testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        owner.Create(resources, nullptr, QString());
    }

    // Runs the box; `answer` acts on its shown window once it is open.
    int Run(const QString& message_key, std::function<void(QWidget& box)> answer)
    {
        QTimer::singleShot(0, [this, answer] {
            QWidget* box = testing::ShownWindow(QStringLiteral("msg_wnd"));
            ASSERT_NE(box, nullptr);
            // The texts are copied before the answer, which closes the box.
            shown_title = box->findChild<QLabel*>(QStringLiteral("warning_title"))->text();
            shown_message = box->findChild<QLabel*>(QStringLiteral("warning"))->text();
            answer(*box);
        });
        return ShowMessageBox(owner, QStringLiteral("warning_title_text"), message_key);
    }

    static void Click(QWidget& box, const char* button)
    {
        box.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }

    testing::OwnerWindow owner;
    QString shown_title;
    QString shown_message;
};

TEST_F(MsgWndTest, OnlyOkAccepts)
{
    struct Case {
        const char* how;
        std::function<void(QWidget&)> answer;
        int result;
    };
    const Case cases[] = {
        {"OK", [](QWidget& box) { Click(box, "btn_ok"); }, 1},
        {"Cancel", [](QWidget& box) { Click(box, "btn_cancel"); }, 0},
        {"closed by its frame", [](QWidget& box) { box.close(); }, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        EXPECT_EQ(Run(QStringLiteral("delete_profile_text"), test.answer), test.result);
        // The lookup goes by name, so a box still showing could be mistaken for the next case's.
        EXPECT_EQ(testing::ShownWindow(QStringLiteral("msg_wnd")), nullptr);
    }
}

TEST_F(MsgWndTest, ShowsTheTextsOfItsKeysAndTwoBoxesShareNothing)
{
    const auto ok = [](QWidget& box) { Click(box, "btn_ok"); };
    Run(QStringLiteral("delete_profile_text"), ok);
    EXPECT_EQ(shown_title, resources.GetText(u"warning_title_text"));
    EXPECT_EQ(shown_message, resources.GetText(u"delete_profile_text"));
    // Two empty texts would also compare equal, so this makes sure that the key really has a text.
    ASSERT_FALSE(shown_message.isEmpty());

    // A second key shows that no message is left over from the first box.
    Run(QStringLiteral("no_device_text"), ok);
    EXPECT_EQ(shown_message, resources.GetText(u"no_device_text"));
}

} // namespace
} // namespace velmorant
