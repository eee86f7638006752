#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ContactPoint.h"

namespace deckstar {

// A collider's volume in world space: a sphere or an oriented box. Colliders derive it from
// their transform; the world tests these against each other and against rays.
struct CollisionShape {
    enum class Kind { Sphere, Box };

    Kind Type = Kind::Sphere;
    Vector3 Center;
    Vector3 Axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};  // box only, unit length
    Vector3 HalfExtents;                                                       // box only
    float Radius = 0.0f;                                                       // sphere only

    static CollisionShape Sphere(const Vector3& center, float radius);
    static CollisionShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
    // As Box, with the rotation already normalised (Box normalises it first).
    static CollisionShape UnitBox(const Vector3& center, const Quaternion& unit, const Vector3& halfExtents);

    Bounds GetBounds() const;
    // The nearest point of the volume; a point inside is returned unchanged.
    Vector3 ClosestPoint(const Vector3& p) const;
    bool Contains(const Vector3& p) const;
    // Ray against the volume; direction must be unit length. A ray starting inside hits at 0
    // with the normal facing back along the ray.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;

    // Whether two volumes touch or overlap.
    static bool Overlaps(const CollisionShape& a, const CollisionShape& b);
    // The contact as seen from a: the centre of the overlap and the normal pointing from b towards
    // a. False when they do not touch.
    static bool Contact(const CollisionShape& a, const CollisionShape& b, ContactPoint& forA);

    // Box only: position in the box's frame (along Axes).
    Vector3 ToLocal(const Vector3& p) const;
    Vector3 FromLocal(const Vector3& local) const;
};

}  // namespace deckstar
