/*
 * Turns to the given direction when fired, then moves along its facing by Speed times frame time:
 * at speed 20, a 0.05 s frame covers 1 unit.
 */
#include "weapons/SimpleBullet.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "weapons/StraightFlight.h"

namespace deckstar {

DECKSTAR_REGISTER(SimpleBullet, DECKSTAR_FIELD(Direction), DECKSTAR_FIELD(Speed))

void SimpleBullet::Fire(Vector3 direction) {
    Direction = direction;
    StraightFlight::Face(GetTransform(), direction);
    Bullet::Fire(direction);
}

void SimpleBullet::Update() { StraightFlight::Advance(GetTransform(), Speed * Time::DeltaTime()); }

}  // namespace deckstar
