/*
 * A three-float vector with the arithmetic, products, interpolation and angle functions that 3D
 * code needs. Instances hold no hidden state; static functions return new values, while the
 * compound operators, Normalize and the mutable index operator change the vector in place.
 * Functions that divide by a length first deal with zero or near-zero vectors, each with its own
 * fallback, whereas plain division by a scalar has no such check.
 */
#pragma once

#include <cmath>

#include "platform/math/Mathf.h"

namespace deckstar {

// World axes: x to the right, y up (out of the play plane), z forward (up the screen).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Compares components exactly, with no tolerance, so two results computed in different ways
    // may differ by rounding.
    constexpr bool operator==(const Vector3&) const = default;
    // Any index other than 0 or 1 selects z; there is no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Needs no square root, so it suits comparisons of lengths and tests for zero.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // Vectors of length 1e-5 or less become the zero vector instead of being divided by almost
        // nothing. Callers can detect this by testing the result for zero, as
        // Quaternion::AngleAxis does.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, as swapping a and b flips the sign: Cross(Right(), Up()) is Forward().
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Returning target itself makes the arrival exact. The zero test still matters when
        // maxDelta is negative, because the division below would otherwise be by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float m = v.Magnitude();
        // Shorter vectors pass unchanged; (3, 0, 4) with a limit of 2.5 has length 5 and is halved
        // to (1.5, 0, 2).
        return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
    }
    // Unsigned angle in degrees between two directions.
    static float Angle(const Vector3& a, const Vector3& b) {
        // One root of the product of the squares equals the product of both lengths. If either
        // vector is practically zero there is no angle, and 0 is returned.
        float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1, where acos would return
        // NaN.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Signed angle from a to b about axis, in degrees.
    static float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
        float angle = Angle(a, b);
        // The sign tells whether the cross product points along axis: from Forward() to Right()
        // about Up() is +90, and the reverse is -90.
        return Dot(axis, Cross(a, b)) < 0.0f ? -angle : angle;
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
        float n2 = normal.SqrMagnitude();
        if (n2 < 1e-15f) return v;
        // Dividing by the squared length means the normal need not have unit length.
        return v - normal * (Dot(v, normal) / n2);
    }
    // direction mirrored on the plane through the origin with this normal (unit length); the
    // sign of the normal does not matter.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        // Takes away the part along the normal twice: (1, -1, 0) on Up() has a dot product of -1
        // and becomes (1, 1, 0).
        return direction - normal * (2.0f * Dot(direction, normal));
    }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace deckstar
