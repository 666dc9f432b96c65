#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct _XDisplay;

namespace velmorant {

enum class RawInputKind { Key, Button };

struct RawInput {
    RawInputKind kind;
    bool pressed;
    std::uint32_t detail; // the X keycode of a key, the number of a pointer button
};

// Key and button transitions of every input device, taken from the root window as XInput 2 raw
// events, so they arrive whichever window has the focus or the pointer and despite grabs. The
// source has an X connection of its own that one thread uses at a time: the opener until
// Start(), then the source's thread.
class RawInputSource {
public:
    using Handler = std::function<void(const RawInput&)>;

    // Nothing when no X server can be reached or it lacks XInput 2.
    static std::unique_ptr<RawInputSource> Open();

    // Stops the thread; once this has returned the handler is not called any more.
    ~RawInputSource();
    RawInputSource(const RawInputSource&) = delete;
    RawInputSource& operator=(const RawInputSource&) = delete;

    // Calls handler for every event, in the server's order, on a thread of the source's own.
    void Start(Handler handler);

private:
    RawInputSource(_XDisplay* display, int extension_opcode, int stop_fd);
    void Run();
    void Deliver(void* x_event);

    _XDisplay* display_;
    int extension_opcode_;
    int stop_fd_;
    Handler handler_;
    std::mutex start_;
    std::thread thread_;
};

} // namespace velmorant
