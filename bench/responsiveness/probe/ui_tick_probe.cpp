// Preloaded into the program (LD_PRELOAD) when VELMORANT_PROBE_RESULT names a file. Once the main
// window has come up and the start-up apply is over, it selects another row of the profile list,
// which asks for a full apply, and follows the apply by the "apply_ring" that the page shows for
// its length. Meanwhile a 5 ms timer ticks on the UI thread; the longest gap between its ticks,
// from the selection and from the start of the apply to the ring's hiding, goes to that file as
// one line of key=value pairs. The program itself is not changed.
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
// Quiet time after the window is up and after each apply before a selection is made.
constexpr std::int64_t kSettleNs = 1500'000'000;
// A selection that starts no apply within this time was ignored; the next row is tried.
constexpr std::int64_t kApplyStartNs = 1500'000'000;
constexpr int kMostSelections = 3;
constexpr std::int64_t kGiveUpNs = 120'000'000'000;

class UiTickProbe final : public QObject {
public:
    explicit UiTickProbe(QString result_path) : result_path_(std::move(result_path))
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
            if (state_ == State::kSelected)
                Finish(quiet_since_);
        }
        return false;
    }

private:
    enum class State { kWaitingForWindow, kSettling, kSelected, kDone };

    void Tick()
    {
        const std::int64_t now = clock_.nsecsElapsed();
        if (state_ == State::kSelected)
            ticks_.push_back(now);
        if (now > kGiveUpNs && state_ != State::kDone)
            return Fail("no full apply could be followed");

        switch (state_) {
        case State::kWaitingForWindow:
            FindWindow(now);
            break;
        case State::kSettling:
            if (!applying_ && now - quiet_since_ > kSettleNs)
                Select(now);
            break;
        case State::kSelected:
            if (!applying_ && ring_shown_at_ < selected_at_ && now - selected_at_ > kApplyStartNs) {
                if (selections_ == kMostSelections)
                    return Fail("selecting a profile started no apply");
                Select(now);
            }
            break;
        case State::kDone:
            break;
        }
    }

    void FindWindow(std::int64_t now)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            list_ = window->findChild<QListWidget*>(QStringLiteral("ms_1_list_profile"));
            ring_ = window->findChild<QWidget*>(QStringLiteral("apply_ring"));
            if (list_ != nullptr)
                break;
        }
        if (list_ == nullptr)
            return;
        if (ring_ == nullptr)
            return Fail("the skin has no apply_ring to follow the apply by");
        if (list_->count() < kMostSelections + 1)
            return Fail("the profile list needs more rows");
        ring_->installEventFilter(this);
        applying_ = ring_->isVisibleTo(ring_->window());
        quiet_since_ = now;
        state_ = State::kSettling;
    }

    // Selecting a row is what a click on it does to the list: currentRowChanged, which the page
    // takes as "itemselect".
    void Select(std::int64_t now)
    {
        ++selections_;
        list_->setCurrentRow((list_->currentRow() + 1) % list_->count());
        selected_at_ = now;
        ticks_.assign(1, now);
        state_ = State::kSelected;
    }

    void Finish(std::int64_t apply_end)
    {
        const std::int64_t longest_from_selection = LongestGap(selected_at_, apply_end);
        const std::int64_t longest_in_apply = LongestGap(ring_shown_at_, apply_end);
        Write(QStringLiteral("longest_gap_ms=%1 longest_gap_in_apply_ms=%2 apply_ms=%3 ticks=%4 "
                             "selections=%5\n")
                  .arg(longest_from_selection / 1e6, 0, 'f', 2)
                  .arg(longest_in_apply / 1e6, 0, 'f', 2)
                  .arg((apply_end - ring_shown_at_) / 1e6, 0, 'f', 1)
                  .arg(ticks_.size())
                  .arg(selections_));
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

    void Fail(const char* reason) { Write(QStringLiteral("error=%1\n").arg(QLatin1String(reason))); }

    void Write(const QString& line)
    {
        state_ = State::kDone;
        timer_.stop();
        QFile file(result_path_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(line.toUtf8());
    }

    QString result_path_;
    QElapsedTimer clock_;
    QTimer timer_;
    State state_ = State::kWaitingForWindow;
    QListWidget* list_ = nullptr;
    QWidget* ring_ = nullptr;
    bool applying_ = false;
    std::int64_t quiet_since_ = 0;
    std::int64_t selected_at_ = 0;
    std::int64_t ring_shown_at_ = -1;
    int selections_ = 0;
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
        [path = QString::fromLocal8Bit(result_path)] {
            new UiTickProbe(path); // lives as long as the process
        },
        Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
