// The cost of rebuilding the macro editor's event list, which happens at every recorded event:
// a full macro's 46 rows made from their skin template, offscreen.

#include "macro_editor/ms_1_macro.h"
#include "platform/xkb_keyboard_layout.h"
#include "ui/resource_manager.h"
#include "ui/window.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace velmorant {
namespace {

// A bare window that exists only to own the editor; it is created but not shown.
class Owner final : public ui::Window {
protected:
    QString GetWindowClassName() const override { return QStringLiteral("OwnerWnd"); }
    QString GetSkinFile() const override { return QStringLiteral("DPImsg.xml"); }
};

std::unique_ptr<MacroRecord> FullMacro(char16_t letter)
{
    auto macro = std::make_unique<MacroRecord>();
    macro->name.set(std::u16string(1, letter));
    macro->event_count = kMaxMacroEvents;
    // Even and odd events differ: event 0 becomes {241, 1, 100}, event 1 {0x04, 2, 100}, event 2
    // the same as event 0.
    for (int i = 0; i < kMaxMacroEvents; ++i)
        macro->events[i] = {static_cast<std::uint8_t>(i % 2 ? 0x04 : 241),
                            static_cast<std::uint8_t>(i % 2 + 1), 100};
    return macro;
}

// Switching between two full macros: each switch loads one and rebuilds its 46 rows.
void BM_RebuildFullEventList(benchmark::State& state)
{
    ui::ResourceManager resources;
    // The source folder is a string literal fixed at build time, so the skins come from the source
    // tree, not from beside the executable.
    resources.SetResourcePath(QStringLiteral(VELMORANT_SOURCE_DIR "/res"));
    resources.LoadLanguage(u"lan.xml");
    Owner owner;
    owner.Create(resources, nullptr, QString());
    MacroList macros;
    macros.push_back(FullMacro(u'A'));
    macros.push_back(FullMacro(u'B'));
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       "velmorant-event-list-bench";
    const auto layout = XkbKeyboardLayout::FromNames({.layout = "us"});
    // The hook table is null because the rows come from the two prepared macros, not from recorded
    // input.
    CMS_1_Macro editor(macros, nullptr, {.data_folder = data, .layout = layout.get()});
    editor.Create(owner, QStringLiteral("MS_1_Macro"), ui::kWindowFrameless | ui::kWindowTool);
    editor.ShowWindow();
    auto* list = editor.widget()->findChild<QListWidget*>(QStringLiteral("ms_1_macro_list"));
    int row = 0;
    for (auto _ : state) {
        // Selecting the row that is already current changes nothing in a QListWidget, so row
        // alternates 0, 1, 0 to make successive passes switch macros.
        list->setCurrentRow(row);
        row = 1 - row;
        // Inside the timed loop, so work queued by the switch, such as layout and painting, counts
        // too.
        QApplication::processEvents();
    }
    // The window goes first, so its data folder still exists while it closes.
    editor.DestroyWindow();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_RebuildFullEventList)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmorant

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set
    // before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
