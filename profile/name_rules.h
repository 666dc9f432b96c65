#pragma once

#include "profile/profile_data.h"
#include "text/case_fold.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmorant {

// The name that leads each kind of record the name rules work on; other records declare their
// own overload beside themselves.
inline const Utf16Text<100>& LeadingName(const ProfileData& profile)
{
    return profile.profile_name;
}

// Numbered names keep at most this much of the wanted name.
inline constexpr std::size_t kMaxUniqueNameBase = 49;

std::u16string DecimalText(std::size_t number);

template <std::size_t Units>
bool EqualIgnoringCase(const Utf16Text<Units>& field, std::u16string_view name)
{
    std::size_t length = 0;
    while (length < Units && field.units[length] != 0)
        ++length;
    if (length != name.size())
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const auto unit = static_cast<char16_t>(static_cast<std::uint16_t>(field.units[i]));
        if (unit != name[i] && FoldCase(unit) != FoldCase(name[i]))
            return false;
    }
    return true;
}

// True when a record of the list has this name, without regard to case.
template <class Record>
bool NameExists(const std::vector<std::unique_ptr<Record>>& list, std::u16string_view name)
{
    for (const auto& record : list)
        if (EqualIgnoringCase(LeadingName(*record), name))
            return true;
    return false;
}

// A name for a new record of the list that fits its name field and is not in use: the name
// itself when free, else base + "_1", base + "_2", ... The base is cut where the number would
// not fit, so that a numbered name never loses its number to the field's length.
template <class Record>
std::u16string MakeUniqueName(const std::vector<std::unique_ptr<Record>>& list,
                              std::u16string_view name)
{
    using NameField = std::remove_cvref_t<decltype(LeadingName(std::declval<const Record&>()))>;
    constexpr std::size_t kMaxLength = NameField::kMaxLength;

    const std::u16string_view wanted = name.substr(0, kMaxLength);
    if (!NameExists(list, wanted))
        return std::u16string(wanted);
    const std::u16string_view base = wanted.substr(0, kMaxUniqueNameBase);
    for (std::size_t number = 1;; ++number) {
        std::u16string suffix = u"_";
        suffix += DecimalText(number);
        std::u16string candidate(base.substr(0, kMaxLength - suffix.size()));
        candidate += suffix;
        if (!NameExists(list, candidate))
            return candidate;
    }
}

} // namespace velmorant
