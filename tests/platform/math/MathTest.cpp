/*
 * Checks the rotation, vector and angle helpers against results worked out by hand. Together the
 * cases fix the conventions that callers depend on: angles are in degrees, positive yaw turns
 * forward to the right, and steps towards a target stop there. Tables of cases cover wrap-around,
 * opposite directions and zero distances.
 */
#include <gtest/gtest.h>
#include <utility>

#include "platform/math/Quaternion.h"

using namespace deckstar;

namespace {
// The default tolerance suits unit-sized results; the Euler round trip passes a wider one because
// its values are degrees.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Quaternion, YawTurnsForwardToTheRight) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::AngleAxis(-90, Vector3::Up()) * Vector3::Forward(), Vector3::Left());
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // The angles come back in the range 0 to 360, so the inputs use 270 or 300 rather than -90 or
    // -60.
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 315}, {300, 100, 5}};
    for (const Vector3& e : cases) {
        Quaternion q = Quaternion::Euler(e);
        ExpectNear(q.EulerAngles(), e, 1e-2f);
    }
}

TEST(Quaternion, LookRotationFacesTheDirection) {
    // The last direction is straight up, parallel to the usual up vector, so a plain cross product
    // of the two would give no side axis.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 0, 1}, {-3, 0, 2}, {0, 1, 0}};
    for (const Vector3& d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::Forward(), d.Normalized());
    }
    // Facing the right direction is not enough: the rotation must add no roll.
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::Up(), Vector3::Up());
}

TEST(Quaternion, InverseAndSlerp) {
    Quaternion q = Quaternion::Euler(30, 60, 90);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3});
    Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    // Comparing by angle avoids a false failure, since a quaternion and its negation are the same
    // rotation.
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
}

TEST(Mathf, DeltaAngleAndRepeat) {
    // 10 - 350 is -340, and adding a full turn gives the shorter way, 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    // A plain remainder would keep the sign and give -10; Repeat wraps it to -10 + 360 = 350.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 360), 350);
}

TEST(Quaternion, RotateTowardsStepsTheShortWayAndStopsAtTheTarget) {
    struct Case { float FromYaw, ToYaw, MaxDegrees, ExpectedYaw; };
    const Case cases[] = {
        {0, 90, 30, 30},      // a capped step
        {0, 90, 200, 90},     // a step larger than the gap lands on the target
        {170, -170, 5, 175},  // across 180: the short way
        {10, 10, 5, 10},      // already there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FromYaw);
        Quaternion q = Quaternion::RotateTowards(Quaternion::Euler(0, c.FromYaw, 0), Quaternion::Euler(0, c.ToYaw, 0),
                                                 c.MaxDegrees);
        // The yaw case from 170 to -170 has a gap of 20 degrees, so a step of 5 ends at 175; going
        // the long way would give 165.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, c.ExpectedYaw, 0)), 0.0f, 0.2f);
    }
}

TEST(Quaternion, FromToRotationMapsOneDirectionOntoAnother) {
    // Opposite directions have a zero cross product, so the turning axis must be chosen in another
    // way. The last pair differs only in length, which must not matter.
    const std::pair<Vector3, Vector3> cases[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-2, 0, 1}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}},
        {{0, 0, 2}, {0, 0, 5}},
    };
    for (const auto& [from, to] : cases) ExpectNear(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized());
}

TEST(Vector3, ReflectMirrorsOnThePlaneWhicheverWayTheNormalPoints) {
    // A shot flying down the screen onto a surface facing up the screen goes back up.
    ExpectNear(Vector3::Reflect({0, 0, -1}, {0, 0, 1}), {0, 0, 1});
    // Flipping the normal flips both the dot product and the vector it scales, so the result is
    // the same.
    ExpectNear(Vector3::Reflect({0, 0, -1}, {0, 0, -1}), {0, 0, 1});
    // At 45 degrees only the part along the normal turns round.
    Vector3 n = Vector3{1, 0, 1}.Normalized();
    // The dot product is about -0.707, so subtracting 2 * -0.707 * n adds (1, 0, 1) to (-1, 0, 0).
    ExpectNear(Vector3::Reflect({-1, 0, 0}, n), {0, 0, 1});
    ExpectNear(Vector3::Reflect({3, 0, -3}, -n), {3, 0, -3});  // along the plane: unchanged
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    // Start and target coincide, so a division by the distance would be a division by zero.
    ExpectNear(Vector3::MoveTowards({2, 2, 2}, {2, 2, 2}, 0), {2, 2, 2});
    // The step is positive even when moving down: 5 - 4 = 1.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5, -5, 4), 1);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5, 6, 4), 6);
}
