#include "tests/support/xvfb_application.h"

#include "tests/support/xvfb_server.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

extern char** environ;

// Qt's X platform opens a D-Bus connection of its own whose buffer libdbus keeps until exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so";
}

namespace velmorant::testing {

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 5s;

std::unique_ptr<XvfbServer> server;

// A real X server for the whole test program, made before the application so that Qt and the
// input hook both talk to it; the program's tests find it in DISPLAY.
class XvfbEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        server = XvfbServer::Start(kPatience, "1280x800x24");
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

bool XdotoolWhileRunning(const std::string& commands)
{
    std::atomic<bool> done{false};
    bool sent = false;
    std::thread run([&] {
        sent = Xdotool(commands, 4 * kPatience);
        done = true;
    });
    while (!done)
        QTest::qWait(5);
    run.join();
    QTest::qWait(50);
    return sent;
}

std::string CentreOf(const QWidget& widget)
{
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    return std::to_string(centre.x()) + " " + std::to_string(centre.y());
}

bool SetKeyboardLayout(const char* layout)
{
    char program[] = "setxkbmap";
    char option[] = "-layout";
    std::string name = layout;
    char* arguments[] = {program, option, name.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    return WaitForChild(pid, kPatience, status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace velmorant::testing
