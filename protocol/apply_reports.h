#pragma once

#include "profile/profile_data.h"
#include "protocol/change_detection.h"
#include "protocol/report.h"

#include <vector>

namespace velmorant {

// The reports one apply sends, in send order: everything on a full apply, otherwise one report
// per group that differs between current and applied, then the changed macros by button number.
std::vector<Report> ReportsForApply(const ProfileData& current, const ProfileData& applied,
                                    bool full_apply);

// Flags the group whose settings a report of ReportsForApply carries; the start report carries
// none.
void MarkReportGroup(const Report& report, ChangeFlags& groups);

} // namespace velmorant
