/*
 * Checks that CFeatureDriver forwards its calls to a driver library once that is completely
 * loaded, and otherwise answers each of the calls tried here with 0. Fake libraries stand behind
 * it and return a different number per call, so a call wired to the wrong export is noticed. The
 * same zero check serves a driver that was unloaded, one that failed to load and one built over an
 * incomplete set of functions.
 */
#include "device/feature_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace velmorant {
namespace {

struct Posted {
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

// The context pointer carries the Posted to fill, since a plain function pointer cannot capture
// it. A later message overwrites an earlier one.
void Record(void* context, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    *static_cast<Posted*>(context) = {message, wparam, lparam};
}

void ExpectEveryCallReturnsZero(CFeatureDriver& driver)
{
    const std::uint8_t report[] = {4, 3, 2};
    EXPECT_FALSE(driver.available());
    EXPECT_EQ(driver.Set_VIDPID(0x1D57, 0xFA63), 0);
    EXPECT_EQ(driver.Open_DevMonitor(nullptr, 0x603, 0x604), 0);
    EXPECT_EQ(driver.Open_FeatureDevice(), 0);
    EXPECT_EQ(driver.SetFeature(report, 3), 0);
    EXPECT_EQ(driver.Close_FeatureDevice(), 0);
    EXPECT_EQ(driver.Close_DevMonitor(), 0);
}

TEST(CFeatureDriver, CallsTheLoadedLibraryThroughItsExports)
{
    CFeatureDriver driver;
    ASSERT_TRUE(driver.Load(FAKE_DRIVER_COMPLETE));
    ASSERT_TRUE(driver.available());
    EXPECT_EQ(driver.Set_VIDPID(0x1D57, 0xFA63), 11);

    Posted posted;
    const VelmorantWindow window{Record, &posted};
    // The result is checked right after the call, so the fake has to post its message before
    // Open_DevMonitor returns.
    EXPECT_EQ(driver.Open_DevMonitor(&window, 0x603, 0x604), 12);
    EXPECT_EQ(posted.message, 0x604u);
    EXPECT_EQ(posted.wparam, 1u);
    EXPECT_EQ(posted.lparam, 0x603);

    const std::uint8_t report[] = {4, 3, 200};
    EXPECT_EQ(driver.Open_FeatureDevice(), 13);
    // 207 is 4 + 3 + 200, so the bytes and the length all reached the library.
    EXPECT_EQ(driver.SetFeature(report, 3), 207);
    EXPECT_EQ(driver.Close_FeatureDevice(), 15);
    EXPECT_EQ(driver.Close_DevMonitor(), 16);

    driver.Unload();
    ExpectEveryCallReturnsZero(driver);
}

TEST(CFeatureDriver, StaysUnavailableWithoutItsLibraryOrAnExport)
{
    const std::filesystem::path complete = FAKE_DRIVER_COMPLETE;
    // Three ways to fail: a library lacking an export, a path with no file, and a bare file name
    // without its folder, even though that library is complete.
    for (const std::filesystem::path& library :
         {std::filesystem::path(FAKE_DRIVER_INCOMPLETE), complete.parent_path() / "missing.so",
          complete.filename()}) {
        SCOPED_TRACE(library.string());
        CFeatureDriver driver;
        EXPECT_FALSE(driver.Load(library));
        ExpectEveryCallReturnsZero(driver);
    }
}

TEST(CFeatureDriver, OverGivenFunctionsNeedsAllSeven)
{
    FeatureDriverExports exports;
    exports.SetFeature = [](const std::uint8_t*, int) { return 1; };
    CFeatureDriver driver(exports);
    ExpectEveryCallReturnsZero(driver);
}

} // namespace
} // namespace velmorant
