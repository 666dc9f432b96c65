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
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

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
    fs::permissions(runtime.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec,
                    fs::perm_options::replace);
    const QString fallback = PrivateRuntimeFolder();
    EXPECT_EQ(fallback, QStringLiteral("/tmp/velmorant-%1").arg(geteuid()));
    EXPECT_EQ(fs::status(fallback.toStdString()).permissions() & fs::perms::all, fs::perms::owner_all);
}

} // namespace
} // namespace velmorant
