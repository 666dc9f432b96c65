#pragma once

#include "abi/window_handle.h"
#include "ui/cross_thread_queue.h"
#include "ui/notification.h"
#include "ui/qt_timer_source.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

class QEventLoop;

namespace velmorant::ui {

class Control;
class ResourceManager;
class TimerSource;

// The frame `frame` made to fit into `area` (a screen's available part): no larger than it, and
// moved no further than needed to lie inside it.
QRect FitInto(const QRect& frame, const QRect& area);

// How a window sits on the desktop; bits of the `style` given to Create.
inline constexpr std::uint32_t kWindowFrameless = 1u << 0; // no title bar or frame
inline constexpr std::uint32_t kWindowTool = 1u << 1; // no task bar entry
inline constexpr std::uint32_t kWindowTopMost = 1u << 2; // above all other windows
inline constexpr std::uint32_t kWindowNoActivate = 1u << 3; // showing it takes no focus

// The base of every window: a skin file built into widgets, its controls found by name, their
// notifications, window messages and timers. All calls are for the UI thread except PostMessage
// and PostCall, which any thread may make while the object lives.
//
// Life: construct, Create (builds the skin, then OnSkinReady), show it (ShowWindow or ShowModal),
// Close or DestroyWindow (OnDestroy, then OnFinalMessage). With `auto_delete` set the object then
// deletes itself; otherwise its owner does, after the window is gone or with it.
class Window : public QObject {
    Q_OBJECT
public:
    Window();
    ~Window() override;

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Set before the window closes: the object deletes itself once its window is gone.
    bool auto_delete = false;

    // Builds the skin file GetSkinFile() as a window owned by `parent` (none for a top-level
    // window); a parent's timers serve its dialogs too. A skin file that cannot be built gives an
    // empty window and false, so that callers go on as with a skin that lacks their controls.
    bool Create(ResourceManager& resources, Window* parent, const QString& title,
                std::uint32_t style = 0);
    bool Create(Window& parent, const QString& title, std::uint32_t style = 0);
    // True while the window exists (between Create and its destruction).
    bool IsWindow() const { return root_ != nullptr; }

    void ShowWindow(bool show = true, bool activate = true);
    bool IsWindowVisible() const;
    void Minimize();
    void Restore();
    bool IsMinimized() const;
    // Raises the window and gives it the focus.
    void BringToForeground();
    // Centred on the parent window, or on the screen for a top-level window.
    void CenterWindow();
    // Shrinks and moves the window into its screen's available part, whatever the scale factor.
    void FitToScreen();
    // The frame's rectangle on the screen.
    QRect WindowRect() const;
    void SetWindowPos(const QRect& rectangle);
    void SetWindowText(const QString& text);
    void SetIcon(QStringView image_file);

    // Shows the window modally and returns the value given to Close; the window is gone then.
    int ShowModal();
    // Ends the window with a result: at once for a modal window (ShowModal returns it), else as
    // soon as the current notification or message has been handled.
    void Close(int result = 0);
    // Destroys the window now, or right after the current notification of this window.
    void DestroyWindow();

    // The control of that name in the skin; null and one warning when the skin lacks it.
    Control* FindControl(QStringView name) const;
    // The control of the skin's top widget (the window's "root"), null before Create.
    Control* Root() const;

    // Notifications of controls inside a container whose `virtualwnd` property is `name` go to
    // `receiver` instead of this window's Notify.
    void AddVirtualWnd(const QString& name, VirtualWindow* receiver);
    void RemoveVirtualWnd(const QString& name);

    // Queued for HandleCustomMessage on the UI thread; from any thread.
    void PostMessage(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
    // HandleCustomMessage at once, on the UI thread; returns its result.
    std::intptr_t SendMessage(std::uint32_t message, std::uintptr_t wparam = 0,
                              std::intptr_t lparam = 0);
    // Runs a call on the UI thread, in order with posted messages; from any thread.
    void PostCall(std::function<void()> call);
    // This window as the driver libraries take it: their posts become PostMessage.
    VelmorantWindow Handle();
    // Work that nothing in the first frame shows: run once, just after that frame is drawn, or
    // when RunAfterFirstPaint is called first (a window that starts hidden draws no frame). A
    // window that is never exposed (covered, on another desktop) runs it after a second.
    void AfterFirstPaint(std::function<void()> call);
    void RunAfterFirstPaint();

    // Window timers: OnTimer(id) every period until killed; SetTimer on a running timer restarts
    // it with the new period.
    void SetTimer(int id, int period_ms);
    void KillTimer(int id);
    bool IsTimerActive(int id) const;

    // Where this window's and its controls' timers come from; set before Create. Unset, a
    // window uses its parent's (while the parent lives) or else Qt's timers.
    void SetTimerSource(TimerSource& source) { chosen_timers_ = &source; }
    TimerSource& timers() const;
    ResourceManager& resources() const { return *resources_; }
    QWidget* widget() const { return root_; }

protected:
    virtual QString GetWindowClassName() const = 0;
    virtual QString GetSkinFile() const = 0;
    // The skin is built and its controls can be found.
    virtual void OnSkinReady() {}
    // Notifications of this window's controls that no virtual window took. The base hands
    // "click" to OnClick.
    virtual void Notify(const Notification& notification);
    virtual void OnClick(const Notification& notification);
    virtual std::intptr_t HandleCustomMessage(std::uint32_t message, std::uintptr_t wparam,
                                              std::intptr_t lparam, bool& handled);
    virtual void OnTimer(int id);
    // The user asked the window to close (its frame's close button, Escape in a dialog). The base
    // closes it with 0.
    virtual void OnClose();
    // The window is about to go; its controls still exist.
    virtual void OnDestroy() {}
    // The window is gone. The base deletes the object when `auto_delete` is set.
    virtual void OnFinalMessage();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Control;

    void DeliverNotification(const Notification& notification);
    void AdoptWidgets(QWidget& top);
    void Index(const QString& name, Control& control);
    Control* SearchControl(const QString& name) const;
    void DeliverMessage(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    void DestroyNow();

    ResourceManager* resources_ = nullptr;
    mutable QtTimerSource own_timers_;
    TimerSource* chosen_timers_ = nullptr;
    CrossThreadQueue queue_;
    QPointer<QWidget> root_;
    QPointer<Window> parent_;
    std::map<QString, VirtualWindow*> virtual_windows_;
    // The skin's controls by name, made once as the skin is built: every lookup by name of the
    // windows and pages goes through it instead of a search of the widget tree.
    mutable QHash<QString, QPointer<Control>> controls_by_name_;
    QEventLoop* modal_loop_ = nullptr;
    int modal_result_ = 0;
    int dispatch_depth_ = 0;
    bool destroying_ = false;
    std::function<void()> after_first_paint_;
};

} // namespace velmorant::ui
