#pragma once

#include <cstring>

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
        if (local_) transform_.SetLocalPosition(Packed(position));
        else transform_.SetPosition(position);
    }
    // A child's heading is stored normalised, as SetRotation does through its parents.
    void SetRotation(const Quaternion& rotation) {
        if (local_) transform_.SetLocalRotation(rotation.Normalized());
        else transform_.SetRotation(rotation);
    }

private:
    // The same position, built so that it is stored with x and y as one 8-byte pair: a
    // position whose three parts were each put on the stack by itself is copied into the
    // transform as 8 + 4 bytes, and reading the pair back from two separate 4-byte writes
    // stalls until both have reached the cache.
    static Vector3 Packed(const Vector3& position) {
        const float xy[2] = {position.x, position.y};
        Vector3 packed;
        static_assert(sizeof(Vector3) == 3 * sizeof(float), "x, y and z one after another");
        std::memcpy(static_cast<void*>(&packed), xy, sizeof xy);  // Vector3 is three floats, no more
        packed.z = position.z;
        return packed;
    }

    Transform& transform_;
    bool local_;
};

}  // namespace deckstar
