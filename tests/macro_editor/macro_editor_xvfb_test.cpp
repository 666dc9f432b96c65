#include "abi/messages.h"
#include "platform/hook_library.h"
#include "platform/xkb_keyboard_layout.h"
#include "tests/macro_editor/macro_editor_fixture.h"
#include "tests/support/recording_window.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/xvfb_application.h"
#include "tests/support/xvfb_server.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace velmorant {
namespace {

using namespace std::chrono_literals;
using testing::Step;
using testing::StepsOf;

constexpr auto kPatience = 5s;

// Hook.so's entry points, with every message it posts to the editor counted on the way, so that
// a test sees whether anything still arrives once the hook should be gone.
struct CountingHook {
    static HookTable real;
    static VelmorantWindow target;
    static std::atomic<int> posted;

    static void Post(void*, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
    {
        ++posted;
        target.post_message(target.context, message, wparam, lparam);
    }
    static int Install(const VelmorantWindow* window)
    {
        target = *window;
        const VelmorantWindow counting{Post, nullptr};
        return real.installhook(&counting);
    }
    static HookTable Table()
    {
        HookTable table = real;
        table.installhook = Install;
        return table;
    }
};

HookTable CountingHook::real;
VelmorantWindow CountingHook::target;
std::atomic<int> CountingHook::posted{0};

class MacroEditorXvfbTest : public testing::MacroEditorTest {
protected:
    void SetUp() override
    {
        MacroEditorTest::SetUp();
        ASSERT_TRUE(library_.Load(testing::RuntimeFolder() / "Hook.so"));
        CountingHook::real = library_.table();
        CountingHook::posted = 0;
        hook_table = CountingHook::Table();
        real_layout_ = XkbKeyboardLayout::Active();
        ASSERT_NE(real_layout_, nullptr);
        services.layout = real_layout_.get();
        services.tick_count = {};
        macros.push_back(std::make_unique<MacroRecord>(testing::MacroWith(u"Typed", {})));
        Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->widget()));
        SelectMacro(0);
    }

    void TearDown() override
    {
        MacroEditorTest::TearDown();
        library_.Unload();
    }

    bool Xdotool(const std::string& commands) { return testing::XdotoolWhileRunning(commands); }

    std::string CentreOf(const char* name) { return testing::CentreOf(Widget(name)); }

    // Waits until the editor's event count reaches `count` or the patience runs out.
    bool WaitForEvents(int count)
    {
        return QTest::qWaitFor([&] { return editor->work_count() >= count; }, 5000);
    }

    // Clicks record with the real pointer and moves it off the button, which lets the mouse
    // buttons into the recording.
    void StartRecordingByMouse()
    {
        ASSERT_TRUE(Xdotool("mousemove " + CentreOf("ms_1_macro_record_btn") + " click 1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->recording(); }, 5000));
        ASSERT_TRUE(Xdotool("mousemove 20 20"));
    }

    // Proof that the X server has delivered everything pressed so far: a window of the test's
    // own, hooked afterwards, gets its key.
    void SyncWithTheServer()
    {
        testing::RecordingWindow probe{kPatience};
        const VelmorantWindow handle = probe.handle();
        ASSERT_EQ(CountingHook::real.installhook(&handle), 1);
        CountingHook::real.enablehook(1);
        ASSERT_TRUE(testing::Xdotool("key z", kPatience));
        EXPECT_TRUE(probe.WaitFor({MSG_HOOK_EVENT, 0x5A, 1}));
        CountingHook::real.removehook();
        CountingHook::real.enablehook(0);
        QTest::qWait(50);
    }

    HookLibrary library_;
    std::unique_ptr<XkbKeyboardLayout> real_layout_;
};

TEST_F(MacroEditorXvfbTest, RecordsTypedKeysAndClicksAndStopsByItselfAtFortySixEvents)
{
    Click("ms_1_no_delay_btn");
    ASSERT_NO_FATAL_FAILURE(StartRecordingByMouse());
    // "c" is held long enough for the server's auto-repeat; the clicks land outside the editor.
    ASSERT_TRUE(Xdotool("key a key b keydown c sleep 0.8 keyup c click 1 click 3"));
    ASSERT_TRUE(WaitForEvents(10));
    const std::vector<Step> expected = {{0x04, 1, 10}, {0x04, 2, 10}, {0x05, 1, 10}, {0x05, 2, 10},
                                        {0x06, 1, 10}, {0x06, 2, 10}, {241, 1, 10},  {241, 2, 10},
                                        {242, 1, 10},  {242, 2, 10}};
    EXPECT_TRUE(editor->recording());
    EXPECT_EQ(editor->work_count(), 10);

    std::string keys;
    for (int i = 0; i < 20; ++i)
        keys += i % 2 ? " key d" : " key e";
    ASSERT_TRUE(Xdotool(keys));
    ASSERT_TRUE(WaitForEvents(46));
    EXPECT_FALSE(editor->recording());
    EXPECT_FALSE(editor->hook_installed());
    EXPECT_EQ(macros[0]->event_count, 46);
    std::vector<Step> recorded = StepsOf(*macros[0]);
    recorded.resize(expected.size());
    EXPECT_EQ(recorded, expected);

    // Gone after the stop: nothing more reaches the editor.
    const int posted = CountingHook::posted;
    ASSERT_TRUE(Xdotool("key a click 1"));
    ASSERT_NO_FATAL_FAILURE(SyncWithTheServer());
    EXPECT_EQ(CountingHook::posted, posted);
}

TEST_F(MacroEditorXvfbTest, RealDelaysAreMeasuredAndTheHookGoesWithTheWindow)
{
    Click("ms_1_record_delay_btn");
    ASSERT_NO_FATAL_FAILURE(StartRecordingByMouse());
    ASSERT_TRUE(Xdotool("key a sleep 0.4 key b"));
    ASSERT_TRUE(WaitForEvents(4));

    const int posted = CountingHook::posted;
    Close(); // during the recording: what was recorded is kept
    ASSERT_EQ(macros[0]->event_count, 4);
    const int pause = std::get<2>(StepsOf(*macros[0])[1]);
    EXPECT_GE(pause, 350);
    EXPECT_LT(pause, 2000);
    EXPECT_LT(std::get<2>(StepsOf(*macros[0])[0]), 350);

    ASSERT_TRUE(Xdotool("key a click 1"));
    ASSERT_NO_FATAL_FAILURE(SyncWithTheServer());
    EXPECT_EQ(CountingHook::posted, posted);
}

} // namespace
} // namespace velmorant
