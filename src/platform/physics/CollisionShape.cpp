/*
 * Answers geometric questions about a sphere or an oriented box in world space: nearest point,
 * containment, bounds, ray hits and contacts between two volumes. The factories store absolute
 * sizes, and boxes get unit axes; the rest relies on both. Point and ray queries on a box work in
 * its own frame, where its faces are axis-aligned. The static pair tests pick a helper by the two
 * kinds; the physics world calls Overlaps on candidate pairs and Contact only on those that began
 * to touch.
 */
#include "platform/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace deckstar {

namespace {

float Component(const Vector3& v, int i) { return v[i]; }

// The axis of least penetration found by the separating-axis test, oriented from b towards a.
struct Separation {
    Vector3 Normal;
    float Depth = std::numeric_limits<float>::infinity();
};

// Half the length of the box's shadow on a unit axis: each half extent counts by how far its own
// axis lines up. Half extents (1, 2, 3) seen along the box's own y give 2.
float ProjectedRadius(const CollisionShape& box, const Vector3& axis) {
    return box.HalfExtents.x * std::fabs(Vector3::Dot(box.Axes[0], axis)) +
           box.HalfExtents.y * std::fabs(Vector3::Dot(box.Axes[1], axis)) +
           box.HalfExtents.z * std::fabs(Vector3::Dot(box.Axes[2], axis));
}

// Separating-axis test over the 15 candidate axes of two boxes. Fills the least-penetration
// axis when asked; face axes win ties so resting faces give face normals.
bool BoxBoxOverlap(const CollisionShape& a, const CollisionShape& b, Separation* out) {
    const Vector3 d = b.Center - a.Center;
    Separation best;
    // Returns false as soon as a gap shows on the axis, which ends the whole test. Two aligned
    // cubes of half size 1 with centres 1.5 apart along x overlap there by 1 + 1 - 1.5 = 0.5; an
    // overlap of exactly 0 still counts as touching.
    auto test = [&](const Vector3& axis, float bias) {
        float ra = ProjectedRadius(a, axis), rb = ProjectedRadius(b, axis);
        float dist = Vector3::Dot(d, axis);
        float overlap = ra + rb - std::fabs(dist);
        if (overlap < 0.0f) return false;
        if (out && overlap * bias < best.Depth) {
            best.Depth = overlap * bias;
            best.Normal = dist > 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.Axes[i], 1.0f)) return false;
    for (int i = 0; i < 3; ++i)
        if (!test(b.Axes[i], 1.0f)) return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Vector3 axis = Vector3::Cross(a.Axes[i], b.Axes[j]);
            float len = axis.Magnitude();
            if (len < 1e-4f) continue;  // parallel edges: covered by the face axes
            // The division makes the axis unit length, without which the overlap would not be a
            // distance. With the bias, an edge overlap of 0.098 counts as 0.103 and loses to a
            // face overlap of 0.1.
            if (!test(axis / len, 1.05f)) return false;
        }
    }
    if (out) {
        *out = best;
    }
    return true;
}

