/*
 * Runs the life of one skin-built window around its root widget. Create loads the skin, wraps its
 * named widgets in controls, indexes them and then calls OnSkinReady. After that, controls report
 * through DeliverNotification, Qt events come through eventFilter, and posted messages pass the
 * cross-thread queue to HandleCustomMessage. Close, DestroyWindow and the end of ShowModal all
 * lead to DestroyNow, at once or by a queued call. Two fields tie this together: a null root_
 * means there is no window, and destroying_ mutes the callbacks that the teardown itself sets off.
 */
#include "ui/window.h"

#include "ui/control.h"
#include "ui/logging.h"
#include "ui/resource_manager.h"
#include "ui/screen_reader_names.h"
#include "ui/skin_loader.h"
#include "ui/skin_look.h"
#include "ui/skin_traits.h"
#include "ui/wheel_focus.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace velmorant::ui {

namespace {

// Handle passes a Window* as the context, so the cast back must name exactly that type.
void PostFromDriver(void* context, std::uint32_t message, std::uintptr_t wparam,
                    std::intptr_t lparam)
{
    static_cast<Window*>(context)->PostMessage(message, wparam, lparam);
}

} // namespace

QRect FitInto(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    const QSize size = frame.size().boundedTo(area.size());
    // The size is cut first, so the upper bound cannot fall below the lower one, as std::clamp
    // requires. A frame 400 wide at x 1800, in an area 1920 wide from 0, may lie between 0 and
    // 1520 and so moves to 1520; one wider than the area starts at its left edge.
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(x, y), size};
}

Window::Window() = default;

Window::~Window()
{
    // Neither OnDestroy nor OnFinalMessage runs on this path: the derived part of the object is
    // already gone. The flag keeps notifications and a rejected dialog from reaching the virtual
    // handlers while the widgets die.
    destroying_ = true;
    timers().StopAll(this);
    delete root_.data();
}

bool Window::Create(Window& parent, const QString& title, std::uint32_t style)
{
    return Create(parent.resources(), &parent, title, style);
}

bool Window::Create(ResourceManager& resources, Window* parent, const QString& title,
                    std::uint32_t style)
{
    if (root_) {
        qCWarning(velmorantUi, "window %ls is created already",
                  qUtf16Printable(GetWindowClassName()));
        return false;
    }
    resources_ = &resources;
    parent_ = parent;
    Qt::WindowFlags flags = (style & kWindowTool) != 0 ? Qt::Tool : Qt::Window;
    if ((style & kWindowFrameless) != 0)
        flags |= Qt::FramelessWindowHint;
    if ((style & kWindowTopMost) != 0)
        flags |= Qt::WindowStaysOnTopHint;
    if ((style & kWindowNoActivate) != 0)
        flags |= Qt::WindowDoesNotAcceptFocus;
    QWidget* const parent_widget = parent != nullptr ? parent->widget() : nullptr;
    QWidget* root = LoadSkinFile(resources, GetSkinFile(), parent_widget, flags);
    const bool built = root != nullptr;
    // A failed load still leaves a root, so the steps below need no special case and only the
    // return value tells.
    if (!built) {
        root = new QWidget(parent_widget, flags);
        ApplySkinLook(*root);
    }
    if ((style & kWindowNoActivate) != 0)
        root->setAttribute(Qt::WA_ShowWithoutActivating);
    root->setWindowTitle(title);
    root->setProperty("windowclass", GetWindowClassName());
    root->installEventFilter(this);
    root_ = root;
    // Escape in a dialog skin rejects it; that is the user asking the window to close.
    if (auto* dialog = qobject_cast<QDialog*>(root))
        connect(dialog, &QDialog::rejected, this, [this] {
            if (!destroying_)
                OnClose();
        });
    AdoptWidgets(*root);
    // Without a language there is no name to give; loading one names them.
    if (!resources.CurrentLanguage().isEmpty())
        NameForScreenReaders(*root, resources);
    // The object can outlive its window, hence the test of root_ when the language changes.
    connect(&resources, &ResourceManager::languageChanged, this, [this] {
        if (root_)
            NameForScreenReaders(*root_, *resources_);
    });
    OnSkinReady();
    return built;
}

