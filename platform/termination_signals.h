#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace velmorant {

class WakePipe;

// SIGINT, SIGTERM and SIGHUP as a signal on the UI thread, so that Ctrl+C in a terminal or a
// kill ends the program the way "exit" does: the apply finishes, the libraries close in order.
// One exists per program; the handler only writes a byte to a pipe that the UI thread reads.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or the handlers cannot be set up; the signals then act as before.
    bool Start();

Q_SIGNALS:
    void terminationRequested();

private:
    void ReadSignal();

    std::unique_ptr<WakePipe> pipe_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace velmorant
