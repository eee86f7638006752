#pragma once

#include <cmath>

#include "platform/math/Vector3.h"

namespace deckstar {

// Unit quaternion rotation. A positive angle about an axis turns the other two
// axes as +z turns towards +x about +y (yaw to the right seen from above).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 n = axis.Normalized();
        if (n.SqrMagnitude() == 0.0f) return Identity();
        float half = degrees * Mathf::Deg2Rad * 0.5f;
        const SinCos sc = SinCosOf(half);
        return {n.x * sc.Sin, n.y * sc.Sin, n.z * sc.Sin, sc.Cos};
    }
    // Rotation applied as z, then x, then y (degrees).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up()) {
        Vector3 f = forward.Normalized();
        if (f.SqrMagnitude() == 0.0f) return Identity();
        Vector3 r = Vector3::Cross(up, f);
        if (r.SqrMagnitude() < 1e-12f) {
            // Forward parallel to up: pick any right axis perpendicular to forward.
            r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), f);
        }
        r = r.Normalized();
        Vector3 u = Vector3::Cross(f, r);
        // Rotation matrix with columns r, u, f.
        float m00 = r.x, m01 = u.x, m02 = f.x;
        float m10 = r.y, m11 = u.y, m12 = f.y;
        float m20 = r.z, m21 = u.z, m22 = f.z;
        float trace = m00 + m11 + m22;
        Quaternion q;
        if (trace > 0.0f) {
            float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.Normalized();
    }
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

    Quaternion Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A length of exactly 1 divides each part by 1, which leaves it as it is: the usual case
        // for a rotation normalised before (a heading stored after LookRotation made it).
        if (m == 1.0f) return *this;
        if (m < 1e-12f) return Identity();
        return {x / m, y / m, z / m, w / m};
    }
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;

    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }

private:
    struct SinCos {
        float Sin;
        float Cos;
    };
    // Out of line and opaque to the optimiser on purpose: with a constant angle the compiler
    // would work the sine and cosine out itself, correctly rounded, which can differ in the last
    // bit from the maths library's values at run time. Every rotation from an angle takes them
    // from the library, as it always did.
    [[gnu::noipa]] static SinCos SinCosOf(float radians);
};

}  // namespace deckstar
