/*
 * Turns termination signals into a Qt signal: the handler wakes a pipe, the notifier sees its read
 * end, and ReadSignal emits terminationRequested. Start does the wiring, and returns false while
 * another instance holds signal_pipe.
 */
#include "platform/termination_signals.h"

#include "platform/wake_pipe.h"

#include <QSocketNotifier>

#include <signal.h>

namespace velmorant {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The pipe between the handler and the UI thread; the one program-wide state a signal handler
// can reach.
WakePipe* signal_pipe = nullptr;

void OnSignal(int)
{
    signal_pipe->Wake();
}

} // namespace

TerminationSignals::TerminationSignals() = default;

TerminationSignals::~TerminationSignals()
{
    if (pipe_ == nullptr || signal_pipe != pipe_.get())
        return;
    // The default actions come back before signal_pipe is cleared; a handler still installed would
    // then call Wake through null.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int number : kSignals)
        sigaction(number, &action, nullptr);
    notifier_.reset();
    signal_pipe = nullptr;
}

bool TerminationSignals::Start()
{
    if (signal_pipe != nullptr)
        return false;
    pipe_ = std::make_unique<WakePipe>();
    if (!pipe_->IsOpen())
        return false;
    // Set before the handlers are installed, because OnSignal dereferences it.
    signal_pipe = pipe_.get();
    notifier_ = std::make_unique<QSocketNotifier>(pipe_->read_end(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::ReadSignal);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        sigaction(number, &action, nullptr);
    return true;
}

void TerminationSignals::ReadSignal()
{
    // Drained before the emit, so a signal that comes while the slots run writes a new byte and is
    // reported too.
    pipe_->Drain();
    Q_EMIT terminationRequested();
}

} // namespace velmorant
