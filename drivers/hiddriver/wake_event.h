#pragma once

namespace velmorant {

// An eventfd by which one thread ends another's wait on a descriptor: the reader threads sleep
// until there is something to read or they are told to stop, never on a timeout.
class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(WakeEvent&& other) noexcept;
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;
    WakeEvent& operator=(WakeEvent&&) = delete;

    bool valid() const { return fd_ >= 0; }
    // Ends the wait now and every later one.
    void Wake();
    // Sleeps until `fd` can be read (true), or until woken or either descriptor fails (false).
    bool WaitReadable(int fd) const;

private:
    int fd_;
};

} // namespace velmorant
