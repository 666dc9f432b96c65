#pragma once

#include "macro/macro_store.h"
#include "macro_editor/ms_1_macro.h"
#include "platform/hook_library.h"
#include "tests/keys/fake_keyboard_layout.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/skin_resources.h"
#include "tests/support/temp_folder.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace velmorant::testing {

// An event as the tests write and compare them: key code, action, delay.
using Step = std::tuple<int, int, int>;

MacroRecord MacroWith(std::u16string_view name, const std::vector<Step>& steps);
std::vector<Step> StepsOf(const MacroRecord& macro);

// What a row of the event list shows.
struct EventRow {
    QString key;
    QString action;
    QString delay;
    bool operator==(const EventRow&) const = default;
};
void PrintTo(const EventRow& row, std::ostream* out);

// The hook library's entry points, keeping the calls made in their order.
struct FakeHook {
    static std::vector<std::string> calls;
    static HookTable Table();
};

// The editor on the program's skin, over macros in a data folder of the test's own; the clock
// moves only when the test says.
class MacroEditorTest : public ProgramSkinTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Open();
    void Close();

    QWidget& Widget(const char* name) const;
    ui::Control& Control(const char* name) const;
    void Click(const char* name);
    void SelectMacro(int row);
    void SelectEvent(int row);
    // Types the text into an edit and moves the focus away, as a user leaving the edit does.
    void Enter(const char* edit, const QString& text);
    void FocusIn(const char* edit);
    void FocusOut(const char* edit);
    // Answers the next message box with OK or Cancel once it shows; the key it showed is kept.
    void AnswerMessageBox(bool ok);
    void Hook(std::uintptr_t wparam, std::intptr_t lparam);

    std::vector<EventRow> Rows() const;
    int SelectedRow() const;

    TempFolder data;
    MacroList macros;
    FakeKeyboardLayout layout{{{0x41, 0x1E, u"a"}, {0x42, 0x30, u"b"}, {0x43, 0x2E, u"c"}}};
    FakeFileDialogs file_dialogs;
    RecorderMemory memory;
    std::uint32_t tick = 5000;
    HookTable hook_table = FakeHook::Table();
    // Fakes unless a test puts real ones in before Open.
    MacroEditorServices services;
    OwnerWindow owner;
    std::unique_ptr<CMS_1_Macro> editor;
    QString message_shown;
};

} // namespace velmorant::testing
