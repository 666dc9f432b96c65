#pragma once

namespace velmorant {

// A pipe that carries nothing but "wake up": any thread, or a signal handler, writes a byte and
// the thread that watches the read end drains them all. Both ends are non-blocking and closed
// on exec.
class WakePipe {
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    bool IsOpen() const { return read_end_ >= 0; }
    // The errno of a pipe that could not be made.
    int open_error() const { return open_error_; }
    int read_end() const { return read_end_; }

    // Async-signal-safe and keeps errno. A full pipe already holds a wake-up, so a failed write
    // loses nothing.
    void Wake() const;
    void Drain() const;

private:
    int read_end_ = -1;
    int write_end_ = -1;
    int open_error_ = 0;
};

} // namespace velmorant
