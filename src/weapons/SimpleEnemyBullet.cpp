/*
 * Stores its direction and turns to it when fired, then advances along its facing. SetDirection
 * alone changes the stored value, not the flight path.
 */
#include "weapons/SimpleEnemyBullet.h"

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "weapons/StraightFlight.h"

namespace deckstar {

DECKSTAR_REGISTER(SimpleEnemyBullet, DECKSTAR_FIELD(Speed))

void SimpleEnemyBullet::Fire(Vector3 direction) {
    direction_ = direction;
    StraightFlight::Face(GetTransform(), direction);
    Bullet::Fire(direction);
}

void SimpleEnemyBullet::Update() { StraightFlight::Advance(GetTransform(), Speed * Time::DeltaTime()); }

}  // namespace deckstar
