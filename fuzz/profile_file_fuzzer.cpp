// A *.pro file from anywhere: refused with a reason, or a profile whose reports the mouse
// takes and which writes back to the same bytes it was read as.

#include "fuzz/fuzz_support.h"
#include "profile/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    const auto folder = fuzz::FreshFolder();
    const auto path = folder / "in.pro";
    fuzz::WriteFile(path, {data, size});

    std::string error;
    const std::unique_ptr<ProfileData> profile = ReadProfileFile(path, error);
    FUZZ_CHECK((profile == nullptr) == !error.empty());
    if (!profile)
        return 0;
    fuzz::CheckReportsPassTheMouse(*profile);

    const auto written = folder / "out.pro";
    FUZZ_CHECK(WriteProfileFile(written, *profile));
    const std::unique_ptr<ProfileData> again = ReadProfileFile(written, error);
    FUZZ_CHECK(again != nullptr && fuzz::SameBytes(*again, *profile));
    return 0;
}