// The part of segment p0-p1 inside the box (grown by tolerance); false if none.
bool ClipSegment(const CollisionShape& box, const Vector3& p0, const Vector3& p1, float tolerance, Vector3& q0,
                 Vector3& q1) {
    // Slab clipping: t runs from 0 at p0 to 1 at p1, and each axis narrows the kept range. From x
    // = -2 to 2 against a half extent of 1, the range becomes 0.25 to 0.75.
    Vector3 l0 = box.ToLocal(p0), l1 = box.ToLocal(p1);
    Vector3 dir = l1 - l0;
    float tmin = 0.0f, tmax = 1.0f;
    for (int k = 0; k < 3; ++k) {
        float h = Component(box.HalfExtents, k) + tolerance;
        float o = l0[k], dk = dir[k];
        if (std::fabs(dk) < 1e-12f) {
            // The segment runs parallel to this pair of faces, so there is no crossing to divide
            // for: it is either outside for its whole length or not limited by them.
            if (std::fabs(o) > h) return false;
            continue;
        }
        float t1 = (-h - o) / dk, t2 = (h - o) / dk;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    q0 = p0 + (p1 - p0) * tmin;
    q1 = p0 + (p1 - p0) * tmax;
    return true;
}

// Sums the endpoints of every edge of `edges` clipped to `volume`: these are vertices of the
// two boxes' intersection.
void AddClippedEdges(const CollisionShape& edges, const CollisionShape& volume, float tolerance, Vector3& sum,
                     int& count) {
    const Vector3 h[3] = {edges.Axes[0] * edges.HalfExtents.x, edges.Axes[1] * edges.HalfExtents.y,
                          edges.Axes[2] * edges.HalfExtents.z};
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2) {
            for (int sk = -1; sk <= 1; sk += 2) {
                Vector3 mid = edges.Center + h[j] * static_cast<float>(sj) + h[k] * static_cast<float>(sk);
                Vector3 q0, q1;
                if (ClipSegment(volume, mid - h[i], mid + h[i], tolerance, q0, q1)) {
                    sum += q0 + q1;
                    count += 2;
                }
            }
        }
    }
}

bool BoxBoxContact(const CollisionShape& a, const CollisionShape& b, ContactPoint& forA) {
    Separation sep;
    if (!BoxBoxOverlap(a, b, &sep)) return false;
    float scale = std::max({a.HalfExtents.x, a.HalfExtents.y, a.HalfExtents.z, b.HalfExtents.x, b.HalfExtents.y,
                            b.HalfExtents.z});
    // Grows with the larger box, as rounding does, so faces that just touch can still yield
    // clipped edges: a largest half extent of 2 gives 0.0002. The floor keeps it above zero for
    // tiny boxes.
    float tolerance = 1e-4f * std::max(scale, 1e-3f);
    Vector3 sum;
    int count = 0;
    // Both directions are needed: a small box wholly inside a large one has all its edges in the
    // other, while the large one's edges miss it.
    AddClippedEdges(a, b, tolerance, sum, count);
    AddClippedEdges(b, a, tolerance, sum, count);
    // The centroid of the intersection's vertices lies inside both boxes (on both surfaces when
    // they only touch).
    forA.Point = count > 0 ? sum / static_cast<float>(count)
                           : (b.ClosestPoint(a.Center) + a.ClosestPoint(b.Center)) * 0.5f;
    forA.Normal = sep.Normal;
    return true;
}

// Contact between a sphere and a box; the normal points from the box towards the sphere.
bool SphereBoxContact(const CollisionShape& sphere, const CollisionShape& box, ContactPoint& c) {
    Vector3 local = box.ToLocal(sphere.Center);
    Vector3 clamped{std::clamp(local.x, -box.HalfExtents.x, box.HalfExtents.x),
                    std::clamp(local.y, -box.HalfExtents.y, box.HalfExtents.y),
                    std::clamp(local.z, -box.HalfExtents.z, box.HalfExtents.z)};
    Vector3 boxPoint;
    if (clamped == local) {
        // Centre inside the box: push out through the nearest face.
        int axis = 0;
        float least = std::numeric_limits<float>::infinity();
        for (int k = 0; k < 3; ++k) {
            // Distance to the nearer of the two faces on axis k. A centre at (0.5, 0, 0) in half
            // extents (1, 2, 3) has gaps 0.5, 2 and 3, so it leaves through +x.
            float gap = box.HalfExtents[k] - std::fabs(local[k]);
            if (gap < least) {
                least = gap;
                axis = k;
            }
        }
        float sign = local[axis] >= 0.0f ? 1.0f : -1.0f;
        c.Normal = box.Axes[axis] * sign;
        boxPoint = sphere.Center + c.Normal * least;
    } else {
        boxPoint = box.FromLocal(clamped);
        Vector3 v = sphere.Center - boxPoint;
        float dist2 = v.SqrMagnitude();
        if (dist2 > sphere.Radius * sphere.Radius) return false;
        float dist = std::sqrt(dist2);
        c.Normal = dist > 1e-7f ? v / dist : (sphere.Center - box.Center).Normalized();
    }
    // The sphere's deepest point along the normal. With a face at 1, a centre at 1.8 and radius 1
    // it sits at 0.8, and the contact lands halfway at 0.9.
    Vector3 spherePoint = sphere.Center - c.Normal * sphere.Radius;
    c.Point = (boxPoint + spherePoint) * 0.5f;
    return true;
}

