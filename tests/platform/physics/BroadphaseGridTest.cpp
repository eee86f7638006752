#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/BroadphaseGrid.h"
#include "platform/util/Random.h"

using namespace deckstar;

namespace {

using Pairs = std::multiset<std::pair<uint32_t, uint32_t>>;

// Every overlapping pair of boxes whose classes meet, by a sweep along x (boxes further apart
// along x than a margin cannot overlap; nearer ones get the full test).
Pairs OverlappingPairs(const std::vector<Bounds>& boxes, const std::vector<uint8_t>& classes,
                       const std::vector<uint64_t>& meets) {
    std::vector<uint32_t> order(boxes.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return boxes[a].Min().x < boxes[b].Min().x; });
    Pairs pairs;
    for (std::size_t a = 0; a < order.size(); ++a)
        for (std::size_t b = a + 1; b < order.size(); ++b) {
            const uint32_t i = order[a], j = order[b];
            if (boxes[j].Min().x > boxes[i].Max().x + 1.0f) break;
            if (((meets[classes[i]] >> classes[j]) & 1u) && boxes[i].Intersects(boxes[j]))
                pairs.insert({std::min(i, j), std::max(i, j)});
        }
    return pairs;
}

// The grid's pairs, each with its lower index first.
Pairs FoundPairs(const BroadphaseGrid& grid) {
    Pairs found;
    grid.ForEachPair([&](uint32_t i, uint32_t j) {
        EXPECT_LT(i, j);
        found.insert({i, j});
    });
    return found;
}

}  // namespace

// A grid of many items builds in the order and the cells of its last build; while items move,
// leave and arrive (numbered afresh or not), when the field stretches and moves (the last build's
// cells no longer hold), when it stays put, and while items turn wide or far and back between
// builds, it still finds exactly the overlapping pairs of classes that meet, each once, with a
// bucket per cell and with hashed cells.
TEST(BroadphaseGrid, ManyItemsFollowTheLastBuildAndFindEveryPairOnce) {
    struct Layout {
        const char* Name;
        float Spread;        // half width of a cluster
        float ClusterShift;  // offset of the second cluster
    };
    const Layout layouts[] = {{"compact field", 300, 0}, {"two far clusters", 200, 1.0e6f}};
    const std::vector<uint64_t> meets{0b10, 0b01};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        Random::Seed(11);
        std::vector<Bounds> boxes;
        std::vector<Vector3> padding;
        std::vector<uint8_t> classes;
        auto add = [&](int n) {
            for (int i = 0; i < n; ++i) {
                const float shift = i % 2 ? layout.ClusterShift : 0.0f;
                const Vector3 c{Random::Range(-layout.Spread, layout.Spread) + shift, Random::Range(-0.5f, 0.5f),
                                Random::Range(-layout.Spread, layout.Spread)};
                const float s = i % 1000 == 0 ? 20.0f : Random::Range(0.2f, 1.0f);
                boxes.push_back({c, {s, 0.5f * s, s}});
                padding.push_back({0.05f * static_cast<float>(i % 3), 0, 0.05f});
                classes.push_back(static_cast<uint8_t>(Random::Range(0, 2)));
            }
        };
        add(40000);
        BroadphaseGrid grid;
        for (int round = 0; round < 7; ++round) {
            SCOPED_TRACE(round);
            if (round >= 5) {
                // Keeping their numbers: some listed items turn wide and some far away, those of
                // the last round come back, and items arrive after the last one.
                for (std::size_t i = 0; i < boxes.size(); i += 397) {
                    Bounds& b = boxes[i];
                    if (round == 5) b = i % 2 ? Bounds{b.Center, {20, 10, 20}} : Bounds{{4.0e12f, 0, 0}, {1, 1, 1}};
                    else b = {{static_cast<float>(i % 500) - 250.0f, 0, 10}, {0.5f, 0.5f, 0.5f}};
                }
                add(50);
            } else if (round == 3) {
                // The field stretches and moves: rows of other lengths, cells elsewhere.
                for (Bounds& b : boxes) b.Center = {1.25f * b.Center.x - 37.5f, b.Center.y, b.Center.z + 61.25f};
            } else if (round > 0 && round < 3) {
                // Some items leave (the rest move up in the item order), all move, some arrive;
                // the grid is told so once, and once not (its items then name others than before).
                std::vector<Bounds> keptBoxes;
                std::vector<Vector3> keptPadding;
                std::vector<uint8_t> keptClasses;
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    if (i % 11 == 5) continue;
                    keptBoxes.push_back({boxes[i].Center + Vector3{0.3f, 0, -0.2f}, boxes[i].Extents});
                    keptPadding.push_back(padding[i]);
                    keptClasses.push_back(classes[i]);
                }
                boxes.swap(keptBoxes);
                padding.swap(keptPadding);
                classes.swap(keptClasses);
                add(500);
                if (round == 1) grid.Renumbered();
            }
            grid.BuildPadded(boxes, padding, BroadphaseGrid::SuggestCellSize(boxes, padding), classes, meets);
            const Pairs found = FoundPairs(grid);
            const Pairs expected = OverlappingPairs(boxes, classes, meets);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(found, expected);
        }
    }
}

