// Status input reports from the mouse and Bluetooth LE notifications (the same four bytes without
// the id test): a status word comes exactly from an input long enough (and with the status id,
// for a report), and it encodes back to the input's first bytes.

#include "fuzz/fuzz_support.h"
#include "protocol/status_report.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    const std::span<const std::uint8_t> report(data, size);
    const std::optional<StatusWord> notified = DecodeBleNotification(report);
    FUZZ_CHECK(notified.has_value() == (size >= kStatusReportLength));
    if (notified) {
        const auto encoded = EncodeStatusReport(*notified);
        FUZZ_CHECK(std::equal(encoded.begin(), encoded.end(), report.begin()));
    }

    const std::optional<StatusWord> word = DecodeStatusReport(report);
    const bool carries = size >= kStatusReportLength && data[0] == kStatusReportId;
    FUZZ_CHECK(word.has_value() == carries);
    if (!word)
        return 0;
    FUZZ_CHECK((word->code & 0xFF) == kStatusReportId);
    const auto encoded = EncodeStatusReport(*word);
    FUZZ_CHECK(std::equal(encoded.begin(), encoded.end(), report.begin()));
    return 0;
}
