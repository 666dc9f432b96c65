#pragma once

#include <QMargins>
#include <QtGlobal>

namespace velmorant::ui::skin {

// The skin's sizes in pixels, beside its colours: the drawn shapes' corner radii and the room
// and geometry of the common controls.

struct Radii {
    qreal card = 10; // cards and the DPI pop-up
    qreal highlight = 8;
    qreal chip = 7;
    qreal button = 6; // buttons, segments, toggles, lists and the hue palette
    qreal field = 5; // edits, combo boxes, stage buttons and the colour show
    qreal small = 4; // check boxes, swatches, highlighted rows and progress bars
    qreal preset = 3;
    qreal track = 2; // slider tracks and scroll handles
};
inline constexpr Radii kRadius;

inline constexpr qreal kHighlightEdgeWidth = 2;
inline constexpr qreal kFocusRingWidth = 2;
inline constexpr qreal kRadioDotRadius = 4;
// The accent bar at the left of a list's selected row.
inline constexpr int kSelectedRowMark = 2;

struct PushButtonMetrics {
    QMargins padding{10, 3, 10, 3};
    QMargins tool_padding{6, 3, 6, 3};
    QMargins hotspot_padding{5, 2, 5, 2};
    int icon_gap = 4;
    // The least room a label leaves to the button's edge.
    int min_edge = 3;
    int icon = 16;
    int tool_icon = 14;
};
inline constexpr PushButtonMetrics kPushButton;

// Options and check boxes drawn as buttons.
struct ButtonLikeMetrics {
    QMargins segment_padding{12, 3, 4, 3};
    QMargins stage_padding{9, 0, 0, 0};
    QMargins toggle_padding{10, 4, 10, 4};
    QMargins record_padding{12, 4, 12, 4};
};
inline constexpr ButtonLikeMetrics kButtonLike;

struct MenuMetrics {
    int check_column = 17;
    int text_left = 12;
    int text_right = 22;
    int text_vertical = 4;
    int separator_inset = 6;
    int separator_height = 9;
    int mark = 12;
    int check_left = 10;
    int submenu_mark_right = 18;
    int extra_width = 34;
    int extra_height = 8;
    int panel_width = 1;
    int margin = 4;
};
inline constexpr MenuMetrics kMenu;

struct SliderMetrics {
    int knob = 14;
    qreal track_height = 4;
    qreal track_lift = 1.5;
};
inline constexpr SliderMetrics kSlider;

struct ComboMetrics {
    int drop_down = 20;
    int text_left = 9;
    int text_vertical = 3;
    int mark = 12;
    int extra_width = 18;
    int min_height = 20;
    int extra_height = 6;
};
inline constexpr ComboMetrics kCombo;

struct ScrollBarMetrics {
    int extent = 6;
    int min_handle = 24;
    int groove_inset = 4;
};
inline constexpr ScrollBarMetrics kScrollBar;

struct EditMetrics {
    int text_horizontal = 6;
    int text_vertical = 2;
    int list_frame = 5;
    int tool_tip_frame = 5;
};
inline constexpr EditMetrics kEdit;

} // namespace velmorant::ui::skin
