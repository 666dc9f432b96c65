// An art entry as the user's cache folder may hold it: refused, or pictures that are kept and read
// back as the same bytes. The reader refuses a file whose closing digest is wrong, so each input
// is also read with the right digest appended, to reach the form behind it; the seeds are kept
// entries of small pictures without it.

#include "fuzz/fuzz_support.h"
#include "ui/art_entry.h"
#include "ui/sealed_bytes.h"

#include <optional>

namespace velmorant {
namespace {

void Check(const QByteArray& bytes)
{
    const std::optional<ui::ArtEntry> entry = ui::ArtEntry::FromBytes(bytes);
    if (!entry)
        return;
    FUZZ_CHECK(entry->pictures.size() <= ui::ArtEntry::kMaxPictures);
    for (const ui::ArtPicture& picture : entry->pictures)
        FUZZ_CHECK(picture.image.format() == QImage::Format_ARGB32_Premultiplied &&
                   picture.image.width() <= ui::ArtEntry::kMaxSide &&
                   picture.image.height() <= ui::ArtEntry::kMaxSide);
    FUZZ_CHECK(entry->ToBytes() == bytes);
}

} // namespace
} // namespace velmorant

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmorant;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(bytes);
    Check(ui::SealedBytes(bytes));
    return 0;
}
