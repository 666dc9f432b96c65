#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace velmorant::ctl {

// Exit codes shared by every command; scripts rely on them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitBadFile = 2;
inline constexpr int kExitNoMouse = 3;

using Arguments = std::span<const std::string_view>;

// Each command gets the words after its name and writes only to the two streams it is given.
int RunReports(Arguments args, std::ostream& out, std::ostream& err);
int RunShow(Arguments args, std::ostream& out, std::ostream& err);
int RunNew(Arguments args, std::ostream& out, std::ostream& err);
int RunKeys(Arguments args, std::ostream& out, std::ostream& err);
int RunApply(Arguments args, std::ostream& out, std::ostream& err);
int RunStatus(Arguments args, std::ostream& out, std::ostream& err);

} // namespace velmorant::ctl
