#include "tools/velmorantctl/commands.h"

#include <ostream>

namespace velmorant::ctl {

int RunNew(Arguments, std::ostream&, std::ostream& err)
{
    err << "velmorantctl: 'new' is not available yet\n";
    return kExitUsage;
}

} // namespace velmorant::ctl