bool SphereSphereContact(const CollisionShape& a, const CollisionShape& b, ContactPoint& forA) {
    Vector3 d = a.Center - b.Center;
    float r = a.Radius + b.Radius;
    float dist2 = d.SqrMagnitude();
    if (dist2 > r * r) return false;
    float dist = std::sqrt(dist2);
    // Concentric spheres have no preferred direction; any fixed one will do.
    forA.Normal = dist > 1e-7f ? d / dist : Vector3::Up();
    Vector3 pa = a.Center - forA.Normal * a.Radius;
    Vector3 pb = b.Center + forA.Normal * b.Radius;
    forA.Point = (pa + pb) * 0.5f;
    return true;
}

}  // namespace

CollisionShape CollisionShape::Sphere(const Vector3& center, float radius) {
    CollisionShape s;
    s.Type = Kind::Sphere;
    s.Center = center;
    s.Radius = std::fabs(radius);
    return s;
}

CollisionShape CollisionShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
    return UnitBox(center, rotation.Normalized(), halfExtents);
}

// Expects a unit quaternion: another length gives axes that are not unit length and spoils the
// projections made with them.
CollisionShape CollisionShape::UnitBox(const Vector3& center, const Quaternion& q, const Vector3& halfExtents) {
    CollisionShape s;
    s.Type = Kind::Box;
    s.Center = center;
    // The columns of the rotation matrix (the images of right, up and forward): one square root
    // (the caller's) instead of three rotations and normalisations.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    s.Axes[0] = {1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)};
    s.Axes[1] = {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)};
    s.Axes[2] = {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)};
    // Half extents must not be negative: std::clamp between -h and h needs its low bound no higher
    // than its high one.
    s.HalfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return s;
}

Vector3 CollisionShape::ToLocal(const Vector3& p) const {
    Vector3 d = p - Center;
    return {Vector3::Dot(d, Axes[0]), Vector3::Dot(d, Axes[1]), Vector3::Dot(d, Axes[2])};
}

Vector3 CollisionShape::FromLocal(const Vector3& l) const {
    return Center + Axes[0] * l.x + Axes[1] * l.y + Axes[2] * l.z;
}

Bounds CollisionShape::GetBounds() const {
    if (Type == Kind::Sphere) return {Center, {Radius, Radius, Radius}};
    const Vector3& a = Axes[0];
    const Vector3& b = Axes[1];
    const Vector3& c = Axes[2];
    const Vector3& h = HalfExtents;
    // Each world extent adds up the three axes' reach in that direction. A cube of half size 1
    // turned 45 degrees about y reaches 1.41 in x and z and 1 in y.
    return {Center,
            {std::fabs(a.x) * h.x + std::fabs(b.x) * h.y + std::fabs(c.x) * h.z,
             std::fabs(a.y) * h.x + std::fabs(b.y) * h.y + std::fabs(c.y) * h.z,
             std::fabs(a.z) * h.x + std::fabs(b.z) * h.y + std::fabs(c.z) * h.z}};
}

bool CollisionShape::Contains(const Vector3& p) const {
    if (Type == Kind::Sphere) return (p - Center).SqrMagnitude() <= Radius * Radius;
    Vector3 l = ToLocal(p);
    return std::fabs(l.x) <= HalfExtents.x && std::fabs(l.y) <= HalfExtents.y && std::fabs(l.z) <= HalfExtents.z;
}

