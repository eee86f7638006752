#include "combat/BulletManager.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "weapons/SceneLookup.h"

namespace deckstar {

DECKSTAR_REGISTER(BulletManager, DECKSTAR_FIELD(SceneBounds), DECKSTAR_FIELD(VisualBounds), DECKSTAR_FIELD(PlayerBounds))

BulletManager* BulletManager::Find() { return FindLevelObject<BulletManager>(); }

bool BulletManager::Inside(const Ref<Collider>& volume, const Vector3& position) {
    const Collider* collider = volume.Get();
    if (!collider) return true;
    Vector3 closest = collider->ClosestPoint(position);
    return (closest - position).SqrMagnitude() <= 1e-6f;
}

void BulletManager::Update() {
    if (!SceneBounds.Get()) return;
    std::vector<GameObject*> outside;
    for (Transform* child : GetTransform().Children())
        if (!InSceneBounds(child->Position())) outside.push_back(child->GetGameObject());
    for (GameObject* object : outside) Destroy(object);
}

}  // namespace deckstar
