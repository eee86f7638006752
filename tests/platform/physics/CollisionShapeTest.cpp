/*
 * Checks box and sphere shapes against answers worked out by hand, then checks the broadphase grid
 * against a test of every pair. The shape tests run tables of named cases, with SCOPED_TRACE
 * putting the case name into a failure message. The grid test takes its expected pairs from
 * Bounds::Intersects and its expected ray hits from CollisionShape::Raycast, so a fault in either
 * shows up there too. Its boxes come from a seeded generator, and one grid object is rebuilt
 * through all rounds and class tables of a layout.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/physics/BroadphaseGrid.h"
#include "platform/physics/CollisionShape.h"
#include "platform/util/Random.h"

using namespace deckstar;

namespace {

// The tolerance is absolute and applies to each component separately, so it does not grow with the
// size of the coordinates.
void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Sizes are half extents: a box with the default size reaches 1 to each side of its centre and is
// 2 wide.
const Vector3 Unit{1, 1, 1};
CollisionShape AxisBox(Vector3 center, Vector3 half = Unit) {
    return CollisionShape::Box(center, Quaternion::Identity(), half);
}
CollisionShape YawBox(Vector3 center, float yaw, Vector3 half = Unit) {
    return CollisionShape::Box(center, Quaternion::Euler(0, yaw, 0), half);
}
// The square root of 2. A default box yawed by 45 degrees has its vertical edges on the x and z
// axes at this distance, and its side faces lie on |x| + |z| = R2. Many expected values below
// follow from these two facts.
const float R2 = 1.41421356f;

}  // namespace

TEST(CollisionShape, ClosestPoint) {
    struct Case {
        const char* Name;
        CollisionShape Shape;
        Vector3 Query, Expected;
    };
    // For an unrotated box the answer is the query clamped on each axis: the box at {1, 0, 1}
    // spans 0..2, -1..1 and 0..2, so {4, 3, -5} becomes {2, 1, 0}. For the box at 45 degrees, {2,
    // 0, 2} drops straight onto the face x + z = R2 and lands at R2 / 2 on both axes.
    const Case cases[] = {
        {"box inside", AxisBox({0, 0, 0}, {2, 1, 3}), {1.5f, -0.5f, 2.9f}, {1.5f, -0.5f, 2.9f}},
        {"box face", AxisBox({0, 0, 0}, {2, 1, 3}), {5, 0, 1}, {2, 0, 1}},
        {"box corner", AxisBox({1, 0, 1}), {4, 3, -5}, {2, 1, 0}},
        {"rotated box corner", YawBox({0, 0, 0}, 45), {5, 0, 0}, {R2, 0, 0}},
        {"rotated box edge", YawBox({0, 0, 0}, 45), {2, 0, 2}, {R2 / 2, 0, R2 / 2}},
        {"rotated box inside", YawBox({0, 0, 0}, 45), {1.3f, 0, 0}, {1.3f, 0, 0}},
        {"sphere inside", CollisionShape::Sphere({0, 0, 5}, 2), {0.5f, 1, 4}, {0.5f, 1, 4}},
        {"sphere outside", CollisionShape::Sphere({0, 0, 5}, 2), {0, 0, 10}, {0, 0, 7}},
        {"sphere surface", CollisionShape::Sphere({0, 0, 0}, 1), {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectNear(c.Shape.ClosestPoint(c.Query), c.Expected);
    }
    // "Inside a volume" is tested by comparing the closest point with the position itself,
    // so inside points must come back bit for bit.
    Vector3 p{0.123456f, 0.3f, -0.777f};
    // With a 33 degree yaw and an off-origin centre, converting the point to the box's axes and
    // back would generally leave rounding errors, which the tolerance of ExpectNear would hide.
    EXPECT_EQ(YawBox({0.1f, 0, 0.2f}, 33, {1, 1, 1}).ClosestPoint(p), p);
}

TEST(CollisionShape, BoundsOfRotatedBox) {
    Bounds b = YawBox({1, 2, 3}, 45, {1, 0.5f, 1}).GetBounds();
    ExpectNear(b.Center, {1, 2, 3});
    // Each horizontal extent is |cos| * 1 + |sin| * 1 = R2 at 45 degrees; a yaw leaves the height
    // of 0.5 alone.
    ExpectNear(b.Extents, {R2, 0.5f, R2});
}

TEST(CollisionShape, ContactPointsAndNormals) {
    struct Case {
        const char* Name;
        CollisionShape A, B;
        bool Touch;
        Vector3 Point, Normal;  // as seen from A: normal points from B towards A
        float Tolerance = 1e-4f;
    };
    // The expected point lies midway between the two surfaces along the normal. For the
    // overlapping spheres these are at x = 0.5 and x = 1, giving 0.75; for the sphere on the box
    // face at z = 0.75 and z = 1, giving 0.875. A centre inside the box leaves by the nearest
    // face: 0.8 - 0.5 = 0.3 and the face at 1 give 0.65. Exact touching counts as contact. Two
    // boxes at 45 degrees reach 2 * R2, about 2.83, so 2.9 keeps them apart.
    const Case cases[] = {
        {"spheres overlapping", CollisionShape::Sphere({1.5f, 0, 0}, 1), CollisionShape::Sphere({0, 0, 0}, 1), true,
         {0.75f, 0, 0}, {1, 0, 0}},
        {"spheres touching", CollisionShape::Sphere({0, 0, 2}, 1), CollisionShape::Sphere({0, 0, 0}, 1), true,
         {0, 0, 1}, {0, 0, 1}},
        {"spheres apart", CollisionShape::Sphere({0, 0, 2.01f}, 1), CollisionShape::Sphere({0, 0, 0}, 1), false, {}, {}},
        {"sphere on box face", CollisionShape::Sphere({0, 0, 1.25f}, 0.5f), AxisBox({0, 0, 0}), true,
         {0, 0, 0.875f}, {0, 0, 1}},
        {"box under sphere", AxisBox({0, 0, 0}), CollisionShape::Sphere({0, 0, 1.25f}, 0.5f), true,
         {0, 0, 0.875f}, {0, 0, -1}},
        {"sphere centre inside box", CollisionShape::Sphere({0.8f, 0, 0}, 0.5f), AxisBox({0, 0, 0}), true,
         {0.65f, 0, 0}, {1, 0, 0}},
        {"sphere near box corner", CollisionShape::Sphere({1.5f, 0, 1.5f}, 1), AxisBox({0, 0, 0}), true,
         {(1 + 1.5f - R2 / 2) / 2, 0, (1 + 1.5f - R2 / 2) / 2},
         {R2 / 2, 0, R2 / 2}, 1e-3f},
        {"sphere off rotated box", CollisionShape::Sphere({2, 0, 0}, 0.5f), YawBox({0, 0, 0}, 45), false, {}, {}},
        {"sphere on rotated box corner", CollisionShape::Sphere({1.8f, 0, 0}, 0.5f), YawBox({0, 0, 0}, 45), true,
         {(R2 + 1.3f) / 2, 0, 0}, {1, 0, 0}},
        {"boxes face to face", AxisBox({1.5f, 0, 0}), AxisBox({0, 0, 0}), true, {0.75f, 0, 0}, {1, 0, 0}},
        {"boxes touching", AxisBox({0, 0, -2}), AxisBox({0, 0, 0}), true, {0, 0, -1}, {0, 0, -1}},
        {"boxes apart", AxisBox({0, 2.1f, 0}), AxisBox({0, 0, 0}), false, {}, {}},
        {"rotated box corner into face", AxisBox({2.2f, 0, 0}), YawBox({0, 0, 0}, 45), true,
         {1.27f, 0, 0}, {1, 0, 0}, 0.08f},
        {"rotated boxes apart", YawBox({2.9f, 0, 0}, 45), YawBox({0, 0, 0}, 45), false, {}, {}},
        {"small box inside big one", AxisBox({0.2f, 0, 0}, {0.1f, 0.1f, 0.1f}), AxisBox({0, 0, 0}, {3, 3, 3}), true,
         {0.2f, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CollisionShape::Overlaps(c.A, c.B), c.Touch);
        EXPECT_EQ(CollisionShape::Overlaps(c.B, c.A), c.Touch);
        ContactPoint contact;
        // ASSERT ends the whole test at a mismatch, so later cases do not run; the contact would
        // mean nothing for the checks below.
        ASSERT_EQ(CollisionShape::Contact(c.A, c.B, contact), c.Touch);
        if (!c.Touch) continue;
        ExpectNear(contact.Point, c.Point, c.Tolerance);
        ExpectNear(contact.Normal, c.Normal, c.Tolerance);
        // Seen from the other side: the same point, the opposite normal.
        ContactPoint reverse;
        ASSERT_TRUE(CollisionShape::Contact(c.B, c.A, reverse));
        ExpectNear(reverse.Point, contact.Point, c.Tolerance);
        // The normal is held to the tight tolerance even in cases with a loose one: it may be
        // approximate, but both sides must agree on it.
        ExpectNear(reverse.Normal, -contact.Normal, 1e-4f);
    }
}

TEST(CollisionShape, RayCasts) {
    struct Case {
        const char* Name;
        CollisionShape Shape;
        Vector3 Origin, Direction;
        float MaxDistance;
        bool Hit;
        float Distance;
        Vector3 Normal;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The sphere at z = 5 with radius 1 is met at 4, so a limit of 3.9 misses it. A ray starting
    // inside a shape hits at distance 0 with a normal opposite to its direction. The slanted face
    // satisfies z - x = R2, so at z = 0.3 the ray from x = -5 meets it at x = 0.3 - R2, after 5 -
    // R2 + 0.3.
    const Case cases[] = {
        {"sphere ahead", CollisionShape::Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, inf, true, 4, {0, 0, -1}},
        {"sphere behind", CollisionShape::Sphere({0, 0, -5}, 1), {0, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"sphere beside", CollisionShape::Sphere({1.5f, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"sphere too far", CollisionShape::Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 3.9f, false, 0, {}},
        {"from inside sphere", CollisionShape::Sphere({0, 0, 0}, 1), {0.5f, 0, 0}, {1, 0, 0}, inf, true, 0, {-1, 0, 0}},
        {"box face", AxisBox({0, 0, 5}), {0.5f, 0.5f, 0}, {0, 0, 1}, inf, true, 4, {0, 0, -1}},
        {"box from the side", AxisBox({0, 0, 0}, {2, 1, 1}), {10, 0, 0}, {-1, 0, 0}, inf, true, 8, {1, 0, 0}},
        {"rotated box slanted face", YawBox({0, 0, 0}, 45), {-5, 0, 0.3f}, {1, 0, 0}, inf, true, 5 - R2 + 0.3f,
         {-R2 / 2, 0, R2 / 2}},
        {"rotated box missed", YawBox({0, 0, 0}, 45), {-5, 0, 1.5f}, {1, 0, 0}, inf, false, 0, {}},
        {"from inside box", AxisBox({0, 0, 0}), {0, 0, 0}, {0, 0, 1}, inf, true, 0, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts at a value no hit can have, so a hit that leaves it unset fails even where 0 is
        // expected.
        float distance = -1;
        Vector3 normal;
        ASSERT_EQ(c.Shape.Raycast(c.Origin, c.Direction, c.MaxDistance, distance, normal), c.Hit);
        if (!c.Hit) continue;
        EXPECT_NEAR(distance, c.Distance, 1e-4f);
        ExpectNear(normal, c.Normal);
    }
}

// The grid keeps one bucket per cell for a compact field and hashes cells for a sparse world,
// keeps wide boxes apart (with a grid of their own when there are many) and is built again over
// its last build; every way must find exactly the overlapping pairs of classes that meet, and
// every box a ray crosses whatever its class, also when the cell boxes are padded beyond the
// boxes.
TEST(BroadphaseGrid, FindsEveryOverlappingPairOnceAndEveryBoxOnARay) {
    struct Layout {
        const char* Name;
        float Spread;        // cluster half width
        float ClusterShift;  // offset of the second cluster
        float Height;        // half height of the layer the boxes sit in
        int HugeEvery;       // every n-th box is huge
    };
    // With 400 boxes, every 50th being huge gives 8 of them and every 4th gives 100, which
    // separates the few-wide from the many-wide case. A height of 0 puts all the centres of the
    // flat field in one plane.
    const Layout layouts[] = {
        {"compact field", 20, 0, 2, 50},
        {"flat field", 20, 0, 0, 50},
        {"two far clusters", 10, 50000, 2, 50},
        {"many wide boxes", 20, 0, 2, 4},
    };
    // Box i is of class i % Meets.size(); no table builds without classes.
    struct ClassTable {
        const char* Name;
        std::vector<uint64_t> Meets;
    };
    // Bit j of entry i is set when class i meets class j, and the tables are symmetric. In the
    // chain, 0b0101 lets class 1 meet classes 0 and 2 but not itself, while class 3 has no bits
    // and meets nothing.
    const ClassTable tables[] = {
        {"no classes", {}},
        {"two sides", {0b10, 0b01}},
        {"a chain and a class meeting nothing", {0b0011, 0b0101, 0b0110, 0b0000}},
        {"nothing meets", {0, 0}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        // Seeded again for each layout, so one layout's draws do not depend on those before it.
        Random::Seed(5);
        std::vector<Bounds> all;
        for (int i = 0; i < 400; ++i) {
            const float shift = i % 2 ? layout.ClusterShift : 0.0f;
            // Braced initialisers are evaluated left to right, so the random draws keep a fixed
            // order; function arguments would not guarantee that.
            Vector3 c{Random::Range(-layout.Spread, layout.Spread) + shift, Random::Range(-layout.Height, layout.Height),
                      Random::Range(-layout.Spread, layout.Spread)};
            float s = i % layout.HugeEvery == 0 ? Random::Range(1.5f, 30.0f) : Random::Range(0.1f, 1.5f);
            all.push_back({c, {s, s * 0.5f, s}});
        }
        all.push_back({{1e12f, 0, 0}, {1, 1, 1}});  // far out of the integer grid
        // One apart along z with half sizes of 1, these two overlap, so they form a pair the grid
        // has to find even at this distance.
        all.push_back({{1e12f, 0, 1}, {1, 1, 1}});
        BroadphaseGrid grid;
        // Each build after the first reuses the grid of the last one; the second round has some
        // boxes gone and the rest moved.
        for (int round = 0; round < 2; ++round)
            for (const ClassTable& table : tables) {
                SCOPED_TRACE(round);
                SCOPED_TRACE(table.Name);
                std::vector<Bounds> boxes;
                for (std::size_t i = 0; i < all.size(); ++i) {
                    // Dropping boxes moves the later ones to lower indices. Classes and padding
                    // are assigned from the new index, so a box may change class between rounds.
                    if (round == 1 && i % 7 == 3) continue;
                    boxes.push_back({all[i].Center + Vector3{0.3f, 0, -0.2f} * static_cast<float>(round), all[i].Extents});
                }
                std::vector<uint8_t> classes;
                // With an empty table the loop never runs its body, which also avoids a remainder
                // by zero.
                for (std::size_t i = 0; i < boxes.size() && !table.Meets.empty(); ++i)
                    classes.push_back(static_cast<uint8_t>(i % table.Meets.size()));
                // The empty table is checked first because classes is empty then and must not be
                // indexed.
                auto meet = [&](uint32_t i, uint32_t j) {
                    return table.Meets.empty() || ((table.Meets[classes[i]] >> classes[j]) & 1u);
                };
                // With classes, the cell boxes are the boxes padded by a movement, a few by a jump
                // across the field.
                std::vector<Vector3> padding;
                // Padding differs from box to box: most get 0, 0.1 or 0.2 along x, and every ninth
                // gets 60, more than the full width of a 40-wide field.
                for (std::size_t i = 0; i < boxes.size(); ++i)
                    padding.push_back(i % 9 == 4 ? Vector3{60, 0, 1} : Vector3{0.1f, 0, 0.05f} * float(i % 3));
                if (table.Meets.empty()) grid.Build(boxes, BroadphaseGrid::SuggestCellSize(boxes));
                else grid.BuildPadded(boxes, padding, BroadphaseGrid::SuggestCellSize(boxes, padding), classes, table.Meets);
                // Makes sure the layout really exercises the wide boxes: at least one must be kept
                // apart, and more than MaxDirectWide where every fourth box is huge. Without this,
                // a change to the cell size could leave those paths untested while the pairs still
                // matched.
                EXPECT_GT(grid.LargeCount(), layout.HugeEvery < 10 ? BroadphaseGrid::MaxDirectWide : 0u);

                // A multiset keeps repeats, so a pair reported twice makes the comparison fail
                // where a set would hide it.
                std::multiset<std::pair<uint32_t, uint32_t>> found;
                grid.ForEachPair([&](uint32_t i, uint32_t j) {
                    EXPECT_LT(i, j);
                    found.insert({i, j});
                });
                std::multiset<std::pair<uint32_t, uint32_t>> expected;
                // The reference uses the boxes without their padding, so padded cell boxes that
                // merely overlap must not be reported as pairs.
                for (uint32_t i = 0; i < boxes.size(); ++i)
                    for (uint32_t j = i + 1; j < boxes.size(); ++j)
                        if (meet(i, j) && boxes[i].Intersects(boxes[j])) expected.insert({i, j});
                EXPECT_EQ(found, expected);

                // Rays: every box the ray enters within its length is offered.
                for (int r = 0; r < 50; ++r) {
                    const float shift = r % 2 ? layout.ClusterShift : 0.0f;
                    // Origins range over 30 to each side while clusters reach 10 or 20, so rays
                    // start both among the boxes and outside them.
                    Vector3 origin{Random::Range(-30.0f, 30.0f) + shift, 0, Random::Range(-30.0f, 30.0f)};
                    Vector3 dir =
                        Vector3{Random::Range(-1.0f, 1.0f), Random::Range(-0.1f, 0.1f), Random::Range(-1.0f, 1.0f)}
                            .Normalized();
                    if (dir == Vector3::Zero()) continue;
                    const float length = 40.0f;
                    std::set<uint32_t> offered;
                    // The callback answers with the full length for each item, never a nearer hit,
                    // because the check below needs all the boxes along the ray and not just the
                    // first.
                    grid.QueryRay(origin, dir, length, [&](uint32_t item) {
                        offered.insert(item);
                        return length;
                    });
                    // The check goes one way only: a box the ray crosses must be offered, while
                    // extra offers are allowed, since the grid yields candidates and not exact
                    // hits. Classes are left out on purpose, so a box whose class meets nothing
                    // must be offered too.
                    for (uint32_t i = 0; i < boxes.size(); ++i) {
                        CollisionShape box = AxisBox(boxes[i].Center, boxes[i].Extents);
                        float distance;
                        Vector3 normal;
                        if (box.Raycast(origin, dir, length, distance, normal)) {
                            EXPECT_TRUE(offered.count(i)) << "ray " << r << " box " << i;
                        }
                    }
                }
            }
    }
}