void Window::AdoptWidgets(QWidget& top)
{
    if (Control::Of(&top) == nullptr)
        Index(top.objectName(), *new Control(*this, top));
    const QList<QWidget*> widgets = top.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Done before the name test below, because the wheel rule holds for unnamed widgets too.
        if (TakesWheelOnlyWithFocus(*widget)) {
            FollowWheelFocusRule(*widget);
            widget->installEventFilter(this);
        }
        const QString name = widget->objectName();
        if (const SkinTraits* traits = SkinTraits::Of(widget); traits != nullptr && traits->caption)
            widget->installEventFilter(this);
        // Qt names the inner parts of its own widgets "qt_..."; they are not skin controls.
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")) || Control::Of(widget))
            continue;
        Index(name, *new Control(*this, *widget));
    }
}

void Window::Index(const QString& name, Control& control)
{
    if (name.isEmpty())
        return;
    // The first of a name in the skin's order is the one found, as a search of the tree would.
    auto& entry = controls_by_name_[name];
    // Null for a name just inserted and also for one whose control has been destroyed, so a new
    // control of that name takes over the entry.
    if (entry.isNull())
        entry = &control;
}

// Worked out anew on each call, up the chain of parents: the nearest window with a chosen source
// decides, and without one the topmost window gives its own.
TimerSource& Window::timers() const
{
    if (chosen_timers_ != nullptr)
        return *chosen_timers_;
    if (parent_)
        return parent_->timers();
    return own_timers_;
}

Control* Window::FindControl(QStringView name) const
{
    if (root_) {
        const QString wanted = name.toString();
        if (root_->objectName() == wanted)
            return Control::Of(root_);
        // A name that was never indexed is not searched for. When a search finds nothing, the null
        // stays in the entry, so the next lookup searches again.
        if (const auto found = controls_by_name_.find(wanted); found != controls_by_name_.end()) {
            // The row that held the first of the name is gone; another may hold it still.
            if (found->isNull())
                *found = SearchControl(wanted);
            if (!found->isNull())
                return found->data();
        }
    }
    qCWarning(velmorantUi, "skin of %ls has no control %ls", qUtf16Printable(GetWindowClassName()),
              qUtf16Printable(name.toString()));
    return nullptr;
}

Control* Window::SearchControl(const QString& name) const
{
    const QList<QWidget*> widgets = root_->findChildren<QWidget*>(name);
    for (QWidget* widget : widgets) {
        // Dialogs owned by this window are windows of their own, with controls of their own.
        if (widget->window() != root_)
            continue;
        if (Control* control = Control::Of(widget))
            return control;
    }
    return nullptr;
}

Control* Window::Root() const
{
    return Control::Of(root_);
}

void Window::AddVirtualWnd(const QString& name, VirtualWindow* receiver)
{
    // A second receiver under the same name replaces the first. The pointer is not owned, so the
    // receiver must be removed here before it is destroyed.
    virtual_windows_[name] = receiver;
}

void Window::RemoveVirtualWnd(const QString& name)
{
    virtual_windows_.erase(name);
}

void Window::DeliverNotification(const Notification& notification)
{
    if (!root_ || destroying_)
        return;
    // Counts nested deliveries. While it is above zero DestroyWindow queues the teardown, so the
    // control that is notifying outlives its own call.
    ++dispatch_depth_;
    // A name that no receiver is registered for falls back to this window's Notify, as an empty
    // one does.
    const auto found = notification.virtual_window.isEmpty()
                           ? virtual_windows_.end()
                           : virtual_windows_.find(notification.virtual_window);
    if (found != virtual_windows_.end())
        found->second->Notify(notification);
    else
        Notify(notification);
    --dispatch_depth_;
}

void Window::Notify(const Notification& notification)
{
    if (notification.type == QStringLiteral("click"))
        OnClick(notification);
}

void Window::OnClick(const Notification&) {}

std::intptr_t Window::HandleCustomMessage(std::uint32_t, std::uintptr_t, std::intptr_t,
                                          bool& handled)
{
    handled = false;
    return 0;
}

void Window::OnTimer(int) {}

void Window::OnClose()
{
    Close(0);
}

