/*
 * Slides the ship along x and banks it. Each Update takes a target x from TargetX, changes the
 * speed kept from earlier frames, moves, and sets the DesiredAngle that Bank then rolls towards.
 * Both speeds carry over between frames, so motion builds up gradually. Without a BulletManager
 * the ship neither moves nor banks.
 */
#include "combat/SimplePlayerMovement.h"

#include <cmath>

#include "combat/BulletManager.h"
#include "combat/Enemy.h"
#include "combat/HorizontalDistanceComparer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "weapons/SpiralVolley.h"

namespace deckstar {

DECKSTAR_REGISTER(SimplePlayerMovement, DECKSTAR_FIELD(Accelaration), DECKSTAR_FIELD(AngularAccelaration),
                  DECKSTAR_FIELD(TiltAngle), DECKSTAR_FIELD(DesiredAngle), DECKSTAR_FIELD(RotationResetThreshold))

namespace {
// In line with the target: no slide.
constexpr float ArrivalDistance = 0.1f;
// Bank angle reached: no more roll.
constexpr float LevelAngle = 0.1f;
// How far ahead of the ship an object must be for the layer searches.
constexpr float AheadDistance = 0.1f;
}  // namespace

void SimplePlayerMovement::Reset() { speed_ = 0.0f; }

bool SimplePlayerMovement::OnLayerAhead(const Transform& ship, const Component& candidate, int layer) {
    const GameObject* object = candidate.GetGameObject();
    if (object->Layer() != layer) return false;
    const Vector3 offset = candidate.GetTransform().Position() - ship.Position();
    // The dot product measures the offset along the ship's heading, so an object beside or behind
    // the ship is dropped however near it is.
    if (Vector3::Dot(ship.Forward(), offset) < AheadDistance) return false;
    return object->GetComponent<SpiralVolley>() == nullptr;
}

float SimplePlayerMovement::TargetX(const BulletManager& area) const {
    const HorizontalDistanceComparer nearer(GetTransform().Position());
    ComponentOrdering::Nearest<Enemy> closest(nearer);
    const VisibleArea visible(area);
    for (Enemy* enemy : Enemy::ActiveEnemies())
        if (enemy->IsActiveAndEnabled() && visible.Contains(enemy->GetTransform().Position())) closest.Offer(enemy);
    const Enemy* target = closest.Get();
    return target ? target->GetTransform().Position().x : 0.0f;
}

void SimplePlayerMovement::Update() {
    const BulletManager* area = BulletManager::Find();
    if (!area) return;
    Transform& t = GetTransform();
    const float dt = Time::DeltaTime();
    const float target = TargetX(*area);
    Vector3 position = t.Position();
    const float distance = std::fabs(position.x - target);
    DesiredAngle = 0.0f;
    if (distance < ArrivalDistance) {
        speed_ = 0.0f;
    } else {
        // Moving away from the target brakes with an extra step; the move stops at the target.
        const float step = Accelaration * dt;
        // With a threshold of 5 and a TiltAngle of 30, a distance of 2 gives 0.4 and a bank of 12
        // degrees, negative when moving right. A threshold of 0 takes the first case, so nothing
        // is divided by zero.
        const float tilt = distance >= RotationResetThreshold ? 1.0f : distance / RotationResetThreshold;
        if (target > position.x) {
            // With Accelaration 1 and a frame of 0.1 s, a speed of -1 becomes -0.8; once it is no
            // longer negative it gains 0.1 a frame.
            if (speed_ < 0.0f) speed_ += step;
            speed_ += step;
            // Stopping at the target leaves speed_ as it is; the arrival test zeroes it on the
            // next frame if the ship is still in line.
            position.x = std::min(position.x + speed_ * dt, target);
            DesiredAngle = Mathf::Lerp(0.0f, -TiltAngle, tilt);
        } else {
            if (speed_ > 0.0f) speed_ -= step;
            speed_ -= step;
            position.x = std::max(position.x + speed_ * dt, target);
            DesiredAngle = Mathf::Lerp(0.0f, TiltAngle, tilt);
        }
        t.SetPosition(position);
        if (!area->InPlayerBounds(position)) {
            // Only x is taken from the closest point, so y and z stay as they were. Dropping the
            // speed keeps it from building up against the edge.
            position.x = area->PlayerBounds->ClosestPoint(position).x;
            t.SetPosition(position);
            speed_ = 0.0f;
        }
    }
    // Also runs when the ship is in line, so it goes on levelling out after the slide has stopped.
    Bank(dt);
}

// Rolls about the ship's z axis towards DesiredAngle; the roll speed grows with the frame time
// (twice as fast while levelling out) and is added once per frame.
void SimplePlayerMovement::Bank(float dt) {
    Transform& t = GetTransform();
    float current = t.EulerAngles().z;
    // Maps angles above 180 to their negative equivalent, 350 to -10, so banks to either side
    // compare as signed values.
    if (current > 180.0f) current -= 360.0f;
    const float diff = DesiredAngle - current;
    const bool levelling = std::fabs(DesiredAngle) < std::fabs(current);
    const float step = AngularAccelaration * dt;
    float roll;
    if (std::fabs(diff) < LevelAngle) {
        rotationSpeed_ = 0.0f;
        roll = DesiredAngle;
    } else if (diff < 0.0f) {
        rotationSpeed_ -= step;
        if (levelling) rotationSpeed_ -= step;
        // Ends the roll at DesiredAngle instead of passing it. rotationSpeed_ is kept until a
        // later frame finds the angle within LevelAngle.
        roll = std::max(current + rotationSpeed_, DesiredAngle);
    } else {
        rotationSpeed_ += step;
        if (levelling) rotationSpeed_ += step;
        roll = std::min(current + rotationSpeed_, DesiredAngle);
    }
    // x and y are written as 0, so a pitch or yaw set elsewhere does not survive this call.
    t.SetEulerAngles({0.0f, 0.0f, roll});
}

}  // namespace deckstar
