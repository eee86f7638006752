#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "weapons/BulletArea.h"
#include "weapons/SpiralVolley.h"

namespace deckstar {

class Bullet;
class GameObject;

// Ranks threats for a turret: enemy projectiles heading for the player's ship and enemies in
// front of the selector.
class TargetSelector : public Component {
    DECKSTAR_COMPONENT(TargetSelector, Component)

    float Angle = 90.0f;
    int ThreatLayer = 0;

    void Start() override;
    GameObject* GetHighestThreat() const;
    Bullet* GetHighestThreatBullet() const;

    // The nearest object of kind T on screen, on ThreatLayer, in front of the selector and not a
    // spiral volley's carrier; nullptr when there is none. Nearness is measured from the
    // selector.
    template <class T>
    T* GetClosest() const {
        std::vector<T*> all = FindObjectsOfType<T>();
        if (all.empty()) return nullptr;
        BulletArea* area = BulletArea::Find();
        const Transform& self = GetTransform();
        T* best = nullptr;
        float bestDistance = 0.0f;
        for (T* candidate : all) {
            Vector3 p = candidate->GetTransform().Position();
            if (area && !area->InVisualBounds(p)) continue;
            if (candidate->GetTransform().ObjectLayer() != ThreatLayer) continue;
            if (Vector3::Dot(self.Forward(), p - self.Position()) < 0.1f) continue;
            if (candidate->template GetComponent<SpiralVolley>()) continue;
            float d = (p - self.Position()).SqrMagnitude();
            if (!best || d < bestDistance) {
                best = candidate;
                bestDistance = d;
            }
        }
        return best;
    }
};

}  // namespace deckstar
