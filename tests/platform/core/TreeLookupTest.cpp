#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TestComponents.h"
#include "platform/core/Object.h"
#include "platform/core/TreeLookup.h"

namespace deckstar::test {
namespace {

// After each change to a tree (components joining and leaving anywhere in it, children joining,
// leaving, moving among their siblings, whole branches freed or copied in), both in the frame of
// the change and after it, the remembered lookup answers what a fresh GetComponentInChildren
// answers.
TEST_F(EngineTest, TreeLookupFollowsEveryChangeToTheTree) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Tag>();
    GameObject* a = GameObject::Create("A", &root->GetTransform());
    GameObject* a1 = GameObject::Create("A1", &a->GetTransform());
    GameObject* b = GameObject::Create("B", &root->GetTransform());
    GameObject* loose = GameObject::Create("Loose");
    loose->AddComponent<Mover>();
    TreeLookup<Mover> lookup;

    struct Change {
        std::string Name;
        std::function<void()> Make;
    };
    const std::vector<Change> changes = {
        {"nothing yet", [] {}},
        {"a derived one two levels down", [&] { a1->AddComponent<FastMover>(); }},
        {"one on a later branch", [&] { b->AddComponent<Mover>(); }},
        {"that branch moved first", [&] { b->GetTransform().SetSiblingIndex(0); }},
        {"an inactive branch", [&] { b->SetActive(false); }},
        {"the found one destroyed", [&] { Destroy(b->GetComponent<Mover>()); }},
        {"a branch taken out", [&] { a1->GetTransform().SetParent(nullptr); }},
        {"a branch brought in", [&] { loose->GetTransform().SetParent(&b->GetTransform()); }},
        {"one on the root itself", [&] { root->AddComponent<Mover>(); }},
        {"the root's destroyed", [&] { Destroy(root->GetComponent<Mover>()); }},
        {"a branch freed", [&] { Destroy(b); }},
        {"a copy brought in", [&] { Instantiate(*a1, &a->GetTransform()); }},
        {"a branch taken out with the root's state", [&] { a->GetTransform().SetParent(nullptr, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        change.Make();
        EXPECT_EQ(lookup.Find(*root), root->GetComponentInChildren<Mover>(true)) << "in the same frame";
        Steps(1);  // destruction lands at the end of the frame
        EXPECT_EQ(lookup.Find(*root), root->GetComponentInChildren<Mover>(true));
        EXPECT_EQ(lookup.Find(*root), root->GetComponentInChildren<Mover>(true)) << "asked again";
    }
    EXPECT_EQ(lookup.Find(*root), nullptr);
}

}  // namespace
}  // namespace deckstar::test