// Cells holding hundreds of items of a class (more than a small counter per cell holds), alone
// and side by side, still give exactly the overlapping pairs, with few and many items, a bucket
// per cell and hashed cells.
TEST(BroadphaseGrid, CrowdedCellsFindEveryPairOnce) {
    struct Layout {
        const char* Name;
        int Spread;          // items scattered over the field
        float Half;          // half width of the field
        int Crowd;           // items of class 1 stacked on each crowded spot (and an eighth of class 0)
        float ClusterShift;  // offset of every other scattered item
    };
    const Layout layouts[] = {{"few items", 2000, 40, 300, 0},
                              {"many items", 34000, 150, 300, 0},
                              {"many items, crowds side by side", 34000, 150, 140, 0},
                              {"many items, hashed cells", 34000, 150, 300, 1.0e6f}};
    const std::vector<uint64_t> meets{0b11, 0b01};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        Random::Seed(5);
        std::vector<Bounds> boxes;
        std::vector<uint8_t> classes;
        for (int i = 0; i < layout.Spread; ++i) {
            const float shift = i % 2 ? layout.ClusterShift : 0.0f;
            boxes.push_back({{Random::Range(-layout.Half, layout.Half) + shift, 0, Random::Range(-layout.Half, layout.Half)},
                             Vector3{0.5f, 0.5f, 0.5f} * Random::Range(0.4f, 1.0f)});
            classes.push_back(static_cast<uint8_t>(i % 2));
        }
        // Crowds in neighbouring cells along x, and one alone.
        const Vector3 spots[] = {{10, 0, 10}, {12, 0, 10}, {14, 0, 10}, {16, 0, 10}, {-30, 0, 20}};
        for (const Vector3& spot : spots)
            for (int i = 0; i < layout.Crowd + layout.Crowd / 8; ++i) {
                boxes.push_back({spot + Vector3{Random::Range(-0.05f, 0.05f), 0, Random::Range(-0.05f, 0.05f)},
                                 {0.2f, 0.2f, 0.2f}});
                classes.push_back(i < layout.Crowd ? 1 : 0);
            }
        BroadphaseGrid grid;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            grid.Build(boxes, boxes, BroadphaseGrid::SuggestCellSize(boxes), classes, meets);
            EXPECT_EQ(FoundPairs(grid), OverlappingPairs(boxes, classes, meets));
            for (Bounds& b : boxes) b.Center.x += 0.05f;
        }
    }
}

// Small items in lanes, in cells sized by their large padding (fast movers): each cell holds many
// items, and the pair search passes over cells and items by the boxes around each cell's
// entries. Items across lanes, items just touching (their distance exactly the sum of their
// half sizes, on either side of a cell edge), items wider than a cell and a field with several
// layers still give exactly the overlapping pairs, with a few thousand items (the cells' boxes
// grown while placing) and with tens of thousands (the boxes made from the placed entries while
// the build follows the last one, grown while placing once the items are numbered afresh).
TEST(BroadphaseGrid, CrowdedLanesFindEveryPairOnce) {
    struct Layout {
        const char* Name;
        int Items;
        int Layers;  // of lanes along y
        int Lanes;   // on either side of the middle
    };
    const Layout layouts[] = {{"flat", 4000, 1, 5}, {"three layers", 4000, 3, 5}, {"many items", 34000, 1, 40}};
    const std::vector<uint64_t> meets{0b11, 0b01};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        Random::Seed(9);
        std::vector<Bounds> boxes;
        std::vector<Vector3> padding;
        std::vector<uint8_t> classes;
        auto add = [&](const Vector3& c, const Vector3& e, uint8_t k) {
            boxes.push_back({c, e});
            padding.push_back({0.5f, 0.5f, 4.0f});
            classes.push_back(k);
        };
        const float half = 150.0f, wide = 40.0f * static_cast<float>(layout.Lanes);
        for (int i = 0; i < layout.Items; ++i) {
            const uint8_t k = static_cast<uint8_t>(i % 2);
            const float lane =
                40.0f * static_cast<float>(Random::Range(-layout.Lanes, layout.Lanes + 1)) + (k ? 4.0f : -4.0f);
            const float y = 20.0f * static_cast<float>(Random::Range(0, layout.Layers));
            // Most stay in their lane; some cross between the lanes.
            const float x = i % 25 == 0 ? Random::Range(-wide, wide) : lane + Random::Range(-1.0f, 1.0f);
            add({x, y, Random::Range(-half, half)}, Vector3{0.3f, 0.3f, 0.3f} * Random::Range(0.5f, 1.0f), k);
        }
        // Pairs just touching along x, and along z, around the cell edges near the lanes.
        for (int i = 0; i < 200; ++i) {
            const float x = Random::Range(-wide, wide), z = Random::Range(-half, half);
            const float a = 0.25f, b = 0.375f;
            const uint8_t k = static_cast<uint8_t>(i % 2);
            add({x, 0, z}, {a, a, a}, k);
            add(i % 4 < 2 ? Vector3{x + (a + b), 0, z} : Vector3{x, 0, z - (a + b)}, {b, b, b}, 1);
        }
        // A few items wider than a cell, across the lanes.
        for (int i = 0; i < 40; ++i)
            add({Random::Range(-wide, wide), 0, Random::Range(-half, half)}, {30.0f, 1.0f, 2.0f},
                static_cast<uint8_t>(i % 2));
        BroadphaseGrid grid;
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            // The last round is told the items were numbered afresh (they are placed in their
            // own order then, not the last build's).
            if (round == 2) grid.Renumbered();
            grid.BuildPadded(boxes, padding, BroadphaseGrid::SuggestCellSize(boxes, padding), classes, meets);
            const Pairs found = FoundPairs(grid);
            const Pairs expected = OverlappingPairs(boxes, classes, meets);
            EXPECT_GT(expected.size(), 200u);
            EXPECT_EQ(found, expected);
            for (Bounds& b : boxes) b.Center.z += 0.5f;
        }
    }
}
