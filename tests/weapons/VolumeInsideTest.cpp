#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/Quaternion.h"
#include "weapons/BulletArea.h"
#include "weapons/VolumeTest.h"

namespace deckstar::test {
namespace {

// The quick inside test of a box along the world axes must answer exactly as the volume's own
// test for every position: inside, on a face, a hair outside (still inside within the test's
// tolerance), outside, and positions that are not finite. Boxes that are turned, spheres and
// boxes of unbounded size take the volume's own test.
TEST(VolumeInsideTest, AnswersAsTheVolumesOwnTestForEveryShapeAndPosition) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quaternion turned = Quaternion::AngleAxis(30.0f, Vector3::Up());
    const std::vector<CollisionShape> shapes = {
        CollisionShape::Box({0, 0, 0}, Quaternion::Identity(), {1300, 100, 800}),
        CollisionShape::Box({-40, 3, 250}, Quaternion::Identity(), {10, 0.5f, 20}),
        CollisionShape::Box({0, 0, 0}, {-0.0f, -0.0f, -0.0f, 1.0f}, {10, 10, 10}),
        CollisionShape::Box({5, 0, 5}, turned, {10, 10, 10}),
        CollisionShape::Box({0, 0, 0}, Quaternion::Identity(), {inf, 10, 10}),
        CollisionShape::Box({0, 0, 0}, Quaternion::Identity(), {-1, 10, 10}),
        CollisionShape::Sphere({1, 0, 1}, 12),
    };
    std::vector<Vector3> positions = {{0, 0, 0},           {1300, 100, 800},  {-1300, -100, -800}, {1300.0004f, 0, 0},
                                      {0, 0, 800.01f},     {1301, 0, 0},      {0, 0, 5000},        {-40, 3, 270},
                                      {-40, 3.5f, 230},    {-50.0005f, 3, 250}, {10, 10, 10},      {10.0001f, 0, -10},
                                      {14, 0, 14},         {12, 0, -2},       {inf, 0, 0},         {0, -inf, 0},
                                      {nan, 0, 0},         {0, 0, nan},       {-0.0f, -0.0f, -0.0f}};
    for (const CollisionShape& shape : shapes) {
        const VolumeTest test(shape);
        for (const Vector3& p : positions)
            EXPECT_EQ(test.Inside(p), BulletArea::InsideShape(shape, p))
                << "centre " << shape.Center.x << "," << shape.Center.y << "," << shape.Center.z << " half "
                << shape.HalfExtents.x << " at " << p.x << "," << p.y << "," << p.z;
    }
    // The table holds both answers for the level's bounds, so it does test something.
    const VolumeTest bounds(shapes[0]);
    EXPECT_TRUE(bounds.Inside({1300, 100, 800}));
    EXPECT_TRUE(bounds.Inside({1300.0004f, 0, 0}));
    EXPECT_FALSE(bounds.Inside({1301, 0, 0}));
    EXPECT_FALSE(bounds.Inside({nan, 0, 0}));
}

}  // namespace
}  // namespace deckstar::test
