// Preloaded into the program (LD_PRELOAD) when VELMORANT_PROBE_RESULT names a file. Once the main
// window has come up and settled, it clicks an apply button; the first apply after start-up sends
// everything. It follows the apply by the "apply_ring" that the page shows for its length.
// Meanwhile a 5 ms timer ticks on the UI thread; the longest gap between its ticks, from the
// click and from the start of the apply to the ring's hiding, goes to that file as one line of
// key=value pairs. The program itself is not changed.
// With VELMORANT_PROBE_WATCH set it clicks nothing: it measures from the moment the file
// RESULT.start appears to the moment RESULT.stop appears, while a script changes the devices,
// and adds which connection indicators the window shows at the end.
#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr int kTickMs = 5;
// Quiet time after the window is up and after an apply before the click.
constexpr std::int64_t kSettleNs = 1500'000'000;
// A click that starts no apply within this time did nothing; the next button is tried.
constexpr std::int64_t kApplyStartNs = 1500'000'000;
// "Apply", then the DPI group's apply: both ask for an apply at once.
const char* const kApplyButtons[] = {"ms_1_apply_btn", "ms_1_btn_apply_dpi"};
constexpr int kButtonCount = static_cast<int>(std::size(kApplyButtons));
constexpr std::int64_t kGiveUpNs = 120'000'000'000;

class UiTickProbe final : public QObject {
public:
    UiTickProbe(QString result_path, bool watch)
        : result_path_(std::move(result_path)), watch_(watch)
    {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kTickMs);
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start();
    }

protected:
    // The page shows and hides the ring with setVisible, which is seen here even while a
    // section around it is collapsed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == ring_ && event->type() == QEvent::ShowToParent) {
            ring_shown_at_ = clock_.nsecsElapsed();
            applying_ = true;
        } else if (watched == ring_ && event->type() == QEvent::HideToParent && applying_) {
            applying_ = false;
            quiet_since_ = clock_.nsecsElapsed();
            if (state_ == State::kClicked)
                Finish(quiet_since_);
        }
        return false;
    }

