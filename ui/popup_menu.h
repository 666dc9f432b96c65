#pragma once

#include "ui/menu_file.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringView>

#include <memory>

class QAction;
class QMenu;

namespace velmorant::ui {

class Window;

// A popup menu built from a menu file of the skin. Choosing an item sends the owner
// MSG_MENU_CLICK with a MenuCommand, after the menu has closed. Destroying the object closes
// the menu; at most one menu per owner is expected to be open, which the owner keeps by holding
// only the last one.
class PopupMenu {
public:
    PopupMenu(Window& owner, QStringView menu_file, const QString& user_data = {});
    ~PopupMenu();

    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // False when the file was missing or malformed; the menu is then empty.
    bool IsLoaded() const { return loaded_; }
    // Opens the menu with its top-left corner at a point of the screen.
    void Popup(const QPoint& screen_position);
    // Moves an open menu, as when it would not fit below its anchor.
    void MoveTo(const QPoint& screen_position);
    bool IsOpen() const;
    void Close();
    // Visible top-level items, separators not counted.
    int VisibleItemCount() const;
    // Shows a check mark on an item (an option that is on) or none.
    void SetChecked(QStringView name, bool checked);
    bool IsChecked(QStringView name) const;
    // Chooses an item as if the user had clicked it; false when there is no such visible item.
    bool Choose(QStringView name);
    // The menu itself, for a tray panel that shows it by its own means.
    QMenu& menu() { return *menu_; }

private:
    void AddItems(QMenu& menu, const std::vector<MenuItem>& items);
    QAction* FindAction(const QMenu& menu, QStringView name) const;

    QPointer<Window> owner_;
    QString user_data_;
    std::unique_ptr<QMenu> menu_;
    std::vector<MenuItem> items_;
    bool loaded_ = false;
};

} // namespace velmorant::ui
