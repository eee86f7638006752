/*
 * Schedules the removal once, in Start, as a delayed Destroy; an object without a particle system
 * is left alone.
 */
#include "combat/ParticleAutoDestroy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/ParticleSystem.h"

namespace deckstar {

DECKSTAR_REGISTER(ParticleAutoDestroy)

void ParticleAutoDestroy::Start() {
    if (ParticleSystem* particles = GetComponent<ParticleSystem>()) Destroy(GetGameObject(), particles->Duration);
}

}  // namespace deckstar
