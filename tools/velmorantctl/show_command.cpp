#include "tools/velmorantctl/commands.h"

#include <ostream>

namespace velmorant::ctl {

int RunShow(Arguments, std::ostream&, std::ostream& err)
{
    err << "velmorantctl: 'show' is not available yet\n";
    return kExitUsage;
}

} // namespace velmorant::ctl