void Window::OnFinalMessage()
{
    // Deletion has to wait: DestroyNow is still on the stack, and ShowModal reads modal_result_
    // after it.
    if (auto_delete)
        deleteLater();
}

void Window::AfterFirstPaint(std::function<void()> call)
{
    constexpr int kLongestWaitMs = 1000;
    // There is one slot, so a second call replaces work that has not run yet. The first paint, the
    // timer and a direct RunAfterFirstPaint compete for it, and whichever comes first runs it.
    after_first_paint_ = std::move(call);
    QTimer::singleShot(kLongestWaitMs, this, [this] { RunAfterFirstPaint(); });
}

void Window::RunAfterFirstPaint()
{
    // Emptied before the call, so later triggers find nothing and the work may itself call
    // AfterFirstPaint again.
    if (auto call = std::exchange(after_first_paint_, nullptr))
        call();
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    // Posted from inside the paint, so it runs once the frame is out.
    if (watched == root_ && event->type() == QEvent::Paint && after_first_paint_)
        PostCall([this] { RunAfterFirstPaint(); });
    if (watched == root_ && event->type() == QEvent::Close && !destroying_) {
        // An accepted close would let Qt hide the window by itself. Ignoring it leaves the choice
        // to OnClose, which a derived class can override to stay open.
        event->ignore();
        OnClose();
        return true;
    }
    // Escape that no control took closes a small window, as it does a dialog skin.
    if (watched == root_ && event->type() == QEvent::KeyPress && !destroying_ &&
        root_->windowType() == Qt::Tool &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        OnClose();
        return true;
    }
    // AdoptWidgets installs this filter on widgets alone, so the cast holds.
    if (event->type() == QEvent::Wheel && watched != root_) {
        auto* widget = static_cast<QWidget*>(watched);
        if (TakesWheelOnlyWithFocus(*widget))
            return PassWheelOn(*widget, *static_cast<QWheelEvent*>(event));
    }
    // A frameless skin marks its title area with the property "caption"; it moves the window.
    if (watched != root_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && root_ &&
        root_->windowHandle() != nullptr) {
        root_->windowHandle()->startSystemMove();
        return true;
    }
    return false;
}

void Window::ShowWindow(bool show, bool activate)
{
    if (!root_)
        return;
    if (!show) {
        root_->hide();
        return;
    }
    // Set on each show, so the value left by Create or an earlier show does not carry over.
    root_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    root_->show();
    if (activate)
        BringToForeground();
}

bool Window::IsWindowVisible() const
{
    return root_ && root_->isVisible();
}

void Window::Minimize()
{
    if (root_)
        root_->showMinimized();
}

void Window::Restore()
{
    if (root_ && root_->isMinimized())
        root_->showNormal();
}

bool Window::IsMinimized() const
{
    return root_ && root_->isMinimized();
}

void Window::BringToForeground()
{
    if (!root_)
        return;
    root_->raise();
    root_->activateWindow();
}

