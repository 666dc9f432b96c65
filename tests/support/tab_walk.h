#pragma once

#include <QAccessible>
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace velmorant::testing {

// What a keyboard user reaches in the active window `root`: every control that takes focus,
// each once per round of Tab (of an option group one option; arrows move within it), and each
// with a name a screen reader can say. Returns the controls in the order Tab reached them.
inline std::vector<QWidget*> ExpectTabReachesEveryControlNamed(QWidget& root)
{
    std::set<QWidget*> focusable;
    std::set<QWidget*> option_groups;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&root) || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() != nullptr)
            continue;
        if (qobject_cast<QRadioButton*>(widget) != nullptr)
            option_groups.insert(widget->parentWidget());
        else
            focusable.insert(widget);
    }
    EXPECT_FALSE(focusable.empty() && option_groups.empty());

    std::vector<QWidget*> reached;
    QWidget* first = nullptr;
    for (std::size_t step = 0; step < 2 * (focusable.size() + option_groups.size()) + 2; ++step) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &root,
                        Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr) {
            ADD_FAILURE() << "Tab left no control with focus";
            return reached;
        }
        if (now == first)
            break;
        if (first == nullptr)
            first = now;
        reached.push_back(now);
    }
    std::set<QWidget*> reached_set(reached.begin(), reached.end());
    EXPECT_EQ(reached_set.size(), reached.size()) << "a control is reached twice in one round";
    for (QWidget* widget : focusable)
        EXPECT_TRUE(reached_set.contains(widget)) << widget->objectName().toStdString();
    for (QWidget* group : option_groups)
        EXPECT_TRUE(std::any_of(reached.begin(), reached.end(),
                                [group](QWidget* w) { return w->parentWidget() == group; }))
            << "no option of " << group->objectName().toStdString();
    for (QWidget* widget : reached) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible == nullptr) {
            ADD_FAILURE() << widget->objectName().toStdString() << " is not accessible";
            continue;
        }
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
            << widget->objectName().toStdString() << " (" << widget->metaObject()->className()
            << ") has no accessible name";
    }
    return reached;
}

} // namespace velmorant::testing
