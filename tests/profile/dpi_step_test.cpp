/*
 * Checks the conversion between a typed DPI number and the step value that is stored, in both
 * directions.
 */
#include "profile/dpi_step.h"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

TEST(DpiStep, TypedDpiRoundTrips)
{
    struct Case {
        int typed;
        int stored;
        int shown;
    };
    // Steps up to 200 are worth 50 DPI and later ones 100, rounded down: 11999 gives 200 + 19 =
    // 219, shown as 11900.
    const Case cases[] = {
        {10050, 200, 10000}, {10100, 201, 10100}, {11999, 219, 11900}, {49, 1, 50},
        {12500, 220, 12000}, {800, 16, 800},      {5000, 100, 5000},   {12345, 220, 12000},
        {0, 1, 50},          {-7, 1, 50},         {12000, 220, 12000}, {75, 1, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepValueFromDpi(c.typed), c.stored) << c.typed;
        EXPECT_EQ(DpiFromStepValue(StepValueFromDpi(c.typed)), c.shown) << c.typed;
    }
}

TEST(DpiStep, EveryStepValueMapsBackToItself)
{
    for (int step = 1; step <= 220; ++step)
        EXPECT_EQ(StepValueFromDpi(DpiFromStepValue(step)), step);
}

} // namespace
} // namespace velmorant
