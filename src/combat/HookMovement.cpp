/*
 * Flies an enemy straight along x and then round a quarter circle to its place. Activate works out
 * the curve and the speed once. Update then moves the target each frame through the states Flat,
 * Curve and Finished, and turns the enemy's visual to match. Height stays at the start's y during
 * the flight.
 */
#include "combat/HookMovement.h"

#include <cmath>
#include <numbers>

#include "combat/Enemy.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

DECKSTAR_REGISTER(HookMovement)

namespace {
constexpr float kQuarterTurn = 1.5707964f;  // pi / 2
}

void HookMovement::Activate(Vector3 startPos, Vector3 finishPos) {
    EnemyMovement::Activate(startPos, finishPos);
    HDirection = finishPos.x > startPos.x ? 1.0f : -1.0f;
    VDirection = finishPos.z > startPos.z ? 1.0f : -1.0f;
    Angle = 0.0f;
    Radius = std::abs(finishPos.z - startPos.z);
    Speed = TravelTime > 0.0f ? (finishPos - startPos).Magnitude() / TravelTime : 0.0f;
    Transform* target = Target();
    if (target)
        if (Enemy* enemy = target->GetGameObject()->GetComponent<Enemy>()) Speed *= enemy->Speed;
    // From (0, 0, 100) to (60, 0, 60), Radius is 40, the curve starts at (20, 0, 100) and its
    // centre is (20, 0, 60).
    StartCurve = Vector3(finishPos.x - Radius * HDirection, startPos.y, startPos.z);
    CurveCenter = Vector3(finishPos.x - Radius * HDirection, startPos.y, finishPos.z);
    State = TravelState::Flat;
    // Nothing to turn along, or no speed to get anywhere: the place is reached at once.
    if (Radius <= 0.0f || !(Speed > 0.0f)) {
        // Finishing here also keeps a zero Radius from becoming a divisor in Update.
        State = TravelState::Finished;
        Angle = HDirection * kQuarterTurn;
        if (target) PlaceAt(*target, finishPos);
    }
}

void HookMovement::Update() {
    Transform* target = Target();
    if (!target || !Activated() || State == TravelState::Finished) return;
    float step = HDirection * Time::DeltaTime() * Speed;
    float yaw = 0.0f;
    if (State == TravelState::Flat) {
        // The frame that crosses the curve's start still moves flat; the next one places the enemy
        // on the arc.
        float x = target->Position().x;
        if ((HDirection > 0 && x + step > StartCurve.x) || (HDirection < 0 && x + step < StartCurve.x))
            State = TravelState::Curve;
        target->Translate(Vector3(step, 0, 0), Space::World);
        yaw = -90.0f * HDirection;
    } else {
        // Arc length over radius gives radians: a step of 2 on Radius 40 adds 0.05. The step is
        // negative when flying left, so Angle is too.
        Angle += step / Radius;
        if (std::abs(Angle) > kQuarterTurn) {
            State = TravelState::Finished;
            // Clamped so that the last placement meets the finish x and z instead of passing them.
            Angle = HDirection * kQuarterTurn;
        }
        // At Angle 0 the cosine is 1, so this sign puts the arc's start on the side the enemy
        // comes from.
        float c = VDirection < 0 ? Radius * std::cos(Angle) : -Radius * std::cos(Angle);
        PlaceAt(*target, Vector3(CurveCenter.x + Radius * std::sin(Angle), CurveCenter.y, CurveCenter.z + c));
        // Continues from the flat leg's yaw without a jump: -90 to 0 flying right, 90 to 0 flying
        // left.
        yaw = Angle * 180.0f / std::numbers::pi_v<float> - 90.0f * HDirection;
    }
    TurnVisual(*target, yaw);
}

void HookMovement::PlaceAt(Transform& target, const Vector3& position) {
    target.Translate(position - target.Position(), Space::World);
}

void HookMovement::TurnVisual(Transform& target, float yaw) {
    Enemy* enemy = target.GetGameObject()->GetComponent<Enemy>();
    GameObject* visual = enemy ? enemy->Visual.Get() : nullptr;
    if (visual) visual->GetTransform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
}

}  // namespace deckstar
