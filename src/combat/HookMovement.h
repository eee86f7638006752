#pragma once

#include "combat/EnemyMovement.h"

namespace deckstar {

// A straight horizontal run at the start's height (z) up to Radius before the finish's x, then
// a quarter circle of Radius = |finish.z - start.z| around (finish.x - Radius, finish.z) (mirrored
// when flying left) that ends exactly at the finish, arriving along z. The enemy's Visual (its
// nose is its -z) faces its direction of travel on the run (yaw -90 * HDirection) and turns to
// yaw 0, facing the player, over the curve: flying down into its place it faces along its path
// all the way; flying up into it, it turns to face the player while it rises (backs in).
// Speed is the straight distance from start to finish over TravelTime (times Enemy.Speed), so
// the longer path takes somewhat longer than TravelTime. The movement tween is started but not
// used.
//
// Degenerate flights, where the path formulas divide by zero: a finish at the start's z (no
// curve, Radius 0) or a TravelTime (or speed factor) of 0 or less (no speed) place the target
// at the finish at once and finish there. A start closer to the finish's x than Radius has no
// straight run: the target turns on its first frame and then jumps back onto the curve's start,
// so spawn points must lie at least Radius beyond the formation sideways (content does so).
class HookMovement : public EnemyMovement {
    DECKSTAR_COMPONENT(HookMovement, EnemyMovement)

    enum class TravelState { Flat = 0, Curve = 1, Finished = 2 };

    bool IsFinished() const override { return State == TravelState::Finished; }
    void Activate(Vector3 startPos, Vector3 finishPos) override;
    void Update() override;

    TravelState CurrentState() const { return State; }

private:
    void PlaceAt(Transform& target, const Vector3& position);
    void TurnVisual(Transform& target, float yaw);

    float Radius = 0.0f;
    float Angle = 0.0f;
    Vector3 StartCurve;
    Vector3 CurveCenter;
    float HDirection = 1.0f;
    float VDirection = 1.0f;
    float Speed = 0.0f;
    TravelState State = TravelState::Flat;
};

}  // namespace deckstar
