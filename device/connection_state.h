#pragma once

#include <atomic>
#include <cstdint>

namespace velmorant {

enum TransportState : std::int32_t {
    kNeverSeen = 0,
    kAttached = 1,
    kDetached = 2,
};

// Written on the UI thread, read by the apply thread while it sends; atomics keep that race-free.
struct ConnectionState {
    std::atomic<std::int32_t> wired_state{kNeverSeen};
    std::atomic<std::int32_t> receiver_state{kNeverSeen};
    std::atomic<std::int32_t> ble_connected{0};
    std::atomic<std::int32_t> any_connected{0};
    std::atomic<std::int32_t> awaiting_device{1};
    std::atomic<std::int32_t> wireless_online{0};
    std::atomic<std::int32_t> write_acknowledged{0};
};

} // namespace velmorant
