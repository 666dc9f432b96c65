#include "protocol/start_report.h"

#include "protocol/report_frame.h"

namespace velmorant {

StartReport BuildStartReport()
{
    auto report = FrameReport<kStartReportLength>(kStartReport);
    report[3] = 0xFE;
    report[4] = 0x01;
    report[5] = 0xFE;
    return report;
}

} // namespace velmorant
