#include "tools/velmorantctl/commands.h"

#include <ostream>

namespace velmorant::ctl {

int RunReports(Arguments, std::ostream&, std::ostream& err)
{
    err << "velmorantctl: 'reports' is not available yet\n";
    return kExitUsage;
}

} // namespace velmorant::ctl
