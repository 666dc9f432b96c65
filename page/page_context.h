#pragma once

namespace velmorant {

class ProfileSession;

// How long after the last change a deferred apply is requested: a light-effect choice, and a
// slider (brightness, speed, light-off, sleep, key debounce).
inline constexpr int kEffectApplyDelayMs = 200;
inline constexpr int kSliderApplyDelayMs = 500;

// What a group of the settings page needs from the page around it.
class PageContext {
public:
    virtual ~PageContext() = default;

    // The profiles, the current profile and what was applied, shared with the apply thread.
    virtual ProfileSession& session() = 0;
    // MSG_APPLY_REQUEST to the main window at once.
    virtual void RequestApply() = 0;
    // TIMER_DEFERRED_APPLY restarted with this delay, so a burst of changes gives one request.
    virtual void RequestDeferredApply(int delay_ms) = 0;
};

} // namespace velmorant
