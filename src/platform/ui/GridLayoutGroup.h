#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Rect.h"

namespace deckstar {

// Places its active children with a RectTransform in a grid of equal cells, in child order,
// every frame before they are drawn or hit-tested.
class GridLayoutGroup : public Component {
public:
    DECKSTAR_COMPONENT(GridLayoutGroup, Component)

    int PaddingLeft = 0;
    int PaddingRight = 0;
    int PaddingTop = 0;
    int PaddingBottom = 0;
    Vector2 CellSize{100.0f, 100.0f};
    Vector2 Spacing;
    GridCorner StartCorner = GridCorner::UpperLeft;
    GridAxis StartAxis = GridAxis::Horizontal;
    Alignment ChildAlignment = Alignment::UpperLeft;
    GridConstraint Constraint = GridConstraint::Flexible;
    int ConstraintCount = 2;

    GridSpec Spec() const;
    // Sets the children's rectangles for a container laid out at this rectangle.
    void Arrange(const Rect& container);
};

}  // namespace deckstar
