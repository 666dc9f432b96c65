#include "tests/support/xvfb_server.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

// Qt's X platform opens a D-Bus connection of its own whose buffer libdbus keeps until exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so";
}

namespace velmorant::testing {

namespace {

std::unique_ptr<XvfbServer> server;

// A real X server for the whole test program, made before the application so that Qt and the
// input hook both talk to it; the program's tests find it in DISPLAY.
class XvfbEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        server = XvfbServer::Start(std::chrono::seconds(5), "1280x800x24");
        ASSERT_NE(server, nullptr) << "Xvfb did not start";
        setenv("DISPLAY", server->display().c_str(), 1);
        qputenv("QT_QPA_PLATFORM", "xcb");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override
    {
        application_.reset();
        unsetenv("DISPLAY");
        server.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "xvfb_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

} // namespace

} // namespace velmorant::testing
