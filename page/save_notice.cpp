/*
 * Reduces the outcomes of single saves to the moments when the shown line must change, by keeping
 * a map of the files that fail now.
 */
#include "page/save_notice.h"

namespace velmorant {

std::optional<SaveNotice::Line> SaveNotice::Report(const std::filesystem::path& file,
                                                   std::error_code error)
{
    std::lock_guard lock(mutex_);
    if (error) {
        // False when the file was failing already: its reason is updated, but no new line is due.
        if (!failed_.insert_or_assign(file, error).second)
            return std::nullopt;
        return Line{true, file.string(), error.message()};
    }
    if (failed_.erase(file) == 0)
        return std::nullopt;
    if (failed_.empty())
        return Line{};
    // Another store still fails: that one is what the window shows now.
    const auto& [still_failing, reason] = *failed_.begin();
    return Line{true, still_failing.string(), reason.message()};
}

bool SaveNotice::failing() const
{
    std::lock_guard lock(mutex_);
    return !failed_.empty();
}

} // namespace velmorant
