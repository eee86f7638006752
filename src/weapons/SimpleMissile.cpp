/*
 * Accelerates up to MaxSpeed and moves along its facing. The new speed applies in the same frame:
 * from 19.5 with acceleration 10, maximum 20 and 0.1 s, it moves 2 units.
 */
#include "weapons/SimpleMissile.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "weapons/StraightFlight.h"

namespace deckstar {

DECKSTAR_REGISTER(SimpleMissile, DECKSTAR_FIELD(MaxSpeed), DECKSTAR_FIELD(Accelaration), DECKSTAR_FIELD(Speed))

void SimpleMissile::Update() {
    float dt = Time::DeltaTime();
    Speed = std::min(MaxSpeed, Speed + Accelaration * dt);
    StraightFlight::Advance(GetTransform(), Speed * dt);
}

}  // namespace deckstar
