// A skin cache file as the user's cache folder may hold it: refused, or tokens whose walk ends
// and which are kept and read back as the same tokens. The reader refuses a file whose closing
// digest is wrong, so each input is also read with the right digest appended, to reach the form
// behind it; the seeds are kept files of small skins without it.

#include "fuzz/fuzz_support.h"
#include "ui/sealed_bytes.h"
#include "ui/skin_tokens.h"

#include <optional>

namespace velmorant {
namespace {

// Walks an element the way the skin builder does: its attributes, then its text or its children.
void Walk(ui::SkinTokens& tokens, int depth)
{
    while (tokens.ReadNextStartElement()) {
        FUZZ_CHECK(depth < 1000);
        tokens.Attribute(QLatin1StringView("name"));
        const QStringView name = tokens.Name();
        if (name == QLatin1StringView("string"))
            tokens.ReadElementText();
        else if (name == QLatin1StringView("skip"))
            tokens.SkipCurrentElement();
        else
            Walk(tokens, depth + 1);
        FUZZ_CHECK(tokens.Line() >= 0);
    }
}

void Check(const QByteArray& bytes)
{
    std::optional<ui::SkinTokens> tokens = ui::SkinTokens::FromBytes(bytes);
    if (!tokens)
        return;
    const QByteArray kept = tokens->ToBytes();
    std::optional<ui::SkinTokens> again = ui::SkinTokens::FromBytes(kept);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->ToBytes() == kept);
    Walk(*tokens, 0);
    tokens->RaiseError(QStringLiteral("stop"));
    FUZZ_CHECK(tokens->AtEnd() && !tokens->ReadNextStartElement());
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
