#include "tools/velmorantctl/commands.h"

#include <ostream>

namespace velmorant::ctl {

int RunKeys(Arguments, std::ostream&, std::ostream& err)
{
    err << "velmorantctl: 'keys' is not available yet\n";
    return kExitUsage;
}

} // namespace velmorant::ctl
