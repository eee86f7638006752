#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Rect.h"

namespace deckstar {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct GridSpec {
    float PaddingLeft = 0, PaddingRight = 0, PaddingTop = 0, PaddingBottom = 0;
    Vector2 CellSize{100.0f, 100.0f};
    Vector2 Spacing;
    GridCorner StartCorner = GridCorner::UpperLeft;
    GridAxis StartAxis = GridAxis::Horizontal;
    Alignment ChildAlignment = Alignment::UpperLeft;
    GridConstraint Constraint = GridConstraint::Flexible;
    int ConstraintCount = 2;
};

// Cell rectangles (canvas space, y up) for count children of a grid container, in child order.
class GridLayout {
public:
    static std::vector<Rect> Arrange(const Rect& container, int count, const GridSpec& spec);
};

}  // namespace deckstar
