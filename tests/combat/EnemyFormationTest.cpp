// The formations' places: the worked grid, line, arc and ring positions, the order flags, the
// wave offset, and the placements chosen where the formulas would divide by zero.
#include <functional>
#include <string>
#include <vector>

#include "combat/ArcPattern.h"
#include "combat/EnemyLinePattern.h"
#include "combat/LinesPattern.h"
#include "combat/RingPattern.h"
#include "level/LevelFixture.h"

namespace deckstar::test {
namespace {

using Make = std::function<EnemyPattern*(GameObject&)>;

// Returns a recipe instead of a component: the settings are captured by value, and the pattern is
// added when the test hands the recipe a GameObject. That lets the case table be built before any
// object exists, with a fresh pattern for every case.
Make Lines(int columns, bool reverseH = false, bool reverseV = false) {
    return [=](GameObject& go) {
        auto* p = go.AddComponent<LinesPattern>();
        p->NumColumns = columns;
        p->ReverseHOrder = reverseH;
        p->ReverseVOrder = reverseV;
        return p;
    };
}
// Width is the distance between the two outermost places, so five enemies over 100 stand 100 / (5
// - 1) = 25 apart. For one enemy that divisor would be zero, which is why a line of one is
// expected at the centre, reversed or not.
Make Line(float width, bool reverse = false) {
    return [=](GameObject& go) {
        auto* p = go.AddComponent<EnemyLinePattern>();
        p->Width = width;
        p->ReverseOrder = reverse;
        return p;
    };
}
// Sets no angle or radius, so the expected arc places rest on the component's own defaults and
// change with them.
Make Arc(bool reverseHorizontal = false) {
    return [=](GameObject& go) {
        auto* p = go.AddComponent<ArcPattern>();
        p->SetReverseHorizontal(reverseHorizontal);
        return p;
    };
}
Make Ring() {
    return [](GameObject& go) { return go.AddComponent<RingPattern>(); };
}

// One row of the table. The expected places are world positions with origin and offset already
// added in; both come last and default to zero, so rows that don't move the formation can leave
// them out.
struct PlaceCase {
    std::string name;
    Make make;
    int total;
    std::vector<Vector3> expected;  // the place of each index 0 .. total - 1
    Vector3 origin{};
    Vector3 offset{};
};

using EnemyFormationTest = LevelTest;

// The grid rows follow from the count of whole rows: 6 in 3 columns make 6 / 3 = 2, so the step
// down is 100 / 2 = 50 and the rows lie at 50 and 0. With 4, integer division gives one whole row
// and a step of 100, which puts the fourth enemy at -50.
TEST_F(EnemyFormationTest, EveryIndexLandsOnItsPlace) {
    const float d = 35.355339f;  // 50 * sin 45°
    // The row step for three enemies in a single column: three whole rows over a height of 100,
    // giving z of 50, 16.67 and -16.67.
    const float third = 100.0f / 3.0f;
    const std::vector<PlaceCase> cases = {
        // Grid (3 columns, 100 x 100 by default).
        {"grid of 6", Lines(3), 6, {{-50, 0, 50}, {0, 0, 50}, {50, 0, 50}, {-50, 0, 0}, {0, 0, 0}, {50, 0, 0}}},
        {"grid of 4: one whole row, the fourth below it", Lines(3), 4,
         {{-50, 0, 50}, {0, 0, 50}, {50, 0, 50}, {-50, 0, -50}}},
        {"grid reversed sideways", Lines(3, true), 6,
         {{50, 0, 50}, {0, 0, 50}, {-50, 0, 50}, {50, 0, 0}, {0, 0, 0}, {-50, 0, 0}}},
        {"grid reversed upwards", Lines(3, false, true), 6,
         {{-50, 0, 0}, {0, 0, 0}, {50, 0, 0}, {-50, 0, 50}, {0, 0, 50}, {50, 0, 50}}},
        {"grid of 4 reversed upwards: the whole row at the bottom, the fourth above it", Lines(3, false, true), 4,
         {{-50, 0, -50}, {0, 0, -50}, {50, 0, -50}, {-50, 0, 50}}},
        {"grid moved and offset", Lines(3), 3, {{-40, 5, -10}, {10, 5, -10}, {60, 5, -10}}, {10, 5, 20}, {0, 0, -80}},
        {"one column: on the centre line", Lines(1), 3, {{0, 0, 50}, {0, 0, 50 - third}, {0, 0, 50 - 2 * third}}},
        {"no columns counts as one", Lines(0), 2, {{0, 0, 50}, {0, 0, 0}}},
        {"fewer than columns: one top row over the whole width", Lines(3), 2, {{-50, 0, 50}, {50, 0, 50}}},
        {"fewer than columns, reversed", Lines(3, true, true), 2, {{50, 0, 50}, {-50, 0, 50}}},
        {"grid of one: top centre", Lines(4), 1, {{0, 0, 50}}},
        // Line.
        {"line of 5", Line(100), 5, {{-50, 0, 0}, {-25, 0, 0}, {0, 0, 0}, {25, 0, 0}, {50, 0, 0}}},
        {"line reversed", Line(100, true), 3, {{50, 0, 0}, {0, 0, 0}, {-50, 0, 0}}},
        {"line of one: centre", Line(100), 1, {{0, 0, 0}}},
        {"line of one, moved and offset", Line(300, true), 1, {{7, 0, -60}}, {7, 0, 20}, {0, 0, -80}},
        // Arc (90°, radius 50 by default).
        {"arc of 3", Arc(), 3, {{d, 0, -d}, {0, 0, -50}, {-d, 0, -d}}},
        {"arc entering from the right", Arc(true), 3, {{-d, 0, -d}, {0, 0, -50}, {d, 0, -d}}},
        {"arc of one: straight below", Arc(), 1, {{0, 0, -50}}},
        {"arc of one, moved", Arc(true), 1, {{100, 0, 250}}, {100, 0, 300}},
        // Ring (radius 50 by default).
        {"ring of 4", Ring(), 4, {{0, 0, 50}, {50, 0, 0}, {0, 0, -50}, {-50, 0, 0}}},
        {"ring of one: the top place", Ring(), 1, {{0, 0, 50}}},
        {"ring moved and offset", Ring(), 2, {{0, 0, 30}, {0, 0, -70}}, {0, 0, 60}, {0, 0, -80}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        go->GetTransform().SetPosition(c.origin);
        EnemyPattern* pattern = c.make(*go);
        // The place is the object's position plus the wave offset plus the place in the formation.
        // In "grid moved and offset" the first one is (10, 5, 20) + (0, 0, -80) + (-50, 0, 50) =
        // (-40, 5, -10).
        pattern->WaveOffset = c.offset;
        // Guards the indexing below: a table row with too few places would otherwise be read past
        // its end. Being an ASSERT, it ends the whole test and not just this case.
        ASSERT_EQ(static_cast<int>(c.expected.size()), c.total);
        for (int i = 0; i < c.total; ++i) {
            Vector3 got = pattern->GetEnemyPosition(i, c.total);
            EXPECT_NEAR(got.x, c.expected[i].x, 1e-3f) << "index " << i;
            EXPECT_NEAR(got.y, c.expected[i].y, 1e-3f) << "index " << i;
            EXPECT_NEAR(got.z, c.expected[i].z, 1e-3f) << "index " << i;
        }
    }
}

TEST_F(EnemyFormationTest, TheBaseFormationHasNoPlacesAndSaysSo) {
    GameObject* go = GameObject::Create("Bare");
    go->GetTransform().SetPosition({1, 2, 3});
    // Index 0 of 3 is a valid request, so the error comes from the missing formation and not from
    // the arguments. The answer falls back to the object's own position, of which z = 3 is
    // checked.
    Vector3 got = go->AddComponent<EnemyPattern>()->GetEnemyPosition(0, 3);
    EXPECT_EQ(got.z, 3.0f);
    EXPECT_EQ(LastError(), "EnemyPattern on \"Bare\" has no formation");
}

}  // namespace
}  // namespace deckstar::test
