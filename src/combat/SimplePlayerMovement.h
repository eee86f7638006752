#pragma once

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

#include "combat/DistanceComparer.h"
#include "combat/Enemy.h"
#include "combat/PlayerDistanceComparer.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "weapons/BulletArea.h"
#include "weapons/VisibleArea.h"

namespace deckstar {

class BulletManager;

// The ship's automatic flight: every frame it slides sideways towards the visible enemy that is
// horizontally nearest (back to x = 0 when none is on screen), accelerating without a top speed,
// braking twice as hard while it still moves the wrong way, never passing its target in one
// frame and held inside the player area; it banks while it travels and levels out in line.
// It also offers the searches of the objects nearest to the ship that turrets and abilities use.
class SimplePlayerMovement : public Component {
    DECKSTAR_COMPONENT(SimplePlayerMovement, Component)

    // Horizontal acceleration (units/s^2).
    float Accelaration = 1.0f;
    // Growth of the roll speed per second (degrees per frame, per second).
    float AngularAccelaration = 1.0f;
    // Bank angle while travelling (degrees).
    float TiltAngle = 30.0f;
    // Bank angle aimed at this frame (degrees).
    float DesiredAngle = 0.0f;
    // Within this horizontal distance of the target the bank shrinks linearly to 0.
    float RotationResetThreshold = 5.0f;

    void Update() override;
    // Stops the slide (speed 0); the bank is left as it is.
    void Reset();

    // Signed horizontal speed (units/s, + is right) and roll speed (degrees per frame).
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float RotationSpeed() const { return rotationSpeed_; }

    // The x the ship steers to: that of the visible enemy horizontally nearest to it, else 0.
    float TargetX(const BulletManager& area) const;

    // The visible T nearest to the ship, or nullptr.
    template <class T>
    T* GetClosestToPlayer() const {
        return ClosestToShip<T>(GetTransform(), std::nullopt);
    }
    // The visible T on the layer and ahead of the ship nearest to it, or nullptr.
    template <class T>
    T* GetClosestToPlayerOnLayer(int layer) const {
        return ClosestToShip<T>(GetTransform(), layer);
    }
    // Every visible T on the layer and ahead of the ship, nearest to location first.
    template <class T>
    std::vector<T*> GetObjectsFromLocationOnLayer(const Vector3& location, int layer) const {
        return FromLocationOnLayer<T>(GetTransform(), location, layer);
    }

    // The searches around a given ship transform: the active T inside the level's visible area
    // (none without a projectile area), with a layer also on that layer, ahead of the ship
    // (forward . offset >= 0.1) and not a spiral volley.
    template <class T>
    static std::vector<T*> VisibleObjects(const Transform& ship, std::optional<int> layer) {
        std::vector<T*> out;
        ForEachVisible<T>(ship, layer, [&](T* candidate) { out.push_back(candidate); });
        return out;
    }
    template <class T>
    static T* ClosestToShip(const Transform& ship, std::optional<int> layer) {
        const PlayerDistanceComparer nearer(ship.Position());
        ComponentOrdering::Nearest<T> closest(nearer);
        ForEachVisible<T>(ship, layer, [&](T* candidate) { closest.Offer(candidate); });
        return closest.Get();
    }
    template <class T>
    static std::vector<T*> FromLocationOnLayer(const Transform& ship, const Vector3& location, int layer) {
        std::vector<T*> found = VisibleObjects<T>(ship, layer);
        std::sort(found.begin(), found.end(), DistanceComparer(location));
        return found;
    }

private:
    // The visible objects of VisibleObjects in their order, each handed to visit. Enemies come
    // from their own list of enabled ones (no scene walk every frame, no copy of the list).
    template <class T, class Visit>
    static void ForEachVisible(const Transform& ship, std::optional<int> layer, Visit&& visit) {
        const BulletArea* area = BulletArea::Find();
        if (!area) return;
        const VisibleArea visible(*area);
        auto offer = [&](T* candidate) {
            if (!candidate->IsActiveAndEnabled()) return;
            if (!visible.Contains(candidate->GetTransform().Position())) return;
            if (layer && !OnLayerAhead(ship, *candidate, *layer)) return;
            visit(candidate);
        };
        if constexpr (std::is_same_v<T, Enemy>) {
            for (T* candidate : Enemy::ActiveEnemies()) offer(candidate);
        } else {
            for (T* candidate : FindObjectsOfType<T>()) offer(candidate);
        }
    }
    static bool OnLayerAhead(const Transform& ship, const Component& candidate, int layer);
    void Bank(float dt);

    float speed_ = 0.0f;
    float rotationSpeed_ = 0.0f;
};

}  // namespace deckstar
