#pragma once

#include "combat/ComponentOrdering.h"
#include "platform/math/Vector3.h"

namespace deckstar {

// Nearest first by 3D distance from Location (the origin unless set).
class DistanceComparer : public ComponentOrdering {
public:
    DistanceComparer() = default;
    explicit DistanceComparer(const Vector3& location) : Location(location) {}

    Vector3 Location;

    float Distance(const Component& component) const override;
};

}  // namespace deckstar
