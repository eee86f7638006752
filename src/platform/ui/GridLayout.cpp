/*
 * Places equal cells inside a padded container. Arrange settles the columns and rows from the
 * constraint, measures the block they form, aligns that block, and then turns each child index
 * into a column and row. Offsets are measured down from the top until the last step, which
 * converts them to y up.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace deckstar {

namespace {

// How many cells of this size fit along a length, at least one.
int Fit(float length, float cell, float spacing) {
    float step = cell + spacing;
    // Spacing negative enough to cancel the cell size would make the division below meaningless.
    if (step <= 0) return 1;
    // Each cell but the last brings a spacing, so one more is added to the length: 320 with cells
    // of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that
    // fits exactly.
    return std::max(1, static_cast<int>(std::floor((length + spacing + 0.001f) / step)));
}

// Rounds up for positive values, so 7 children in 3 columns need 3 rows.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

std::vector<Rect> GridLayout::Arrange(const Rect& container, int count, const GridSpec& spec) {
    std::vector<Rect> cells;
    if (count <= 0) return cells;
    float innerW = container.Width - spec.PaddingLeft - spec.PaddingRight;
    float innerH = container.Height - spec.PaddingTop - spec.PaddingBottom;
    // A count of zero or less becomes 1, as it is used as a divisor below.
    int fixed = std::max(1, spec.ConstraintCount);

    int cols = 1;
    int rows = 1;
    switch (spec.Constraint) {
        case GridConstraint::FixedColumnCount:
            cols = fixed;
            rows = CeilDiv(count, cols);
            break;
        case GridConstraint::FixedRowCount:
            rows = fixed;
            cols = CeilDiv(count, rows);
            break;
        case GridConstraint::Flexible:
            if (spec.StartAxis == GridAxis::Horizontal) {
                cols = std::min(count, Fit(innerW, spec.CellSize.x, spec.Spacing.x));
                rows = CeilDiv(count, cols);
            } else {
                rows = std::min(count, Fit(innerH, spec.CellSize.y, spec.Spacing.y));
                cols = CeilDiv(count, rows);
            }
            break;
    }
    // The block of used cells is aligned inside the padded area.
    int usedCols = spec.StartAxis == GridAxis::Horizontal ? std::min(cols, count) : cols;
    // A fixed count may exceed the children: with 5 fixed rows, a vertical start axis and 3
    // children, only 3 rows are measured and aligned.
    int usedRows = spec.StartAxis == GridAxis::Vertical ? std::min(rows, count) : rows;
    float blockW = usedCols * spec.CellSize.x + (usedCols - 1) * spec.Spacing.x;
    float blockH = usedRows * spec.CellSize.y + (usedRows - 1) * spec.Spacing.y;
    // An inner width of 400 and a block of 320 leave 80, so centring shifts it by 40. A block
    // wider than the area gives a negative shift and sticks out.
    float offsetX = spec.PaddingLeft + (innerW - blockW) * HorizontalFraction(spec.ChildAlignment);
    float offsetTop = spec.PaddingTop + (innerH - blockH) * VerticalFractionFromTop(spec.ChildAlignment);

    bool flipX = spec.StartCorner == GridCorner::UpperRight || spec.StartCorner == GridCorner::LowerRight;
    bool flipY = spec.StartCorner == GridCorner::LowerLeft || spec.StartCorner == GridCorner::LowerRight;
    cells.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The start axis fills first. With three cells along it, child 5 lands in column 2, row 1
        // when horizontal and in column 1, row 2 when vertical.
        int cx = spec.StartAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int cy = spec.StartAxis == GridAxis::Horizontal ? i / cols : i % rows;
        // Mirrors within the used block, so its place in the container stays the same: of 3
        // columns, 0 becomes 2.
        if (flipX) cx = usedCols - 1 - cx;
        if (flipY) cy = usedRows - 1 - cy;
        float left = offsetX + cx * (spec.CellSize.x + spec.Spacing.x);
        float top = offsetTop + cy * (spec.CellSize.y + spec.Spacing.y);
        // A rectangle starts at its lower edge, so the cell height is taken off too: in a
        // container 300 high, a cell of 100 at the top starts 200 above the bottom.
        cells.push_back({container.X + left, container.Y + container.Height - top - spec.CellSize.y,
                         spec.CellSize.x, spec.CellSize.y});
    }
    return cells;
}

}  // namespace deckstar
