/*
 * Makes the ship once, in Start, and afterwards only gives access to it. If the chosen template
 * cannot be resolved, an error is logged and Ship() keeps returning nullptr.
 */
#include "combat/PlayerShipLifeTimeManager.h"

#include "combat/PlayerShip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TemplateRef.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"
#include "profile/PlayerShipManager.h"

namespace deckstar {

DECKSTAR_REGISTER(PlayerShipLifeTimeManager, DECKSTAR_FIELD(PlayerStartLocator))

void PlayerShipLifeTimeManager::Start() {
    const TemplateRef& chosen = PlayerShipManager::Instance()->CurrentShip();
    const GameObject* ship = chosen.Get();
    if (!ship) {
        Log::Error("Player ship template not found: " + chosen.Path());
        return;
    }
    const GameObject* locator = PlayerStartLocator.Get();
    // Without a start marker the ship is made at this object's own place.
    const Transform& at = locator ? locator->GetTransform() : GetTransform();
    instance = Ref<GameObject>(Instantiate(*ship, at.Position(), at.Rotation()));
}

PlayerShip* PlayerShipLifeTimeManager::Ship() const {
    // Resolved anew on each call, so a destroyed ship gives nullptr and no stale pointer is kept.
    GameObject* made = instance.Get();
    return made ? made->GetComponent<PlayerShip>() : nullptr;
}

}  // namespace deckstar
