/*
 * Follows a menu from its XML file to the message its owner receives. ParseMenuFile turns the file
 * into items or an error, and PopupMenu shows them and closes when one is chosen. The choice is
 * posted, so the owner gets MSG_MENU_CLICK when events are next processed, and the tests must
 * process events before they look at the commands. The last test covers the numbers that clicks on
 * the tray icon are turned into.
 */
#include "abi/messages.h"
#include "tests/support/qt_test_environment.h"
#include "ui/menu_command.h"
#include "ui/menu_file.h"
#include "ui/popup_menu.h"
#include "ui/tray_icon.h"

namespace velmorant::ui::testing {
namespace {

// Keeps each menu command while it is valid, inside the message.
class MenuOwner final : public TestWindow {
public:
    // Holds copies, which stay readable after the handler has returned.
    std::vector<MenuCommand> commands;

protected:
    std::intptr_t HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                      std::intptr_t lparam, bool& handled) override
    {
        // For this message wparam is the address of a MenuCommand. The base is still called
        // afterwards, so the message is also recorded in messages.
        if (message == MSG_MENU_CLICK)
            commands.push_back(*reinterpret_cast<const MenuCommand*>(wparam));
        return TestWindow::HandleCustomMessage(message, wparam, lparam, handled);
    }
};

class MenuTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        ASSERT_TRUE(owner.Create(resources, nullptr, QString()));
    }

    MenuOwner owner;
};

TEST_F(MenuTest, ChosenItemReachesTheOwnerAsMenuClickAfterTheMenuCloses)
{
    PopupMenu menu(owner, u"traymenu.xml", QStringLiteral("button 3"));
    ASSERT_TRUE(menu.IsLoaded());
    menu.Popup(QPoint(10, 10));
    EXPECT_TRUE(menu.IsOpen());

    ASSERT_TRUE(menu.Choose(u"ms_1_forward"));
    EXPECT_FALSE(menu.IsOpen());
    // Choosing has closed the menu but told the owner nothing yet. The command waits in the event
    // queue until the next line runs it.
    EXPECT_TRUE(owner.commands.empty());
    QCoreApplication::processEvents();

    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0].name, QStringLiteral("ms_1_forward"));
    EXPECT_EQ(owner.commands[0].text, QStringLiteral("Forward"));
    // The string given to the constructor comes back unchanged with the command, which lets an
    // owner tell for what the menu was opened.
    EXPECT_EQ(owner.commands[0].user_data, QStringLiteral("button 3"));
    ASSERT_EQ(owner.messages.size(), 1u);
    EXPECT_EQ(owner.messages[0].message, MSG_MENU_CLICK);
}

TEST_F(MenuTest, HiddenItemsAreNotCountedNorChosen)
{
    PopupMenu menu(owner, u"traymenu.xml");
    EXPECT_EQ(menu.VisibleItemCount(), 3);
    // A hidden item is refused just like a name that does not exist. Neither posts anything, so
    // the exit command is the single one that arrives.
    EXPECT_FALSE(menu.Choose(u"ms_1_hidden"));
    EXPECT_FALSE(menu.Choose(u"no_such_item"));
    EXPECT_TRUE(menu.Choose(u"exit"));
    QCoreApplication::processEvents();
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0].name, QStringLiteral("exit"));
}

TEST_F(MenuTest, OwnerMayReplaceTheMenuFromItsHandler)
{
    auto menu = std::make_unique<PopupMenu>(owner, u"traymenu.xml");
    menu->Choose(u"configuration");
    // The new menu is built first, then the old one is destroyed while its command is still
    // queued. The command must therefore carry its own data and not refer back to the menu.
    menu = std::make_unique<PopupMenu>(owner, u"traymenu.xml");
    QCoreApplication::processEvents();
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0].name, QStringLiteral("configuration"));
}

// Construction does not fail on a missing file. It logs one warning and leaves a menu without
// items, so IsLoaded is the way to notice.
TEST_F(MenuTest, MissingMenuFileGivesAnEmptyMenu)
{
    WarningLog log;
    PopupMenu menu(owner, u"MS/MS_1/ms_1_menu.xml");
    EXPECT_FALSE(menu.IsLoaded());
    EXPECT_EQ(menu.VisibleItemCount(), 0);
    EXPECT_EQ(log.messages().size(), 1);
}

TEST(MenuFileTest, ReadsItemsSeparatorsAndSubItems)
{
    const MenuFile file = ParseMenuFile(R"(<?xml version="1.0"?>
        <!-- the tray menu -->
        <menu>
          <item name="configuration" text="configuration_text"/>
          <separator/>
          <item text="more_text" visible="true">
            <item name="ms_1_click" text="left_click_text"/>
            <item name="ms_1_menu" text="right_click_text" visible="false"/>
          </item>
        </menu>)");
    ASSERT_EQ(file.error, QString());
    // The separator takes a place of its own among the top items, and sub-items count under their
    // parent, which makes three here and not five.
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].name, QStringLiteral("configuration"));
    EXPECT_EQ(file.items[0].text_key, QStringLiteral("configuration_text"));
    EXPECT_TRUE(file.items[1].separator);
    ASSERT_EQ(file.items[2].children.size(), 2u);
    EXPECT_EQ(file.items[2].children[1].name, QStringLiteral("ms_1_menu"));
    // The parser keeps a hidden item and marks it, leaving it to the menu to pass over it.
    EXPECT_FALSE(file.items[2].children[1].visible);
}

TEST(MenuFileTest, MalformedFilesGiveNoItemsAndTheLineAtFault)
{
    const struct {
        const char* content;
        const char* error;
    } cases[] = {
        {"", "line 1"},
        {"<items/>", "not <menu>"},
        {"<menu>\n<item name='a'/>\n<entry/>\n</menu>", "line 3: unknown element <entry>"},
        {"<menu>\n<item name='a' caption='x'/>\n</menu>", "line 2: unknown attribute caption"},
        {"<menu>\n<item text='t'/>\n</menu>", "line 2: an item without sub-items needs a name"},
        {"<menu>\n<item name='a' visible='no'/>\n</menu>", "line 2: visible is true or false"},
        {"<menu>\n<separator name='s'/>\n</menu>", "line 2: a separator takes no attributes"},
        {"<menu kind='tray'/>", "takes no attributes"},
        {"<menu>\n<item name='a'>\n</menu>", "line 3"},
        {"<menu/>\n<menu/>", "line 2"},
    };
    for (const auto& entry : cases) {
        const MenuFile file = ParseMenuFile(QByteArray(entry.content));
        EXPECT_TRUE(file.items.empty()) << entry.content;
        // Looks for a part of the message, so that the wording around it, which may come from the
        // XML reader, is free to differ.
        EXPECT_TRUE(file.error.contains(QString::fromLatin1(entry.error)))
            << entry.content << " -> " << file.error.toStdString();
    }
}

TEST(TrayIconTest, ClicksArriveAsTheirMouseMessages)
{
    EXPECT_EQ(MouseMessageOf(QSystemTrayIcon::Trigger), 0x202);
    EXPECT_EQ(MouseMessageOf(QSystemTrayIcon::Context), 0x205);
    EXPECT_EQ(MouseMessageOf(QSystemTrayIcon::DoubleClick), 0x203);
    EXPECT_EQ(MouseMessageOf(QSystemTrayIcon::MiddleClick), 0x208);
    // A reason that is no known click gives 0, unlike the four above, which each have a number of
    // their own.
    EXPECT_EQ(MouseMessageOf(QSystemTrayIcon::Unknown), 0);
}

} // namespace
} // namespace velmorant::ui::testing
