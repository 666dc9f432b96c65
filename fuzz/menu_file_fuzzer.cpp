// A menu file of the skin: refused with a reason, or items every one of which is a separator
// or has a name.

#include "fuzz/fuzz_support.h"
#include "ui/menu_file.h"

namespace velmorant {
namespace {

void CheckItems(const std::vector<ui::MenuItem>& items)
{
    for (const ui::MenuItem& item : items) {
        if (item.separator)
            FUZZ_CHECK(item.children.empty());
        else
            FUZZ_CHECK(!item.name.isEmpty() || !item.children.empty());
        CheckItems(item.children);
    }
}

} // namespace
} // namespace velmorant

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ui::MenuFile menu = ui::ParseMenuFile(content);
    if (!menu.error.isEmpty()) {
        FUZZ_CHECK(menu.items.empty());
        return 0;
    }
    CheckItems(menu.items);
    const ui::MenuFile again = ui::ParseMenuFile(content);
    FUZZ_CHECK(again.error.isEmpty() && again.items.size() == menu.items.size());
    return 0;
}
