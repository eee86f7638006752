/*
 * Pins down the pure arithmetic behind the interface: placing a rectangle in its parent, scaling a
 * canvas to the window, and arranging grid cells. The functions under test take plain values and
 * return results, so no engine or scene is needed. Rectangles are given by their lower-left corner
 * with y pointing up; only the window side of the canvas conversions has y pointing down. Expected
 * values are worked out by hand, so a change of convention shows up as a shifted or flipped
 * rectangle.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasScaling.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectLayout.h"

namespace deckstar {
namespace {

const Rect Parent{0, 0, 540, 960};

TEST(RectLayoutTest, AnchorsPivotAndPositionPlaceTheRect) {
    struct Case {
        const char* Name;
        RectPlacement Placement;
        Rect Expected;
    };
    // A placement lists minimum anchor, maximum anchor, pivot, position and size, where the size
    // is added to the span between the anchors. Centred: the anchor point is (270, 480), less half
    // of 100x50 gives (220, 455). Stretched with margins: 540 - 20 = 520 wide and 960 - 40 = 920
    // high around the same point, so the corner is (10, 20). Top bar: the pivot sits on the top
    // edge, so y = 960 - 80 = 880.
    const Case cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {220, 455, 100, 50}},
        {"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}}, {10, 890, 100, 50}},
        {"bottom-right pivot", {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 40}}, {495, 5, 40, 40}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 520, 920}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 880, 540, 80}},
        {"stretched and shifted", {{0, 0}, {1, 0.5f}, {0, 0}, {30, 10}, {0, 0}}, {30, 10, 540, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RectLayout::Compute(Parent, c.Placement), c.Expected);
    }
}

TEST(RectLayoutTest, NestedRectsAreRelativeToTheirParent) {
    Rect panel = RectLayout::Compute(Parent, {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 100}});
    // The panel covers (100, 200) to (300, 300). Pinned to its top-right corner, the child starts
    // at 300 - 20 = 280 and 300 - 10 = 290.
    Rect child = RectLayout::Compute(panel, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 10}});
    EXPECT_EQ(child, Rect(280, 290, 20, 10));
}

TEST(RectLayoutTest, ScaleAboutPivotKeepsThePivotInPlace) {
    Rect r{100, 100, 100, 40};
    // The pivot lies at (150, 120) and stays there: half the size is 50x20, so the corner moves to
    // 150 - 25 = 125 and 120 - 10 = 110.
    EXPECT_EQ(RectLayout::ScaleAbout(r, {0.5f, 0.5f}, {0.5f, 0.5f}), Rect(125, 110, 50, 20));
    EXPECT_EQ(RectLayout::ScaleAbout(r, {0, 0}, {2, 2}), Rect(100, 100, 200, 80));
}

TEST(RectTest, ContainsIsHalfOpenSoNeighboursNeverBothHit) {
    Rect left{0, 0, 10, 10};
    // The two rectangles share the edge x = 10, which belongs to the right one only.
    Rect right{10, 0, 10, 10};
    EXPECT_TRUE(left.Contains({0, 0}));
    EXPECT_FALSE(left.Contains({10, 5}));
    EXPECT_TRUE(right.Contains({10, 5}));
    EXPECT_FALSE(left.Contains({-0.01f, 5}));
}

TEST(CanvasScalingTest, ScaleFactorForWindowShapes) {
    const Vector2 ref{540, 960};
    struct Case {
        Vector2 Screen;
        ScreenMatchMode Mode;
        float Match;
        float Expected;
    };
    // Against the 540x960 reference a 1080x960 window has ratios 2 (width) and 1 (height): Expand
    // takes the smaller, Shrink the larger, and Match goes from width at 0 to height at 1.
    // Halfway, 1080x480 has ratios 2 and 0.5 and must give 1, their geometric mean; a plain
    // average would give 1.25. A zero width falls back to 1 instead of a zero scale.
    const Case cases[] = {
        {{540, 960}, ScreenMatchMode::Expand, 0, 1.0f},
        {{1080, 1920}, ScreenMatchMode::Expand, 0, 2.0f},
        {{1080, 960}, ScreenMatchMode::Expand, 0, 1.0f},   // wide: height limits
        {{1080, 960}, ScreenMatchMode::Shrink, 0, 2.0f},
        {{1080, 960}, ScreenMatchMode::MatchWidthOrHeight, 0, 2.0f},
        {{1080, 960}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.0f},
        {{1080, 480}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
        {{0, 960}, ScreenMatchMode::Expand, 0, 1.0f},       // minimised window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Screen.x << "x" << c.Screen.y << " mode " << static_cast<int>(c.Mode));
        EXPECT_NEAR(CanvasScaling::ScaleFactor(c.Screen, ref, c.Mode, c.Match), c.Expected, 1e-5f);
    }
}

TEST(CanvasScalingTest, ScreenAndCanvasPointsRoundTrip) {
    Vector2 screen{1080, 1920};
    float s = 2.0f;
    EXPECT_EQ(CanvasScaling::ScreenToCanvas({0, 0}, screen, s), Vector2(0, 960));
    EXPECT_EQ(CanvasScaling::ScreenToCanvas({1080, 1920}, screen, s), Vector2(540, 0));
    // The y axis flips before the division by the scale: (1920 - 1820) / 2 = 50.
    EXPECT_EQ(CanvasScaling::ScreenToCanvas({200, 1820}, screen, s), Vector2(100, 50));
    EXPECT_EQ(CanvasScaling::CanvasToScreen({100, 50}, screen, s), Vector2(200, 1820));
    EXPECT_EQ(CanvasScaling::CanvasSize({1080, 960}, 1.0f), Vector2(1080, 960));
}

TEST(GridLayoutTest, FlexibleGridFillsRowsFromTheTopLeft) {
    GridSpec spec;
    spec.CellSize = {100, 50};
    spec.Spacing = {10, 5};
    spec.PaddingLeft = 5;
    spec.PaddingTop = 10;
    // Three columns need 320 of the 325 units left. The first row's y is 200 - 10 - 50 = 140, the
    // third column's x is 5 + 2 * 110 = 225, and the fourth cell wraps to y = 140 - 50 - 5 = 85.
    auto cells = GridLayout::Arrange({0, 0, 330, 200}, 5, spec);
    ASSERT_EQ(cells.size(), 5u);
    // 330 - 5 padding fits three 100-wide cells with 10 spacing.
    EXPECT_EQ(cells[0], Rect(5, 140, 100, 50));
    EXPECT_EQ(cells[2], Rect(225, 140, 100, 50));
    EXPECT_EQ(cells[3], Rect(5, 85, 100, 50));
}

TEST(GridLayoutTest, ConstraintsCornersAndAlignment) {
    GridSpec spec;
    spec.CellSize = {10, 10};
    spec.Constraint = GridConstraint::FixedColumnCount;
    spec.ConstraintCount = 2;
    spec.StartCorner = GridCorner::LowerRight;
    // The 20x20 block still sits at the container's top left, since the start corner changes the
    // filling order and not the alignment. The third cell therefore opens the upper row, at y =
    // 90.
    auto cells = GridLayout::Arrange({0, 0, 100, 100}, 3, spec);
    ASSERT_EQ(cells.size(), 3u);
    // Two rows of two columns, filled from the bottom-right.
    EXPECT_EQ(cells[0], Rect(10, 80, 10, 10));
    EXPECT_EQ(cells[1], Rect(0, 80, 10, 10));
    EXPECT_EQ(cells[2], Rect(10, 90, 10, 10));

    // Starting from a fresh spec drops the corner and column constraint set above.
    spec = {};
    spec.CellSize = {10, 10};
    spec.ChildAlignment = Alignment::MiddleCenter;
    spec.StartAxis = GridAxis::Vertical;
    spec.Constraint = GridConstraint::FixedRowCount;
    spec.ConstraintCount = 1;
    // One fixed row puts both cells side by side despite the vertical axis. The 20x10 block is
    // centred at x = (100 - 20) / 2 = 40 and y = (100 - 10) / 2 = 45.
    cells = GridLayout::Arrange({0, 0, 100, 100}, 2, spec);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], Rect(40, 45, 10, 10));
    EXPECT_EQ(cells[1], Rect(50, 45, 10, 10));
}

TEST(GridLayoutTest, DegenerateInputsGiveSaneCells) {
    GridSpec spec;
    EXPECT_TRUE(GridLayout::Arrange({0, 0, 100, 100}, 0, spec).empty());
    spec.CellSize = {500, 10};  // wider than the container: still one per row
    EXPECT_EQ(GridLayout::Arrange({0, 0, 100, 100}, 2, spec).size(), 2u);
    spec.Constraint = GridConstraint::FixedColumnCount;
    spec.ConstraintCount = 0;  // treated as one column
    auto cells = GridLayout::Arrange({0, 0, 100, 100}, 2, spec);
    // An equal x for both cells shows that they are stacked in one column.
    EXPECT_EQ(cells[0].X, cells[1].X);
}

}  // namespace
}  // namespace deckstar
