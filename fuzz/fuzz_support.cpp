/*
 * Shared support for the fuzz targets: a failed property aborts the process, files go to a scratch
 * folder emptied on each request, and a profile's reports are played to a simulated mouse that
 * must refuse none of them.
 */
#include "fuzz/fuzz_support.h"

#include "protocol/apply_reports.h"
#include "protocol/long_report_chunks.h"
#include "tools/virtual-mouse/virtual_mouse.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace velmorant::fuzz {

namespace fs = std::filesystem;

void Fail(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, condition);
    // abort() runs no static destructors, so the scratch folder of a failing run stays on disk.
    std::abort();
}

namespace {

// Removed when the run ends, so that runs do not pile up their stores in memory.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const fs::path shared_memory = "/dev/shm";
        const fs::path base = fs::is_directory(shared_memory) ? shared_memory
                                                              : fs::temp_directory_path();
        // The process id keeps fuzzers running side by side out of each other's folder.
        path_ = base / ("velmorant-fuzz-" + std::to_string(getpid()));
    }
    ~ScratchFolder()
    {
        // With an error code remove_all reports failure without a filesystem exception, which must
        // not leave a destructor.
        std::error_code error;
        fs::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

fs::path FreshFolder()
{
    // Made on the first call and shared by later ones, so each call deletes what the previous
    // caller wrote there.
    static const ScratchFolder folder;
    std::error_code error;
    fs::remove_all(folder.path(), error);
    fs::create_directories(folder.path());
    return folder.path();
}

void WriteFile(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

void CheckReportsPassTheMouse(const ProfileData& profile)
{
    for (const Wire wire : {Wire::Cable, Wire::Receiver}) {
        // Each wire gets a new mouse, so no state carries over from the cable pass to the receiver
        // pass.
        virtual_mouse::VirtualMouse mouse(true, true);
        const auto take = [&](std::span<const std::uint8_t> bytes) {
            const virtual_mouse::WriteOutcome outcome = mouse.Write(wire, bytes);
            // Printed before the check, since Fail() shows only the condition and not the mouse's
            // reason.
            if (!outcome.refusal.empty())
                std::fprintf(stderr, "the mouse refused: %s\n", outcome.refusal.c_str());
            FUZZ_CHECK(outcome.refusal.empty());
        };
        for (const Report& report : ReportsForApply(profile, profile, true)) {
            if (report.kind() != kLongReportId) {
                take(report.view());
                continue;
            }
            // Long reports are cut to suit the wire, and each chunk must be accepted by itself.
            for (const Chunk& chunk : ChunkLongReport(report.view(), wire))
                take(chunk);
        }
    }
}

} // namespace velmorant::fuzz
