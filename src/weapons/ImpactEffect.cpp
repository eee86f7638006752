/*
 * Spawns a copy of Effect under its own transform at start, then destroys its own object once more
 * than Lifetime seconds have passed since.
 */
#include "weapons/ImpactEffect.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(ImpactEffect, DECKSTAR_FIELD(Effect), DECKSTAR_FIELD(Lifetime))

void ImpactEffect::Start() {
    spawnTime = Time::Now();
    if (const GameObject* effect = Effect.Get()) Instantiate(*effect, &GetTransform());
}

void ImpactEffect::Update() {
    if (Time::Now() - spawnTime > Lifetime) Destroy(GetGameObject());
}

}  // namespace deckstar
