/*
 * Keeps a unit's remaining hit points: Start fills them, hits lower them, repairs raise them, and
 * both kinds of change are reported to the listeners.
 */
#include "combat/Hull.h"

#include <algorithm>

#include "combat/PlayerShip.h"
#include "level/DebugManager.h"
#include "platform/audio/AudioClipField.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(Hull, DECKSTAR_FIELD(Durability), DECKSTAR_FIELD(DestroyEffect), DECKSTAR_FIELD(ExplosionSound))
DECKSTAR_ENUM(Hull::ImpactStatus, Full, Damaged, Failed)

void Hull::Start() { currentDurability_ = Durability; }

Hull::ImpactStatus Hull::TakeImpact(DamageImpact impact) {
    // With Durability 10 and 3 left, a hit of 5 gives -2: listeners receive -0.2, then the value
    // is set to 0 and Failed is returned.
    currentDurability_ -= impact.power;
#if DECKSTAR_DEVELOPMENT
    if (currentDurability_ <= 0) {
        DebugManager* debug = DebugManager::Instance();
        // Raised to 1 before the report, so listeners see a living ship too.
        if (debug && debug->DamagedGodMode && GetComponentInParent<PlayerShip>(true)) currentDurability_ = 1;
    }
#endif
    NotifyChanged();
    if (currentDurability_ > 0) return ImpactStatus::Damaged;
    currentDurability_ = 0;
    return ImpactStatus::Failed;
}

void Hull::Repair(DamageImpact impact) {
    // Repairing 8 of 10 by 5 stops at 10.
    currentDurability_ = std::min(Durability, currentDurability_ + impact.power);
    NotifyChanged();
}

void Hull::NotifyChanged() {
    // Both casts matter: integer division would report 0 for everything below full.
    DurabilityChanged.Invoke(static_cast<float>(currentDurability_) / static_cast<float>(Durability));
}

}  // namespace deckstar
