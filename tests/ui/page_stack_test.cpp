/*
 * Checks that PageStack takes its size from the page it shows and leaves the hidden pages alone.
 * Counting pages record whether a layout asked them, and a wrapped label checks the height that
 * depends on the width.
 */
#include "ui/page_stack.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

namespace velmorant::ui::testing {
namespace {

// A page that counts how often a layout asks it for its room.
class CountingPage final : public QWidget {
public:
    explicit CountingPage(QSize room) : room_(room) {}

    // The hints are const, so the counter they raise is mutable. The minimum is half the room,
    // which keeps the two answers apart: 100 by 50 gives 50 by 25.
    QSize sizeHint() const override
    {
        ++asked;
        return room_;
    }
    QSize minimumSizeHint() const override
    {
        ++asked;
        return room_ / 2;
    }

    mutable int asked = 0;

private:
    QSize room_;
};

TEST(PageStackTest, TheShownPageAloneIsAskedForItsRoomAndAnotherOnceItIsShown)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the layout hands it to the window, which deletes it.
    auto* stack = new PageStack;
    layout->addWidget(stack);
    auto* shown = new CountingPage({100, 50});
    auto* other = new CountingPage({400, 300});
    stack->addWidget(shown);
    stack->addWidget(other);
    // A word-wrapped text on a page not shown gives the stack no height for its width.
    auto* wrapped = new QLabel(QStringLiteral("a long text that wraps"), other);
    wrapped->setWordWrap(true);

    EXPECT_EQ(layout->sizeHint(), QSize(100, 50));
    EXPECT_EQ(layout->minimumSize(), QSize(50, 25));
    EXPECT_FALSE(stack->hasHeightForWidth());
    EXPECT_GT(shown->asked, 0);
    // A plain QStackedWidget would take the largest hint of all its pages and so ask this one too.
    EXPECT_EQ(other->asked, 0);

    // The layout caches its sizes, so the switch must also make it ask again, or the old 100 by 50
    // would remain.
    stack->setCurrentIndex(1);
    EXPECT_EQ(layout->sizeHint(), QSize(400, 300));
    EXPECT_EQ(layout->minimumSize(), QSize(200, 150));
    EXPECT_GT(other->asked, 0);
}

TEST(PageStackTest, ThePageShownGivesItsHeightForWidthWithTheStacksFrame)
{
    PageStack stack;
    stack.setContentsMargins(3, 4, 3, 4);
    auto* page = new QWidget;
    auto* label = new QLabel(QStringLiteral("one two three four five six seven eight nine ten"));
    label->setWordWrap(true);
    (new QVBoxLayout(page))->addWidget(label);
    stack.addWidget(page);

    ASSERT_TRUE(stack.hasHeightForWidth());
    // The side margins of 3 leave the page 86 - 6 = 80 of the width, and the top and bottom
    // margins of 4 add 8 to the height it asks for.
    EXPECT_EQ(stack.heightForWidth(86), page->heightForWidth(80) + 8);
    EXPECT_EQ(stack.sizeHint(), page->sizeHint() + QSize(6, 8));
}

} // namespace
} // namespace velmorant::ui::testing
