#include "page/run_macro_editor.h"

#include "dialogs/dialog_window.h"
#include "ui/control.h"

namespace velmorant {

namespace {

// Stands in for the editor until it is built: its skin, closed by its exit button.
class MacroEditorPlaceholder final : public DialogWindow {
public:
    MacroEditorPlaceholder()
        : DialogWindow(QStringLiteral("MS_1_Macro"), QStringLiteral("MS/MS_1/ms_1_macropage.xml"))
    {
    }

protected:
    void OnClick(const ui::Notification& notification) override
    {
        if (notification.sender != nullptr && notification.sender->Name() == u"btn_exit")
            Close(1);
    }
};

} // namespace

void RunMacroEditor(const MacroEditorContext& context)
{
    MacroEditorPlaceholder editor;
    RunModalDialog(editor, context.owner, QStringLiteral("MS_1_Macro"));
}

} // namespace velmorant
