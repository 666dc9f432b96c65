// A second start of the program meets the first copy: it exits with 1, and the first is asked
// to come to the front once.

#include "platform/single_instance.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace velmorant {
namespace {

namespace fs = std::filesystem;

fs::path BinFolder()
{
    const char* folder = std::getenv("VELMORANT_BIN_DIR");
    return folder != nullptr ? fs::path(folder) : fs::path(VELMORANT_BUILT_BIN_DIR);
}

// A runtime folder of this test's own and an instance name no running program has.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::permissions(runtime.path(), fs::perms::owner_all, fs::perm_options::replace);
        saved_runtime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path().string()));
        qputenv("VELMORANT_INSTANCE_NAME",
                QByteArray("single-instance-test-") + QByteArray::number(getpid()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", saved_runtime_);
        qunsetenv("VELMORANT_INSTANCE_NAME");
    }

    // Runs the program to its end while this process answers; its exit status.
    int RunProgram()
    {
        const std::string program = (BinFolder() / "velmorant").string();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A sanitizer report in the program must not pass for the exit code 1 expected here.
        const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
        qputenv("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "exitcode=86");
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        qputenv("ASAN_OPTIONS", sanitizer);
        if (spawned != 0)
            return -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        QCoreApplication::processEvents();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    velmorant::testing::TempFolder runtime;

private:
    QByteArray saved_runtime_;
};

TEST(InstanceFileName, KeepsLettersAndDigitsAndAddsTheUser)
{
    EXPECT_EQ(InstanceFileName(QStringLiteral("VELMORANT Gaming Mouse"), 1000),
              QStringLiteral("velmorant-gaming-mouse-1000"));
    // Nothing that could leave the folder or name another file survives.
    EXPECT_EQ(InstanceFileName(QStringLiteral("../../etc/passwd"), 0),
              QStringLiteral("etc-passwd-0"));
    EXPECT_EQ(InstanceFileName(QString(), 7), QStringLiteral("7"));
}

TEST_F(SingleInstanceTest, ASecondStartExitsWithOneAndShowsTheFirstOnce)
{
    SingleInstance first(QStringLiteral("VELMORANT Gaming Mouse"));
    // A socket file left by a copy that crashed does not stand in the way.
    QFile stale(first.SocketPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ASSERT_TRUE(first.Acquire());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    EXPECT_EQ(RunProgram(), 1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(RunProgram(), 1);
    EXPECT_EQ(shown.count(), 2);
}

using Clock = std::chrono::steady_clock;

// A connected local socket of this process, not blocking; the server answers meanwhile, as its
// backlog fills. -1 when the deadline passed first.
int ConnectRaw(const QString& path, Clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::min<std::size_t>(name.size(), 107));
    while (Clock::now() < deadline) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        close(fd);
        QCoreApplication::processEvents();
    }
    return -1;
}

// Peers that connect and say nothing, or send a line without an end, must neither use up the
// first copy's descriptors nor its memory: a later start is still answered.
TEST_F(SingleInstanceTest, SilentFloodsAndEndlessLinesDoNotStopTheAnswer)
{
    constexpr int kFlood = 1100;
    // Room for the flood and a little more, but not for the server to keep a second flood.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit saved = limit;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, kFlood + 200);
    if (limit.rlim_cur < kFlood + 100 || setrlimit(RLIMIT_NOFILE, &limit) != 0)
        GTEST_SKIP() << "cannot open " << kFlood << " descriptors here";

    SingleInstance first(QStringLiteral("VELMORANT Gaming Mouse"));
    ASSERT_TRUE(first.Acquire());
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    std::vector<int> flood;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (int fd = 0; flood.size() < kFlood && fd >= 0;) {
        fd = ConnectRaw(first.SocketPath(), deadline);
        flood.push_back(fd);
    }
    EXPECT_EQ(std::ranges::count(flood, -1), 0);

    const int endless = ConnectRaw(first.SocketPath(), deadline);
    ASSERT_GE(endless, 0);
    const std::string block(64 * 1024, 'x');
    std::size_t sent = 0;
    bool refused = false;
    while (!refused && Clock::now() < deadline) {
        const ssize_t written = send(endless, block.data(), block.size(), MSG_NOSIGNAL);
        refused = written < 0 && errno != EAGAIN;
        sent += written > 0 ? static_cast<std::size_t>(written) : 0;
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(refused) << sent << " bytes taken without a line end";
    EXPECT_LT(sent, std::size_t{4 << 20});

    EXPECT_EQ(RunProgram(), 1);
    EXPECT_EQ(shown.count(), 1);
    close(endless);
    for (const int fd : flood)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
}

TEST_F(SingleInstanceTest, TheLockIsHeldUntilItsOwnerGoes)
{
    auto first = std::make_unique<SingleInstance>(QStringLiteral("VELMORANT Gaming Mouse"));
    ASSERT_TRUE(first->Acquire());
    SingleInstance second(QStringLiteral("VELMORANT Gaming Mouse"));
    EXPECT_FALSE(second.Acquire());
    first.reset();
    SingleInstance third(QStringLiteral("VELMORANT Gaming Mouse"));
    EXPECT_TRUE(third.Acquire());
}

TEST_F(SingleInstanceTest, ARuntimeFolderOpenToOthersIsNotUsed)
{
    EXPECT_EQ(PrivateRuntimeFolder().toStdString(), runtime.path().string());
    fs::permissions(runtime.path(),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    const QString fallback = PrivateRuntimeFolder();
    EXPECT_EQ(fallback, QStringLiteral("/tmp/velmorant-%1").arg(geteuid()));
    EXPECT_EQ(fs::status(fallback.toStdString()).permissions() & fs::perms::all,
              fs::perms::owner_all);
}

} // namespace
} // namespace velmorant
