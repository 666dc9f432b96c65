#include "tools/velmorantctl/commands.h"

#include <ostream>

namespace velmorant::ctl {

int RunApply(Arguments, std::ostream&, std::ostream& err)
{
    err << "velmorantctl: 'apply' is not available yet\n";
    return kExitUsage;
}

} // namespace velmorant::ctl