Vector3 CollisionShape::ClosestPoint(const Vector3& p) const {
    // Inside points come back exactly, not rebuilt through the box frame with rounding.
    if (Contains(p)) return p;
    if (Type == Kind::Sphere) return Center + (p - Center).Normalized() * Radius;
    Vector3 l = ToLocal(p);
    return FromLocal({std::clamp(l.x, -HalfExtents.x, HalfExtents.x), std::clamp(l.y, -HalfExtents.y, HalfExtents.y),
                      std::clamp(l.z, -HalfExtents.z, HalfExtents.z)});
}

bool CollisionShape::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                             Vector3& normal) const {
    if (Contains(origin)) {
        distance = 0.0f;
        normal = -direction;
        return true;
    }
    if (Type == Kind::Sphere) {
        Vector3 m = origin - Center;
        float b = Vector3::Dot(m, direction);
        float c = m.SqrMagnitude() - Radius * Radius;
        if (b > 0.0f) return false;  // outside and pointing away
        // The ray meets the surface where t*t + 2*b*t + c = 0, and the smaller root is the entry.
        // Five units from the centre with radius 1 and aimed at it, b = -5 and c = 24, so disc = 1
        // and t = 4.
        float disc = b * b - c;
        if (disc < 0.0f) return false;
        float t = std::max(0.0f, -b - std::sqrt(disc));
        if (t > maxDistance) return false;
        distance = t;
        normal = (origin + direction * t - Center).Normalized();
        return true;
    }
    Vector3 o = ToLocal(origin);
    Vector3 d{Vector3::Dot(direction, Axes[0]), Vector3::Dot(direction, Axes[1]), Vector3::Dot(direction, Axes[2])};
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 1.0f;
    for (int k = 0; k < 3; ++k) {
        float h = HalfExtents[k];
        if (std::fabs(d[k]) < 1e-12f) {
            if (std::fabs(o[k]) > h) return false;
            continue;
        }
        // Entry and exit distances for this pair of faces. From -3 moving along +axis against a
        // half extent of 1 they are 2 and 4, and the normal is -axis.
        float t1 = (-h - o[k]) / d[k], t2 = (h - o[k]) / d[k];
        float sign = -1.0f;  // entering through the -h face when moving along +axis
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The ray is inside the box only once it has entered every slab, so the largest entry
        // decides the face; the earlier axis keeps a tie at an edge.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = k;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar || tFar < 0.0f) return false;
    }
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    distance = tNear;
    normal = Axes[nearAxis] * nearSign;
    return true;
}

bool CollisionShape::Overlaps(const CollisionShape& a, const CollisionShape& b) {
    if (a.Type == Kind::Sphere && b.Type == Kind::Sphere) {
        float r = a.Radius + b.Radius;
        return (a.Center - b.Center).SqrMagnitude() <= r * r;
    }
    if (a.Type == Kind::Box && b.Type == Kind::Box) return BoxBoxOverlap(a, b, nullptr);
    const CollisionShape& sphere = a.Type == Kind::Sphere ? a : b;
    const CollisionShape& box = a.Type == Kind::Sphere ? b : a;
    // ClosestPoint returns a centre inside the box unchanged, so the distance is 0 and the pair
    // overlaps.
    return (box.ClosestPoint(sphere.Center) - sphere.Center).SqrMagnitude() <= sphere.Radius * sphere.Radius;
}

bool CollisionShape::Contact(const CollisionShape& a, const CollisionShape& b, ContactPoint& forA) {
    if (a.Type == Kind::Sphere && b.Type == Kind::Sphere) return SphereSphereContact(a, b, forA);
    if (a.Type == Kind::Box && b.Type == Kind::Box) return BoxBoxContact(a, b, forA);
    if (a.Type == Kind::Sphere) return SphereBoxContact(a, b, forA);
    // Here a is the box, so the helper takes the shapes swapped, and its normal, pointing to the
    // sphere b, is turned round to point towards a.
    if (!SphereBoxContact(b, a, forA)) return false;
    forA.Normal = -forA.Normal;
    return true;
}

}  // namespace deckstar
