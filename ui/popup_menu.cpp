/*
 * Builds a QMenu tree from a skin's menu file and reports the chosen item to the owner window. The
 * constructor reads and parses the file, then AddItems fills the menu and calls itself for
 * sub-menus. Each action carries its item's name as a property, through which FindAction serves
 * the methods that take a name. A choice, by click or through Choose, triggers the action, which
 * posts a call to the owner, and that call sends the message.
 */
#include "ui/popup_menu.h"

#include "abi/messages.h"
#include "ui/logging.h"
#include "ui/menu_command.h"
#include "ui/resource_manager.h"
#include "ui/skin_look.h"
#include "ui/window.h"

#include <QFile>
#include <QMenu>

namespace velmorant::ui {

namespace {

const char kItemNameProperty[] = "menuItemName";

} // namespace

// The QMenu is made before the file is read, so after a failed load the other methods still work,
// on an empty menu.
PopupMenu::PopupMenu(Window& owner, QStringView menu_file, const QString& user_data)
    : owner_(&owner), user_data_(user_data), menu_(std::make_unique<QMenu>())
{
    QFile file(owner.resources().FilePath(menu_file));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(velmorantUi, "menu file %ls cannot be read",
                  qUtf16Printable(menu_file.toString()));
        return;
    }
    MenuFile parsed = ParseMenuFile(file.readAll());
    if (!parsed.error.isEmpty()) {
        qCWarning(velmorantUi, "menu file %ls: %ls", qUtf16Printable(menu_file.toString()),
                  qUtf16Printable(parsed.error));
        return;
    }
    // Kept after the actions are built, because VisibleItemCount counts these records.
    items_ = std::move(parsed.items);
    AddItems(*menu_, items_);
    loaded_ = true;
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::AddItems(QMenu& menu, const std::vector<MenuItem>& items)
{
    // Runs for the top menu and, through the recursion, for each sub-menu, so all of them get the
    // skin's look.
    ApplySkinLook(menu);
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        const QString text = owner_->resources().GetText(item.text_key);
        QAction* action = nullptr;
        if (item.children.empty()) {
            action = menu.addAction(text);
            const QString name = item.name;
            // The lambda copies what it needs and does not capture this, since the PopupMenu may
            // be gone when the posted call runs. The owner is held by a QPointer, which turns null
            // when the window is destroyed.
            QObject::connect(action, &QAction::triggered, action,
                             [owner = owner_, name, text, data = user_data_] {
                                 if (!owner)
                                     return;
                                 // Delivered once the menu is closed, so that the owner may
                                 // destroy this menu or open another from its handler.
                                 owner->PostCall([owner, name, text, data] {
                                     // Checked again, as the window may have been destroyed
                                     // between the click and this call.
                                     if (!owner)
                                         return;
                                     // Lives on the stack during SendMessage, so a handler that
                                     // needs the values later must copy them.
                                     MenuCommand command{name, text, data};
                                     owner->SendMessage(MSG_MENU_CLICK,
                                                        reinterpret_cast<std::uintptr_t>(&command),
                                                        0);
                                 });
                             });
        } else {
            QMenu* sub_menu = menu.addMenu(text);
            AddItems(*sub_menu, item.children);
            action = sub_menu->menuAction();
        }
        // Sub-menus get the name too, but FindAction looks inside them and does not return them.
        action->setProperty(kItemNameProperty, item.name);
        action->setVisible(item.visible);
    }
}

void PopupMenu::Popup(const QPoint& screen_position)
{
    menu_->popup(screen_position);
}

void PopupMenu::MoveTo(const QPoint& screen_position)
{
    menu_->move(screen_position);
}

bool PopupMenu::IsOpen() const
{
    return menu_->isVisible();
}

void PopupMenu::Close()
{
    menu_->close();
}

int PopupMenu::VisibleItemCount() const
{
    int count = 0;
    // Uses the visibility given in the menu file; items inside sub-menus are not counted.
    for (const MenuItem& item : items_)
        count += !item.separator && item.visible ? 1 : 0;
    return count;
}

QAction* PopupMenu::FindAction(const QMenu& menu, QStringView name) const
{
    const QList<QAction*> actions = menu.actions();
    for (QAction* action : actions) {
        // Skipping a hidden entry also skips what its sub-menu holds, so an item that the user
        // cannot reach is not found.
        if (!action->isVisible() || action->isSeparator())
            continue;
        if (QMenu* sub_menu = action->menu()) {
            if (QAction* found = FindAction(*sub_menu, name))
                return found;
        } else if (action->property(kItemNameProperty).toString() == name) {
            return action;
        }
    }
    return nullptr;
}

void PopupMenu::SetChecked(QStringView name, bool checked)
{
    if (QAction* action = FindAction(*menu_, name)) {
        // An item becomes checkable with its first SetChecked and stays so when unchecked; from
        // then on Qt also flips its mark whenever it is triggered.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

bool PopupMenu::IsChecked(QStringView name) const
{
    const QAction* action = FindAction(*menu_, name);
    return action != nullptr && action->isChecked();
}

bool PopupMenu::Choose(QStringView name)
{
    QAction* action = FindAction(*menu_, name);
    if (action == nullptr)
        return false;
    // Closed before the trigger, as the menu would be after a real click.
    menu_->close();
    action->trigger();
    return true;
}

} // namespace velmorant::ui
