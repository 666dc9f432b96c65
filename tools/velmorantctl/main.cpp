/*
 * Finds the command named by the first word, runs it with the remaining words and returns its exit
 * code. Commands that talk to the mouse run under a CommandDeadline, which can end the process
 * before they return. Help and unknown commands are dealt with here, without running a command.
 */
#include "tools/velmorantctl/command_deadline.h"
#include "tools/velmorantctl/commands.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using velmorant::ctl::Arguments;

using std::chrono::seconds;

// One row of the command table: the word on the command line, the function to run and its time
// limit.
struct Command {
    std::string_view name;
    int (*run)(Arguments, std::ostream&, std::ostream&);
    // The longest the command may take with the mouse; zero for commands without one.
    seconds deadline{0};
};

// A full apply with 18 macros over the receiver takes about 70 s when the mouse acknowledges
// each report, and ends at the first one it leaves unacknowledged (at most 30.5 s more).
constexpr seconds kApplyDeadline{120};
// Opening the drivers, then up to 3 s for the mouse to report its battery.
constexpr seconds kStatusDeadline{10};

// Rows without a third value keep the deadline of zero and run without a limit. For apply, 70 s
// and the 30.5 s of a last unanswered report make 100.5 s, which leaves about 19 s of the 120.
constexpr Command kCommands[] = {
    {"reports", velmorant::ctl::RunReports},
    {"show", velmorant::ctl::RunShow},
    {"new", velmorant::ctl::RunNew},
    {"keys", velmorant::ctl::RunKeys},
    {"apply", velmorant::ctl::RunApply, kApplyDeadline},
    {"status", velmorant::ctl::RunStatus, kStatusDeadline},
};

// The time limits and exit codes are written out here as plain text, so a change to the constants
// has to be made here too.
constexpr std::string_view kHelp = R"(Usage: velmorantctl COMMAND [OPTIONS]

Commands:
  reports [--wire cable|receiver] FILE.pro
      Print the reports of a full apply of FILE.pro in send order, one report per line,
      each byte as two lowercase hex digits separated by one space.
  reports [--wire cable|receiver] --since APPLIED.pro FILE.pro
      Print the reports of an apply that is not full, APPLIED.pro being the copy last
      applied; nothing when nothing changed.
      --wire prints what goes on that wire instead: the long report as its three
      64-byte chunks.
  show FILE.pro
      Print every field of the profile as JSON.
  new NAME OUT.pro
      Write a profile with the default settings, named NAME.
  keys [--layout LAYOUT[:VARIANT]]
      For every virtual-key code 0..255, print the code, the HID usage it becomes and
      its name on the keyboard layout, tab-separated (the active layout by default).
  apply FILE.pro
      Send a full apply of FILE.pro to the attached mouse; a report counts as delivered
      when the mouse took it (over the receiver: when it acknowledged it). Exit code 3
      also when a report was not delivered, and when the apply has not ended after
      120 s, whatever the mouse sends.
  status
      Show which connections are up, the battery level and the charge state. Exit code
      3 also when the mouse reported nothing within 3 s, and when the command has not
      ended after 10 s, whatever the mouse sends.

Exit codes: 0 success, 1 wrong usage, 2 a missing, unreadable or malformed file,
3 no mouse connected.
)";

} // namespace

int main(int argc, char** argv)
{
    // Leaves out the program name. The words are views into argv, which lasts as long as the
    // process.
    std::vector<std::string_view> words(argv + 1, argv + argc);
    // Help that was asked for goes to the standard output with exit code 0. A call without any
    // words gets the same text on the standard error and exit code 1, so a script does not take it
    // for a result.
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        (words.empty() ? std::cerr : std::cout) << kHelp;
        return words.empty() ? velmorant::ctl::kExitUsage : velmorant::ctl::kExitOk;
    }
    for (const Command& command : kCommands) {
        if (command.name != words[0])
            continue;
        // Declared outside the if, so that it lives until the command has returned; its destructor
        // then stops the guard thread. Inside the if it would be gone before the command started.
        std::optional<velmorant::ctl::CommandDeadline> deadline;
        if (command.deadline.count() > 0)
            deadline.emplace(command.deadline, std::string(command.name));
        // The command's own name is dropped, so its arguments start at index 0.
        return command.run(Arguments(words).subspan(1), std::cout, std::cerr);
    }
    std::cerr << "velmorantctl: unknown command '" << words[0] << "' (see --help)\n";
    return velmorant::ctl::kExitUsage;
}
