#pragma once

namespace velmorant {

// A DPI stage is stored as a step value 1..220: steps of 50 DPI up to 10000, then of 100 DPI up
// to 12000.
inline constexpr int kMinDpiStep = 1;
inline constexpr int kMaxDpiStep = 220;
inline constexpr int kFineDpiStepLimit = 200;

constexpr int DpiFromStepValue(int step)
{
    return step <= kFineDpiStepLimit ? step * 50 : step * 100 - 10000;
}

constexpr int StepValueFromDpi(int dpi)
{
    if (dpi >= 12000)
        return kMaxDpiStep;
    if (dpi <= 50)
        return kMinDpiStep;
    if (dpi <= 10000)
        return dpi / 50;
    return kFineDpiStepLimit + (dpi - 10000) / 100;
}

} // namespace velmorant
