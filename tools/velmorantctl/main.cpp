#include "tools/velmorantctl/commands.h"

#include <iostream>
#include <string_view>
#include <vector>

namespace {

using velmorant::ctl::Arguments;

struct Command {
    std::string_view name;
    int (*run)(Arguments, std::ostream&, std::ostream&);
};

constexpr Command kCommands[] = {
    {"reports", velmorant::ctl::RunReports}, {"show", velmorant::ctl::RunShow},
    {"new", velmorant::ctl::RunNew},         {"keys", velmorant::ctl::RunKeys},
    {"apply", velmorant::ctl::RunApply},     {"status", velmorant::ctl::RunStatus},
};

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
      Send a full apply of FILE.pro to the attached mouse; exit code 3 also when a
      report did not reach it.
  status
      Show which connections are up, the battery level and the charge state.

Exit codes: 0 success, 1 wrong usage, 2 a missing, unreadable or malformed file,
3 no mouse connected.
)";

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        (words.empty() ? std::cerr : std::cout) << kHelp;
        return words.empty() ? velmorant::ctl::kExitUsage : velmorant::ctl::kExitOk;
    }
    for (const Command& command : kCommands) {
        if (command.name == words[0])
            return command.run(Arguments(words).subspan(1), std::cout, std::cerr);
    }
    std::cerr << "velmorantctl: unknown command '" << words[0] << "' (see --help)\n";
    return velmorant::ctl::kExitUsage;
}
