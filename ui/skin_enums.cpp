/*
 * Turns the names of enum values into Qt's values through one constant table per enum. The lookup
 * functions hand their table to the same linear search, which compares whole strings with their
 * scope and case, so "Horizontal" without "Qt::" finds nothing. A name outside the table gives
 * nullopt and leaves the reaction to the caller. Only alignments may combine several names.
 */
#include "ui/skin_enums.h"

#include <QLatin1StringView>

#include <span>

namespace velmorant::ui {

namespace {

template <typename Value>
struct EnumName {
    QLatin1StringView name;
    Value value;
};

// Value cannot be deduced when an array is turned into a span, so callers name it, as in
// Find<Qt::Orientation>.
template <typename Value>
std::optional<Value> Find(std::span<const EnumName<Value>> names, QStringView name)
{
    for (const EnumName<Value>& entry : names) {
        if (name == entry.name)
            return entry.value;
    }
    return std::nullopt;
}

using namespace Qt::StringLiterals;

constexpr EnumName<Qt::Orientation> kOrientations[] = {
    {"Qt::Horizontal"_L1, Qt::Horizontal},
    {"Qt::Vertical"_L1, Qt::Vertical},
};

constexpr EnumName<QSizePolicy::Policy> kSizePolicies[] = {
    {"QSizePolicy::Fixed"_L1, QSizePolicy::Fixed},
    {"QSizePolicy::Minimum"_L1, QSizePolicy::Minimum},
    {"QSizePolicy::Maximum"_L1, QSizePolicy::Maximum},
    {"QSizePolicy::Preferred"_L1, QSizePolicy::Preferred},
    {"QSizePolicy::MinimumExpanding"_L1, QSizePolicy::MinimumExpanding},
    {"QSizePolicy::Expanding"_L1, QSizePolicy::Expanding},
    {"QSizePolicy::Ignored"_L1, QSizePolicy::Ignored},
};

constexpr EnumName<Qt::FocusPolicy> kFocusPolicies[] = {
    {"Qt::NoFocus"_L1, Qt::NoFocus},       {"Qt::TabFocus"_L1, Qt::TabFocus},
    {"Qt::ClickFocus"_L1, Qt::ClickFocus}, {"Qt::StrongFocus"_L1, Qt::StrongFocus},
    {"Qt::WheelFocus"_L1, Qt::WheelFocus},
};

constexpr EnumName<Qt::ScrollBarPolicy> kScrollBarPolicies[] = {
    {"Qt::ScrollBarAsNeeded"_L1, Qt::ScrollBarAsNeeded},
    {"Qt::ScrollBarAlwaysOff"_L1, Qt::ScrollBarAlwaysOff},
    {"Qt::ScrollBarAlwaysOn"_L1, Qt::ScrollBarAlwaysOn},
};

constexpr EnumName<QFrame::Shape> kFrameShapes[] = {
    {"QFrame::NoFrame"_L1, QFrame::NoFrame},   {"QFrame::Box"_L1, QFrame::Box},
    {"QFrame::Panel"_L1, QFrame::Panel},       {"QFrame::StyledPanel"_L1, QFrame::StyledPanel},
    {"QFrame::HLine"_L1, QFrame::HLine},       {"QFrame::VLine"_L1, QFrame::VLine},
    {"QFrame::WinPanel"_L1, QFrame::WinPanel},
};

// These are bits to be combined, unlike the single choices above; AlignCenter already stands for
// AlignHCenter and AlignVCenter together.
constexpr EnumName<Qt::AlignmentFlag> kAlignments[] = {
    {"Qt::AlignLeft"_L1, Qt::AlignLeft},         {"Qt::AlignLeading"_L1, Qt::AlignLeading},
    {"Qt::AlignRight"_L1, Qt::AlignRight},       {"Qt::AlignTrailing"_L1, Qt::AlignTrailing},
    {"Qt::AlignHCenter"_L1, Qt::AlignHCenter},   {"Qt::AlignJustify"_L1, Qt::AlignJustify},
    {"Qt::AlignAbsolute"_L1, Qt::AlignAbsolute}, {"Qt::AlignTop"_L1, Qt::AlignTop},
    {"Qt::AlignBottom"_L1, Qt::AlignBottom},     {"Qt::AlignVCenter"_L1, Qt::AlignVCenter},
    {"Qt::AlignBaseline"_L1, Qt::AlignBaseline}, {"Qt::AlignCenter"_L1, Qt::AlignCenter},
};

} // namespace

std::optional<Qt::Orientation> SkinOrientation(QStringView name)
{
    return Find<Qt::Orientation>(kOrientations, name);
}

std::optional<QSizePolicy::Policy> SkinSizePolicy(QStringView name)
{
    return Find<QSizePolicy::Policy>(kSizePolicies, name);
}

std::optional<Qt::FocusPolicy> SkinFocusPolicy(QStringView name)
{
    return Find<Qt::FocusPolicy>(kFocusPolicies, name);
}

std::optional<Qt::ScrollBarPolicy> SkinScrollBarPolicy(QStringView name)
{
    return Find<Qt::ScrollBarPolicy>(kScrollBarPolicies, name);
}

std::optional<QFrame::Shape> SkinFrameShape(QStringView name)
{
    return Find<QFrame::Shape>(kFrameShapes, name);
}

std::optional<Qt::Alignment> SkinAlignment(QStringView names)
{
    // Starts with no bits and gathers one name at a time: "Qt::AlignRight|Qt::AlignVCenter" adds
    // 0x02 and then 0x80, which makes 0x82. Spaces around the '|' do not matter.
    Qt::Alignment alignment;
    for (const QStringView name : names.split(u'|')) {
        const std::optional<Qt::AlignmentFlag> flag = Find<Qt::AlignmentFlag>(kAlignments,
                                                                              name.trimmed());
        // One unknown part drops the whole set rather than giving half an alignment; the empty
        // part after a trailing '|' counts as unknown too.
        if (!flag)
            return std::nullopt;
        alignment |= *flag;
    }
    return alignment;
}

} // namespace velmorant::ui
