// A macro recorded in the editor with the real input hook and assigned to a button through the
// macro selection dialog reaches the virtual mouse as velmorantctl says it must: the program's
// window in-process on an X server of the test's own, with xdotool typing.

#include "app/main_wnd.h"
#include "page/apply_ring.h"
#include "page/button_assignment_group.h"
#include "profile/profile_store.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_mouse_process.h"
#include "tests/support/xvfb_server.h"
#include "ui/control.h"
#include "ui/popup_menu.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace velmorant {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Well above a full apply by cable under the sanitizers.
constexpr int kPatienceMs = 30000;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);)
        lines.push_back(line);
    return lines;
}

std::string FileText(const fs::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ClickChild(QWidget& window, const char* name)
{
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Runs `act` on the window whose skin's top widget has this name once it shows, from inside
// whatever modal loop shows it.
void WhenShown(const char* root_name, std::function<void(QWidget&)> act)
{
    auto* watcher = new QTimer;
    QObject::connect(watcher, &QTimer::timeout, [watcher, root_name, act] {
        QWidget* shown = testing::ShownWindow(QString::fromLatin1(root_name));
        if (shown == nullptr)
            return;
        watcher->stop();
        watcher->deleteLater();
        act(*shown);
    });
    watcher->start(10);
}

class MacroEndToEndTest : public testing::ProgramSkinTest {
protected:
    void SetUp() override
    {
        ProgramSkinTest::SetUp();
        RegisterApplyRing(resources);
    }
};

TEST_F(MacroEndToEndTest, ARecordedMacroOnAButtonReachesTheMouseAsVelmorantctlReportsIt)
{
    testing::TempFolder folder;
    const fs::path log = folder.path() / "writes.log";
    testing::VirtualMouseProcess mouse(folder.path() / "mouse.sock",
                                       {"--cable", "--log", log.string()});
    ASSERT_TRUE(mouse.running());
    setenv("VELMORANT_VIRTUAL_MOUSE", mouse.socket().c_str(), 1);
    const fs::path runtime = testing::RuntimeFolder();
    const fs::path data = folder.path() / "Data";
    auto window = std::make_unique<CMainWnd>(MainWndOptions{
        .exe_folder = runtime,
        .page = {.exe_folder = runtime,
                 .data_folder = data,
                 .ble_mouse_present = [] { return false; }},
        .watch_devices = false,
    });
    ASSERT_TRUE(window->Create(resources, nullptr, QString(), ui::kWindowFrameless));
    // The mouse and Hook.so come once the window has drawn its first frame.
    window->ShowWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->device_connected() == 1; }, kPatienceMs));

    // Recorded with no delays, so that the macro does not depend on the machine's speed.
    bool recorded = false;
    WhenShown("macro_wnd", [&](QWidget& editor) {
        ClickChild(editor, "ms_1_no_delay_btn");
        ClickChild(editor, "ms_1_macro_record_btn");
        EXPECT_TRUE(testing::Xdotool("key a key b", 5s));
        auto* events = editor.findChild<QListWidget*>(QStringLiteral("ms_1_macro_action_list"));
        recorded = QTest::qWaitFor([&] { return events->count() == 4; }, kPatienceMs);
        ClickChild(editor, "ms_1_macro_record_btn");
        ClickChild(editor, "btn_exit");
    });
    QTest::mouseClick(&window->FindControl(u"ms_1_btn_macro")->widget(), Qt::LeftButton);
    ASSERT_TRUE(recorded);
    ASSERT_EQ(window->page().macros().size(), 1u);

    bool assigned = false;
    WhenShown("select_macro_wnd", [&](QWidget& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("list_macro"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        ClickChild(dialog, "btn_ok");
        assigned = true;
    });
    QTest::mouseClick(&window->FindControl(u"ms_1_btn_key_5")->widget(), Qt::LeftButton);
    ui::PopupMenu* menu = window->page().buttons().button_menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->Choose(QStringLiteral("ms_1_select_macro")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return assigned; }, kPatienceMs));

    const MacroRecord& macro = *window->page().macros().front();
    EXPECT_EQ(macro.event_count, 4);
    EXPECT_EQ(macro.events[0].key_code, 0x04);
    EXPECT_EQ(macro.events[3].key_code, 0x05);

    // What velmorantctl sends by cable for the profile as the program saved it (the macro
    // report's three chunks) is what the mouse got.
    const fs::path saved = folder.path() / "saved.pro";
    std::vector<std::string> expected;
    const auto mouse_got_what_velmorantctl_sends = [&] {
        const testing::Bytes store = testing::ReadBytes(ProfileStorePath(data));
        if (store.size() < kProfileHeadSize + kProfileDataSize)
            return false;
        const auto profile = store.begin() + kProfileHeadSize;
        testing::WriteBytes(saved, testing::Bytes(profile, profile + kProfileDataSize));
        const testing::Finished reports = testing::RunToEnd(
            {(runtime / "velmorantctl").string(), "reports", "--wire", "cable", saved.string()});
        expected.clear();
        for (const std::string& line : Lines(reports.output))
            if (line.starts_with("09 "))
                expected.push_back("cable " + line);
        const std::vector<std::string> received = Lines(FileText(log));
        return reports.exit_code == 0 && expected.size() == 3 &&
               std::all_of(expected.begin(), expected.end(), [&](const std::string& chunk) {
                   return std::find(received.begin(), received.end(), chunk) != received.end();
               });
    };
    EXPECT_TRUE(QTest::qWaitFor(mouse_got_what_velmorantctl_sends, kPatienceMs))
        << expected.size() << " chunks expected";
    window.reset();
    unsetenv("VELMORANT_VIRTUAL_MOUSE");
}

} // namespace
} // namespace velmorant
