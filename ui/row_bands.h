#pragma once

#include <algorithm>

namespace velmorant::ui {

// Qt's raster engine hands an image draw of more than about a hundred rows to a pool of threads,
// and the first such draw starts them: several milliseconds before the window's first paint.
// Draws of at most this many rows stay on the painting thread.
inline constexpr int kRowBand = 64;

// Calls draw(first_row, row_count) for each band of rows, top to bottom.
template <typename Draw>
void ForEachRowBand(int rows, Draw&& draw)
{
    for (int first = 0; first < rows; first += kRowBand)
        draw(first, std::min(kRowBand, rows - first));
}

} // namespace velmorant::ui
