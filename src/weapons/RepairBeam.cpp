/*
 * Reuses the laser's accumulation and contact point but sends the whole amounts to ResolveRepair,
 * and only for units.
 */
#include "weapons/RepairBeam.h"

#include "combat/Unit.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "weapons/DamageResolvers.h"

namespace deckstar {

DECKSTAR_REGISTER(RepairBeam)

void RepairBeam::TickDamage(GameObject* target) {
    int32_t amount = 0;
    // The rate is Power alone; PowerMultiplier plays no part in it.
    if (!target || !Accumulate(target, static_cast<float>(Power), amount)) return;
    Unit* unit = target->GetComponentInParent<Unit>();
    if (!unit) return;
    int32_t power = Power;
    // Lent to the resolver as this hit's amount, then restored.
    Power = amount;
    if (UnitHitResolver* resolver = UnitHitResolver::Find()) resolver->ResolveRepair(*this, *unit, Contact());
    Power = power;
}

}  // namespace deckstar
