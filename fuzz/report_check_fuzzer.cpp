// Writes of any bytes to the virtual mouse's report checks: a write it refuses changes nothing
// it keeps, whatever came before it.

#include "fuzz/fuzz_support.h"
#include "tools/virtual-mouse/virtual_mouse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    if (size == 0)
        return 0;
    const Wire wire = (data[0] & 1) != 0 ? Wire::Receiver : Wire::Cable;
    virtual_mouse::VirtualMouse mouse(true, true);
    // The rest is a run of writes, each led by its length.
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    while (!rest.empty()) {
        const std::size_t length = std::min<std::size_t>(rest[0], rest.size() - 1);
        const std::span<const std::uint8_t> bytes = rest.subspan(1, length);
        rest = rest.subspan(1 + length);
        const virtual_mouse::MouseState before = mouse.state();
        const virtual_mouse::WriteOutcome outcome = mouse.Write(wire, bytes);
        if (!outcome.refusal.empty())
            FUZZ_CHECK(mouse.state() == before);
    }
    return 0;
}
