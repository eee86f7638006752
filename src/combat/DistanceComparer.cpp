/*
 * Measures the straight line from Location to the component's world position, height included.
 */
#include "combat/DistanceComparer.h"

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace deckstar {

float DistanceComparer::Distance(const Component& component) const {
    return Vector3::Distance(Location, component.GetTransform().Position());
}

}  // namespace deckstar