void Window::CenterWindow()
{
    if (!root_)
        return;
    QRect area;
    if (parent_ && parent_->widget() != nullptr)
        area = parent_->widget()->frameGeometry();
    else if (const QScreen* screen = root_->screen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    // The frame's size counts, not the widget's. On an area of 1920x1080 at 0,0 the centre is
    // 959,539, so a 400x300 frame goes to 759,389.
    const QSize size = root_->frameGeometry().size();
    root_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void Window::FitToScreen()
{
    const QScreen* screen = root_ ? root_->screen() : nullptr;
    if (screen == nullptr)
        return;
    const QRect frame = root_->frameGeometry();
    // For example, a 1000x1100 frame around a 980x1060 widget, on an area 1040 high and wide
    // enough, is fitted to 1000x1040; the widget then loses the same 60 and becomes 980x1000.
    const QRect fitted = FitInto(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    // The frame's own border and title bar stay as they are: the widget gives up the rest.
    root_->resize(root_->size() - (frame.size() - fitted.size()));
    root_->move(fitted.topLeft());
}

QRect Window::WindowRect() const
{
    return root_ ? root_->frameGeometry() : QRect();
}

void Window::SetWindowPos(const QRect& rectangle)
{
    if (!root_)
        return;
    root_->move(rectangle.topLeft());
    root_->resize(rectangle.size());
}

void Window::SetWindowText(const QString& text)
{
    if (root_)
        root_->setWindowTitle(text);
}

void Window::SetIcon(QStringView image_file)
{
    if (root_ && resources_ != nullptr)
        root_->setWindowIcon(resources_->Icon(image_file));
}

int Window::ShowModal()
{
    if (!root_)
        return modal_result_;
    // The nested loop keeps events flowing while the caller waits here. modal_loop_ points to this
    // local, so it is cleared before DestroyNow, which would otherwise exit a loop that has ended.
    QEventLoop loop;
    modal_loop_ = &loop;
    root_->setWindowModality(Qt::ApplicationModal);
    ShowWindow(true, true);
    loop.exec();
    modal_loop_ = nullptr;
    DestroyNow();
    return modal_result_;
}

void Window::Close(int result)
{
    if (!root_)
        return;
    modal_result_ = result;
    root_->hide();
    // ShowModal destroys the window itself once its loop ends, so nothing is queued here.
    if (modal_loop_ != nullptr) {
        modal_loop_->exit(result);
        return;
    }
    // The caller may be a handler of this window's own controls, which must outlive the call.
    QMetaObject::invokeMethod(
        this, [this] { DestroyNow(); }, Qt::QueuedConnection);
}

void Window::DestroyWindow()
{
    // Only notifications raise the depth: called from a message or timer handler outside one, this
    // destroys the window before it returns.
    if (dispatch_depth_ > 0)
        QMetaObject::invokeMethod(
            this, [this] { DestroyNow(); }, Qt::QueuedConnection);
    else
        DestroyNow();
}

void Window::DestroyNow()
{
    // Repeated Close calls queue this more than once, and OnDestroy may call DestroyWindow again;
    // the extra calls end here.
    if (!root_ || destroying_)
        return;
    // What is being typed is taken as when the focus leaves the edit, as closing the window
    // does, while the window still hears its controls.
    if (QWidget* focused = root_->focusWidget(); focused != nullptr && focused->hasFocus())
        focused->clearFocus();
    destroying_ = true;
    timers().StopAll(this);
    OnDestroy();
    // DestroyWindow can come while ShowModal still waits. This releases it, and its own DestroyNow
    // then finds no root.
    if (modal_loop_ != nullptr)
        modal_loop_->exit(modal_result_);
    // Cleared before the delete, so code that the dying widgets set off already sees no window.
    QWidget* root = root_;
    root_ = nullptr;
    root->removeEventFilter(this);
    delete root;
    // Reset so that the object can go through Create again; left set, it would keep notifications
    // and closing switched off.
    destroying_ = false;
    OnFinalMessage();
}

void Window::PostMessage(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    queue_.Post([this, message, wparam, lparam] { DeliverMessage(message, wparam, lparam); });
}

void Window::DeliverMessage(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    // As with a destroyed window's handle, what arrives after the window went is dropped.
    if (root_)
        SendMessage(message, wparam, lparam);
}

std::intptr_t Window::SendMessage(std::uint32_t message, std::uintptr_t wparam,
                                  std::intptr_t lparam)
{
    bool handled = false;
    return HandleCustomMessage(message, wparam, lparam, handled);
}

void Window::PostCall(std::function<void()> call)
{
    // Unlike a posted message, the call is not tied to root_: it must check for itself whether the
    // window still exists.
    queue_.Post(std::move(call));
}

VelmorantWindow Window::Handle()
{
    // The handle holds a bare pointer to this object, so a driver must stop posting before the
    // object is deleted.
    return VelmorantWindow{&PostFromDriver, this};
}

void Window::SetTimer(int id, int period_ms)
{
    // The window is passed along with the id because dialogs share their parent's source; StopAll
    // can then end one window's timers alone.
    timers().Start(this, id, period_ms, [this, id] {
        if (root_)
            OnTimer(id);
    });
}

void Window::KillTimer(int id)
{
    timers().Stop(this, id);
}

bool Window::IsTimerActive(int id) const
{
    return timers().IsActive(this, id);
}

} // namespace velmorant::ui
