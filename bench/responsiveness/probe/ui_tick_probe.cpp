// Preloaded into the program (LD_PRELOAD) when VELMORANT_PROBE_RESULT names a file. The program
// sends everything by itself once it reaches the mouse; when the script has seen that start-up
// apply begin at the mouse (the file RESULT.startup appears) and the window is no longer busy, it
// chooses the next row of the profile list, which sends everything again. It follows that apply
// by the "apply_ring" that the page shows for its length. Meanwhile a 5 ms timer ticks on the UI
// thread; the longest gap between its ticks, from the choice and from the start of the apply to
// the ring's hiding, goes to that file as one line of key=value pairs. The program itself is not
// changed.
// With VELMORANT_PROBE_WATCH set it chooses nothing: it measures from the moment the file
// RESULT.start appears to the moment RESULT.stop appears, while a script changes the devices,
// and adds which connection indicators the window shows at the end.
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kTickMs = 5;
// Quiet time after the start-up apply before the choice.
constexpr std::int64_t kSettleNs = 1500'000'000;
// A choice that starts no apply within this time did nothing.
constexpr std::int64_t kApplyStartNs = 1500'000'000;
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
            if (!StartupApplyDone())
                quiet_since_ = now;
            else if (now - quiet_since_ > kSettleNs)
                ChooseNextProfile(now);
            break;
        case State::kClicked:
            if (!applying_ && ring_shown_at_ < clicked_at_ && now - clicked_at_ > kApplyStartNs)
                Fail("choosing another profile started no apply");
            break;
        case State::kWatching:
            if (QFile::exists(result_path_ + QStringLiteral(".stop")))
                FinishWatch(now);
            break;
        case State::kDone:
            break;
        }
    }

    // RESULT.ready tells the script that the window shows the cable it started with and that
    // the start-up apply is over.
    void WaitForStart(std::int64_t now)
    {
        if (!ready_ && Indicator("ms_1_wired") == QStringLiteral("shown") && StartupApplyDone()) {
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
        // The start-up apply may have shown the ring before the window came up.
        applying_ = !ring_->isHidden();
        quiet_since_ = now;
        state_ = State::kSettling;
    }

    // The mouse's log, read by the script, says the start-up apply began; the window says it
    // ended: the ring is gone and nothing is marked as waiting for the mouse.
    bool StartupApplyDone() const
    {
        return !applying_ && QFile::exists(result_path_ + QStringLiteral(".startup")) &&
               Indicator("ms_1_label_waiting") != QStringLiteral("shown");
    }

    // setCurrentRow is what a click on a row ends in: the list's currentRowChanged signal.
    void ChooseNextProfile(std::int64_t now)
    {
        auto* list = window_->findChild<QListWidget*>(QStringLiteral("ms_1_list_profile"));
        if (list == nullptr || list->count() < 2)
            return Fail("no profile list of two rows or more");
        clicked_at_ = now;
        ticks_.assign(1, now);
        state_ = State::kClicked;
        list->setCurrentRow((list->currentRow() + 1) % list->count());
    }

    void Finish(std::int64_t apply_end)
    {
        const std::int64_t longest_from_click = LongestGap(clicked_at_, apply_end);
        const std::int64_t longest_in_apply = LongestGap(ring_shown_at_, apply_end);
        Write(QStringLiteral("longest_gap_ms=%1 longest_gap_in_apply_ms=%2 apply_ms=%3 ticks=%4\n")
                  .arg(longest_from_click / 1e6, 0, 'f', 2)
                  .arg(longest_in_apply / 1e6, 0, 'f', 2)
                  .arg((apply_end - ring_shown_at_) / 1e6, 0, 'f', 1)
                  .arg(ticks_.size()));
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
