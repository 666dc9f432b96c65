/*
 * Runs the macro editor window in a test with a fake hook table, clock and file dialogs, and works
 * it through its widgets, found by object name. SetUp fills the services and creates the owner
 * window; a test then fills macros and calls Open, which stores them and shows the editor. Hook
 * messages go straight into the editor, while the calls it makes on the fake hook table land in
 * one static log that SetUp empties. Rows and SelectedRow read back what the event list shows.
 */
#include "tests/macro_editor/macro_editor_fixture.h"

#include "abi/messages.h"
#include "ui/control.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <ostream>

namespace velmorant::testing {

namespace {

int Installhook(const VelmorantWindow*)
{
    FakeHook::calls.emplace_back("installhook");
    return 1;
}

// The name is a template argument, so each instantiation is a plain function that needs no context
// and still logs its own name.
template <const char* Name>
int Call()
{
    FakeHook::calls.emplace_back(Name);
    return 1;
}

template <const char* Name>
int Switch(int on)
{
    // The argument goes into the log too: Switch<kEnable>(1) adds "enablehook(1)".
    FakeHook::calls.push_back(std::string(Name) + "(" + std::to_string(on) + ")");
    return 1;
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kInstallMouse[] = "installmousehook";
constexpr char kRemoveMouse[] = "removemousehook";
constexpr char kRemove[] = "removehook";
constexpr char kEnableMouse[] = "enablemousehook";
constexpr char kEnable[] = "enablehook";
constexpr char kWheel[] = "mousewheelenable";

} // namespace

std::vector<std::string> FakeHook::calls;

HookTable FakeHook::Table()
{
    // Filled by position, so the order must follow HookTable's fields; two entries of the same
    // signature could be swapped and still compile, logging wrong names.
    return {Call<kInstallMouse>, Call<kRemoveMouse>, Switch<kEnableMouse>, Installhook,
            Call<kRemove>,       Switch<kEnable>,    Switch<kWheel>};
}

MacroRecord MacroWith(std::u16string_view name, const std::vector<Step>& steps)
{
    // Value-initialised, so the slots past the last step hold no leftovers; steps must fit the
    // record's event array.
    MacroRecord macro{};
    macro.name.set(name);
    macro.event_count = static_cast<std::int32_t>(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto [code, action, delay] = steps[i];
        macro.events[i] = {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(action),
                           static_cast<std::uint16_t>(delay)};
    }
    return macro;
}

std::vector<Step> StepsOf(const MacroRecord& macro)
{
    std::vector<Step> steps;
    for (int i = 0; i < macro.event_count; ++i)
        steps.emplace_back(macro.events[i].key_code, macro.events[i].action,
                           std::uint16_t{macro.events[i].delay_ms});
    return steps;
}

void PrintTo(const EventRow& row, std::ostream* out)
{
    *out << '{' << row.key.toStdString() << ", " << row.action.toStdString() << ", "
         << row.delay.toStdString() << '}';
}

void MacroEditorTest::SetUp()
{
    ProgramSkinTest::SetUp();
    FakeHook::calls.clear();
    services.data_folder = data.path();
    services.layout = &layout;
    services.file_dialogs = &file_dialogs;
    services.memory = &memory;
    // Reads tick at the moment of the call, so a test moves the clock by changing the member.
    services.tick_count = [this] { return tick; };
    owner.Create(resources, nullptr, QString());
}

void MacroEditorTest::TearDown()
{
    // The editor goes first, while the owner window and the services it was given still exist.
    Close();
    ProgramSkinTest::TearDown();
}

void MacroEditorTest::Open()
{
    // As the page would have them: loaded from the store, so the store holds them too.
    SaveMacros(data.path(), macros);
    editor = std::make_unique<CMS_1_Macro>(macros, &hook_table, services);
    editor->Create(owner, QStringLiteral("MS_1_Macro"), ui::kWindowFrameless | ui::kWindowTool);
    editor->ShowWindow();
    QApplication::setActiveWindow(editor->widget());
}

void MacroEditorTest::Close()
{
    // A test may have closed or destroyed the editor already; a second Close then has nothing to
    // do.
    if (editor != nullptr && editor->IsWindow())
        editor->DestroyWindow();
    editor.reset();
}

QWidget& MacroEditorTest::Widget(const char* name) const
{
    auto* widget = editor->widget()->findChild<QWidget*>(QString::fromLatin1(name));
    if (widget == nullptr)
        throw std::runtime_error(std::string("no widget ") + name);
    return *widget;
}

ui::Control& MacroEditorTest::Control(const char* name) const
{
    return *ui::Control::Of(&Widget(name));
}

void MacroEditorTest::Click(const char* name)
{
    qobject_cast<QAbstractButton*>(&Widget(name))->click();
}

void MacroEditorTest::SelectMacro(int row)
{
    qobject_cast<QListWidget*>(&Widget("ms_1_macro_list"))->setCurrentRow(row);
}

void MacroEditorTest::SelectEvent(int row)
{
    // Row -1 leaves the list without a current row.
    qobject_cast<QListWidget*>(&Widget("ms_1_macro_action_list"))->setCurrentRow(row);
}

void MacroEditorTest::FocusIn(const char* edit)
{
    // Sent directly to the widget: its focus handling runs, but the application's focus widget
    // does not change.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&Widget(edit), &in);
}

void MacroEditorTest::FocusOut(const char* edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(&Widget(edit), &out);
}

void MacroEditorTest::Enter(const char* edit, const QString& text)
{
    FocusIn(edit);
    // Set between the two focus events, so the handler for losing focus finds the new text.
    qobject_cast<QLineEdit*>(&Widget(edit))->setText(text);
    FocusOut(edit);
}

void MacroEditorTest::AnswerMessageBox(bool ok)
{
    // Must be armed before the click that opens the box: the zero timer waits for an event loop,
    // which runs inside that click.
    QTimer::singleShot(0, [this, ok] {
        QWidget* box = ShownWindow(QStringLiteral("msg_wnd"));
        ASSERT_NE(box, nullptr);
        message_shown = box->findChild<QLabel*>(QStringLiteral("warning"))->text();
        box->findChild<QPushButton*>(ok ? QStringLiteral("btn_ok") : QStringLiteral("btn_cancel"))
            ->click();
    });
}

void MacroEditorTest::Hook(std::uintptr_t wparam, std::intptr_t lparam)
{
    editor->SendMessage(MSG_HOOK_EVENT, wparam, lparam);
}

std::vector<EventRow> MacroEditorTest::Rows() const
{
    std::vector<EventRow> rows;
    ui::Control& list = Control("ms_1_macro_action_list");
    for (int i = 0; i < list.ItemCount(); ++i) {
        ui::Control* row = list.ItemControl(i);
        // The action goes through the resources, so tests compare the words "Down" and "Up".
        rows.push_back({row->FindChild(u"key")->Text(),
                        resources.GetText(row->FindChild(u"action")->Text()),
                        row->FindChild(u"delay")->Text()});
    }
    return rows;
}

int MacroEditorTest::SelectedRow() const
{
    return Control("ms_1_macro_action_list").SelectedIndex();
}

} // namespace velmorant::testing
