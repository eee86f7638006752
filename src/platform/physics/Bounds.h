/*
 * Keeps a box as centre and half size, so containment and overlap each come down to one distance
 * comparison per axis.
 */
#pragma once

#include <cmath>

#include "platform/math/Vector3.h"

namespace deckstar {

// An axis-aligned box: centre and half size.
struct Bounds {
    Vector3 Center;
    Vector3 Extents;

    // Corners 2 and 6 on an axis give centre 4 and half size 2.
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
    Vector3 Size() const { return Extents * 2.0f; }

    bool Contains(const Vector3& p) const {
        // Points on the surface count as inside.
        return std::fabs(p.x - Center.x) <= Extents.x && std::fabs(p.y - Center.y) <= Extents.y &&
               std::fabs(p.z - Center.z) <= Extents.z;
    }
    bool Intersects(const Bounds& o) const {
        return std::fabs(Center.x - o.Center.x) <= Extents.x + o.Extents.x &&
               std::fabs(Center.y - o.Center.y) <= Extents.y + o.Extents.y &&
               std::fabs(Center.z - o.Center.z) <= Extents.z + o.Extents.z;
    }
    // The amount goes on every side, so each full side grows by twice as much.
    Bounds Expanded(float amount) const { return {Center, Extents + Vector3{amount, amount, amount}}; }
    void Encapsulate(const Bounds& o) { *this = FromMinMax(Vector3::Min(Min(), o.Min()), Vector3::Max(Max(), o.Max())); }
};

}  // namespace deckstar
