/*
 * Prints the reports an apply would send, as lines of hex digits, without opening a device.
 * RunReports parses the options, reads one or two profiles, has the report list built from them
 * and prints it in order. With a wire named, long reports are split into the chunks that go over
 * that wire.
 */
#include "tools/velmorantctl/commands.h"

#include "protocol/apply_reports.h"
#include "protocol/long_report_chunks.h"
#include "tools/velmorantctl/profile_argument.h"

#include <optional>
#include <ostream>

namespace velmorant::ctl {
namespace {

constexpr std::string_view kUsage =
    "velmorantctl reports: usage: velmorantctl reports [--wire cable|receiver] "
    "[--since APPLIED.pro] FILE.pro\n";

// The result of ParseOptions: wire and since stay empty when their option was not given, while
// file is always set.
struct ReportsOptions {
    std::optional<Wire> wire;
    std::optional<std::string_view> since;
    std::string_view file;
};

// Nothing when the words are not a valid use of the command.
std::optional<ReportsOptions> ParseOptions(Arguments args)
{
    ReportsOptions options;
    std::optional<std::string_view> file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        // An option given as the last word has no value. It then fails this test, falls through to
        // the "--" check and makes the whole line invalid; a repeated option ends the same way.
        const bool has_value = i + 1 < args.size();
        if (word == "--wire" && has_value && !options.wire) {
            const std::string_view value = args[++i];
            if (value == "cable")
                options.wire = Wire::Cable;
            else if (value == "receiver")
                options.wire = Wire::Receiver;
            else
                return std::nullopt;
        } else if (word == "--since" && has_value && !options.since) {
            // The next word is taken as it stands, even when it starts with "--".
            options.since = args[++i];
        } else if (word.starts_with("--") || file) {
            // An unknown option or a second file name.
            return std::nullopt;
        } else {
            file = word;
        }
    }
    if (!file)
        return std::nullopt;
    options.file = *file;
    return options;
}

void PrintLine(std::span<const std::uint8_t> bytes, std::ostream& out)
{
    constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out << ' ';
        // The high digit comes first, so the bytes 0x0A and 0xFF print as "0a ff".
        out << kDigits[bytes[i] >> 4] << kDigits[bytes[i] & 0x0F];
    }
    out << '\n';
}

} // namespace

int RunReports(Arguments args, std::ostream& out, std::ostream& err)
{
    const std::optional<ReportsOptions> options = ParseOptions(args);
    if (!options) {
        err << kUsage;
        return kExitUsage;
    }
    const auto current = ReadProfileArgument("reports", options->file, err);
    if (!current)
        return kExitBadFile;
    // Stays null without --since, which is what makes the apply a full one below.
    std::unique_ptr<ProfileData> applied;
    if (options->since) {
        applied = ReadProfileArgument("reports", *options->since, err);
        if (!applied)
            return kExitBadFile;
    }

    const bool full_apply = !applied;
    // A full apply has no earlier copy, so the current profile is passed in its place.
    const ProfileData& last_applied = full_apply ? *current : *applied;
    for (const Report& report : ReportsForApply(*current, last_applied, full_apply)) {
        // Only long reports are split, and only when a wire was named. Without --wire a long
        // report is one line, with it each chunk has a line of its own.
        if (options->wire && report.kind() == kLongReportId) {
            for (const Chunk& chunk : ChunkLongReport(report.view(), *options->wire))
                PrintLine(chunk, out);
        } else {
            PrintLine(report.view(), out);
        }
    }
    return kExitOk;
}

} // namespace velmorant::ctl
