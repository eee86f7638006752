/*
 * Free functions that act on the current engine: destruction requests are handed to it, copies are
 * built in a temporary scene and then moved into place, and visits walk its active scene before
 * its persistent one. Without a current engine, Destroy and the visits do nothing and Instantiate
 * returns nullptr.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectCopier.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

void Destroy(GameObject* object, float delaySeconds) {
    Engine* e = Engine::Current();
    if (!e || !object || !object->GetScene()) return;
    e->Destroys().Request(object, delaySeconds, e->GetClock().Now());
}

void Destroy(Component* component) {
    Engine* e = Engine::Current();
    if (!e || !component || !component->GetGameObject()->GetScene()) return;
    e->Destroys().Request(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (Engine* e = Engine::Current()) e->Scenes().KeepAcrossScenes(object);
}

namespace {
// Copies into a dormant holder first so that no hook sees a half-copied tree, then moves the
// copy into place and activates it (Awake/OnEnable, parents before children).
GameObject* CopyInto(Engine& engine, const GameObject& original, Transform* parent, bool worldPositionStays,
                     const Vector3* position, const Quaternion* rotation) {
    // The holder uses the engine's handle table. It ends with this function, so the copy has to
    // leave it below.
    Scene staging("", false, engine.Handles());
    GameObject* copy = ObjectCopier::CopyTree(original, staging);
    Transform& t = copy->GetTransform();
    // Callers pass position and rotation together or not at all, so one test covers both. The copy
    // is still a root, so the local values set here are world values, which the parent move is
    // then told to keep: position x = 3 under a plain parent at x = 10 stays at world 3, local -7.
    if (position) {
        t.SetLocalPosition(*position);
        t.SetLocalRotation(*rotation);
    } else if (worldPositionStays) {
        // For an original at local x = 2 under a plain parent at x = 10, this writes 12. Without
        // worldPositionStays the copy keeps local 2, relative to whatever parent it gets.
        t.SetLocalPosition(original.GetTransform().Position());
        t.SetLocalRotation(original.GetTransform().Rotation());
        t.SetLocalScale(original.GetTransform().LossyScale());
    }
    // Either move activates the copy in its new place.
    if (parent) t.SetParent(parent, worldPositionStays || position != nullptr);
    else staging.TransferRoot(copy, engine.Scenes().Active());
    return copy;
}

bool VisitSubtree(GameObject& go, bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    // True means "carry on": an inactive object hides its whole subtree but does not end the
    // visit. False is kept for a stop asked for by visit.
    if (!includeInactive && !go.ActiveInHierarchy()) return true;
    if (!visit(go)) return false;
    Transform& t = go.GetTransform();
    // The count is read again on each step, so the bound follows children that visit adds or
    // removes.
    for (int i = 0; i < t.ChildCount(); ++i)
        if (Transform* child = t.GetChild(i))
            if (!VisitSubtree(*child->GetGameObject(), includeInactive, visit)) return false;
    return true;
}

bool VisitScene(Scene& scene, bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    // A separate list, so visit can add or move roots without disturbing this loop.
    std::vector<GameObject*> roots = scene.RootObjects();
    for (GameObject* root : roots)
        if (!VisitSubtree(*root, includeInactive, visit)) return false;
    return true;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Engine* e = Engine::Current();
    return e ? CopyInto(*e, original, parent, worldPositionStays, nullptr, nullptr) : nullptr;
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    Engine* e = Engine::Current();
    return e ? CopyInto(*e, original, parent, false, &position, &rotation) : nullptr;
}

Component* CopyComponent(const Component& source, GameObject& destination) {
    const TypeInfo* type = nullptr;
    std::unique_ptr<Component> copy = ObjectCopier::CopyOf(source, type);
    if (!copy) return nullptr;
    // The fields are filled in before the component is attached. No remapping happens here, so
    // copied references keep the source's targets.
    return destination.Attach(std::move(copy), type->OverridesUpdate(), type->OverridesLateUpdate());
}

void VisitLiveObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    Engine* e = Engine::Current();
    if (!e) return;
    // A stop in the active scene also skips the persistent one.
    if (!VisitScene(e->Scenes().Active(), includeInactive, visit)) return;
    VisitScene(e->Scenes().Persistent(), includeInactive, visit);
}

}  // namespace deckstar