private:
    enum class State { kWaitingForWindow, kSettling, kClicked, kWatching, kDone };

    void Tick()
    {
        const std::int64_t now = clock_.nsecsElapsed();
        if (state_ == State::kClicked || state_ == State::kWatching)
            ticks_.push_back(now);
        if (now > kGiveUpNs && state_ != State::kDone && !watch_)
            return Fail("no full apply could be followed");

        switch (state_) {
        case State::kWaitingForWindow:
            FindWindow(now);
            break;
        case State::kSettling:
            if (watch_) {
                WaitForStart(now);
                break;
            }
            if (!applying_ && now - quiet_since_ > kSettleNs)
                ClickNext(now);
            break;
        case State::kClicked:
            if (!applying_ && ring_shown_at_ < clicked_at_ && now - clicked_at_ > kApplyStartNs)
                ClickNext(now);
            break;
        case State::kWatching:
            if (QFile::exists(result_path_ + QStringLiteral(".stop")))
                FinishWatch(now);
            break;
        case State::kDone:
            break;
        }
    }

    // RESULT.ready tells the script that the window shows the cable it started with.
    void WaitForStart(std::int64_t now)
    {
        if (!ready_ && Indicator("ms_1_wired") == QStringLiteral("shown")) {
            ready_ = true;
            QFile ready(result_path_ + QStringLiteral(".ready"));
            if (ready.open(QIODevice::WriteOnly))
                ready.write("wired=shown\n");
        }
        if (!QFile::exists(result_path_ + QStringLiteral(".start")))
            return;
        watch_started_at_ = now;
        ticks_.assign(1, now);
        state_ = State::kWatching;
    }

    // An indicator counts as shown when the page has shown it, whether or not the section
    // around it is open.
    QString Indicator(const char* name) const
    {
        const QWidget* widget = window_->findChild<QWidget*>(QLatin1String(name));
        if (widget == nullptr)
            return QStringLiteral("missing");
        return widget->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown");
    }

    void FinishWatch(std::int64_t now)
    {
        Write(QStringLiteral("longest_gap_ms=%1 watched_ms=%2 ticks=%3 wired=%4 wireless=%5\n")
                  .arg(LongestGap(watch_started_at_, now) / 1e6, 0, 'f', 2)
                  .arg((now - watch_started_at_) / 1e6, 0, 'f', 0)
                  .arg(ticks_.size())
                  .arg(Indicator("ms_1_wired"), Indicator("ms_1_wireless")));
    }

    void FindWindow(std::int64_t now)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            ring_ = window->isVisible() ? window->findChild<QWidget*>(QStringLiteral("apply_ring"))
                                        : nullptr;
            if (ring_ != nullptr) {
                window_ = window;
                break;
            }
        }
        if (ring_ == nullptr)
            return;
        ring_->installEventFilter(this);
        quiet_since_ = now;
        state_ = State::kSettling;
    }

    // QAbstractButton::click is what a mouse click on the button ends in: its clicked signal.
    void ClickNext(std::int64_t now)
    {
        QAbstractButton* button = nullptr;
        while (button == nullptr && clicks_ < kButtonCount)
            button = window_->findChild<QAbstractButton*>(QLatin1String(kApplyButtons[clicks_++]));
        if (button == nullptr)
            return Fail("no apply button started an apply");
        clicked_button_ = button->objectName();
        clicked_at_ = now;
        ticks_.assign(1, now);
        state_ = State::kClicked;
        button->click();
    }

    void Finish(std::int64_t apply_end)
    {
        const std::int64_t longest_from_click = LongestGap(clicked_at_, apply_end);
        const std::int64_t longest_in_apply = LongestGap(ring_shown_at_, apply_end);
        Write(QStringLiteral("longest_gap_ms=%1 longest_gap_in_apply_ms=%2 apply_ms=%3 ticks=%4 "
                             "button=%5\n")
                  .arg(longest_from_click / 1e6, 0, 'f', 2)
                  .arg(longest_in_apply / 1e6, 0, 'f', 2)
                  .arg((apply_end - ring_shown_at_) / 1e6, 0, 'f', 1)
                  .arg(ticks_.size())
                  .arg(clicked_button_));
    }

    // The gap that ends at a tick after `from` counts from `from` at the earliest; the time
    // from the last tick to `to` is a gap too, still open when the apply ended.
    std::int64_t LongestGap(std::int64_t from, std::int64_t to) const
    {
        std::int64_t longest = 0;
        std::int64_t previous = from;
        for (const std::int64_t tick : ticks_) {
            if (tick <= from)
                continue;
            if (tick > to)
                break;
            longest = std::max(longest, tick - previous);
            previous = tick;
        }
        return std::max(longest, to - previous);
    }

    void Fail(const char* reason)
    {
        Write(QStringLiteral("error=%1\n").arg(QLatin1String(reason)));
    }

    void Write(const QString& line)
    {
        state_ = State::kDone;
        timer_.stop();
        QFile file(result_path_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(line.toUtf8());
    }

    QString result_path_;
    bool watch_ = false;
    bool ready_ = false;
    std::int64_t watch_started_at_ = 0;
    QElapsedTimer clock_;
    QTimer timer_;
    State state_ = State::kWaitingForWindow;
    QWidget* window_ = nullptr;
    QWidget* ring_ = nullptr;
    QString clicked_button_;
    int clicks_ = 0;
    bool applying_ = false;
    std::int64_t quiet_since_ = 0;
    std::int64_t clicked_at_ = 0;
    std::int64_t ring_shown_at_ = -1;
    std::vector<std::int64_t> ticks_;
};

// Runs in the application object's constructor; the probe starts with the event loop.
void StartProbe()
{
    const QByteArray result_path = qgetenv("VELMORANT_PROBE_RESULT");
    if (result_path.isEmpty())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [path = QString::fromLocal8Bit(result_path),
         watch = qEnvironmentVariableIsSet("VELMORANT_PROBE_WATCH")] {
            new UiTickProbe(path, watch); // lives as long as the process
        },
        Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
