#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/ChildOrder.h"
#include "platform/core/Object.h"

namespace deckstar::test {
namespace {

TEST(ChildOrderTest, PositionsFollowAppendsAndRemovalsAnywhere) {
    for (std::size_t start : {0u, 1u, 7u, 300u}) {
        ChildOrder order(start);
        std::vector<uint32_t> list;  // the ordinals in list order
        for (uint32_t i = 0; i < start; ++i) list.push_back(i);
        std::mt19937 random(static_cast<unsigned>(start) + 1);
        for (int step = 0; step < 2000; ++step) {
            if (list.empty() || random() % 3 != 0) {
                const std::size_t next = order.Ordinals();
                EXPECT_EQ(order.Append(), next);
                list.push_back(static_cast<uint32_t>(next));
            } else {
                const std::size_t at = random() % list.size();
                order.Remove(list[at]);
                list.erase(list.begin() + static_cast<long>(at));
            }
            if (step % 50 == 0 || step > 1990) {
                for (std::size_t i = 0; i < list.size(); ++i)
                    ASSERT_EQ(order.PositionOf(list[i]), i) << "start " << start << " step " << step;
            }
        }
    }
}

// A long child list under frames that destroy scattered children, add new ones, move one within
// the list and take one to another parent: the list always equals the expected order.
TEST_F(EngineTest, ALongChildListStaysInOrderAsChildrenComeAndGo) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* other = GameObject::Create("Other");
    std::vector<GameObject*> expected;
    int made = 0;
    auto add = [&] {
        expected.push_back(GameObject::Create("C" + std::to_string(made++), &parent->GetTransform()));
    };
    for (int i = 0; i < 600; ++i) add();
    std::mt19937 random(5);
    for (int frame = 0; frame < 40; ++frame) {
        // Scattered children and, now and then, a run of neighbours; as many new ones come, so
        // the list stays long and spends its ordinals (it is renumbered on the way).
        const std::size_t before = expected.size();
        for (int k = 0; k < 60 && !expected.empty(); ++k) {
            const std::size_t at = random() % expected.size();
            Destroy(expected[at]);
            expected.erase(expected.begin() + static_cast<long>(at));
        }
        if (frame % 5 == 0 && expected.size() > 10)
            for (int k = 0; k < 4; ++k) {
                Destroy(expected[3]);
                expected.erase(expected.begin() + 3);
            }
        while (expected.size() < before) add();
        if (frame % 7 == 3) {
            GameObject* moved = expected[10];
            moved->GetTransform().SetSiblingIndex(2);
            expected.erase(expected.begin() + 10);
            expected.insert(expected.begin() + 2, moved);
        }
        if (frame % 6 == 1) {
            GameObject* leaving = expected[20];
            leaving->GetTransform().SetParent(&other->GetTransform());
            expected.erase(expected.begin() + 20);
            if (frame % 12 == 1) {
                leaving->GetTransform().SetParent(&parent->GetTransform());
                expected.push_back(leaving);
            }
        }
        Steps(1);
        const Transform& t = parent->GetTransform();
        ASSERT_EQ(t.ChildCount(), static_cast<int>(expected.size())) << "frame " << frame;
        for (int i = 0; i < t.ChildCount(); ++i)
            ASSERT_EQ(t.GetChild(i)->GetGameObject(), expected[i]) << "frame " << frame << " child " << i;
    }
}

}  // namespace
}  // namespace deckstar::test
