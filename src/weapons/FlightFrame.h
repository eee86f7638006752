#pragma once

#include "platform/core/IdentityFrame.h"
#include "platform/core/Transform.h"

namespace deckstar {

// A projectile's world position and heading, read and written in local space when its parent
// chain leaves local values as world values (the projectile area): no walk up the parents for
// each read and write. Other chains, and a transform without a parent, use the world values as
// usual. The chain is checked once, when the frame is made; it must not change while the frame
// is in use. Under such a chain both ways give the same values (only a zero's sign can differ).
class FlightFrame {
public:
    explicit FlightFrame(Transform& transform)
        : transform_(transform), local_(transform.Parent() && IdentityFrame::Holds(transform.Parent())) {}

    Vector3 Position() const { return local_ ? transform_.LocalPosition() : transform_.Position(); }
    Quaternion Rotation() const { return local_ ? transform_.LocalRotation() : transform_.Rotation(); }
    void SetPosition(const Vector3& position) {
        if (local_) transform_.SetLocalPosition(position);
        else transform_.SetPosition(position);
    }
    // A child's heading is stored normalised, as SetRotation does through its parents.
    void SetRotation(const Quaternion& rotation) {
        if (local_) transform_.SetLocalRotation(rotation.Normalized());
        else transform_.SetRotation(rotation);
    }

private:
    Transform& transform_;
    bool local_;
};

}  // namespace deckstar
