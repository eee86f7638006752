/*
 * Arrange lays a container's children out in a grid. It gathers the children that take part,
 * passes their number and the settings packed by Spec to GridLayout, and writes each resulting
 * cell back to the child with the same index. Nothing is kept between calls, so each call works
 * from the current fields and child list.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace deckstar {

DECKSTAR_ENUM(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
DECKSTAR_ENUM(GridAxis, Horizontal, Vertical)
DECKSTAR_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)
DECKSTAR_REGISTER(GridLayoutGroup, DECKSTAR_FIELD(PaddingLeft), DECKSTAR_FIELD(PaddingRight), DECKSTAR_FIELD(PaddingTop),
                  DECKSTAR_FIELD(PaddingBottom), DECKSTAR_FIELD(CellSize), DECKSTAR_FIELD(Spacing),
                  DECKSTAR_FIELD(StartCorner), DECKSTAR_FIELD(StartAxis), DECKSTAR_FIELD(ChildAlignment),
                  DECKSTAR_FIELD(Constraint), DECKSTAR_FIELD(ConstraintCount))

GridSpec GridLayoutGroup::Spec() const {
    GridSpec spec;
    spec.PaddingLeft = static_cast<float>(PaddingLeft);
    spec.PaddingRight = static_cast<float>(PaddingRight);
    spec.PaddingTop = static_cast<float>(PaddingTop);
    spec.PaddingBottom = static_cast<float>(PaddingBottom);
    spec.CellSize = CellSize;
    spec.Spacing = Spacing;
    spec.StartCorner = StartCorner;
    spec.StartAxis = StartAxis;
    spec.ChildAlignment = ChildAlignment;
    spec.Constraint = Constraint;
    spec.ConstraintCount = ConstraintCount;
    return spec;
}

void GridLayoutGroup::Arrange(const Rect& container) {
    std::vector<RectTransform*> children;
    const Transform& self = GetTransform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        GameObject* child = self.GetChild(i)->GetGameObject();
        // Inactive children are left out before the cells are counted, so they leave no gap in the
        // grid.
        if (!child->ActiveSelf()) continue;
        if (RectTransform* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    }
    // The loop below reads cells[i] for each gathered child, so the count passed here must stay
    // children.size().
    std::vector<Rect> cells = GridLayout::Arrange(container, static_cast<int>(children.size()), Spec());
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Anchored at the container's bottom-left corner, so the cell is the rectangle itself.
        children[i]->SetPlacement({{0, 0}, {0, 0}, {0, 0}, cells[i].Min() - container.Min(), cells[i].Size()});
    }
}

}  // namespace deckstar
