#include "tools/velmorantctl/commands.h"

#include <ostream>

namespace velmorant::ctl {

int RunStatus(Arguments, std::ostream&, std::ostream& err)
{
    err << "velmorantctl: 'status' is not available yet\n";
    return kExitUsage;
}

} // namespace velmorant::ctl
