#pragma once

namespace velmorant {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The wall-clock time in the user's time zone, for trace lines.
TimeOfDay LocalTimeOfDay();

} // namespace velmorant
