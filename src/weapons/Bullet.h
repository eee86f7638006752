#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/DamageImpact.h"
#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"
#include "platform/math/Vector3.h"

namespace deckstar {

class AudioClip;

// Base of every projectile. It never applies damage itself: contacts go to the damage rules,
// which read Power, ImpactEffect and ExplosionSounds and, against projectiles, TakeImpact.
class Bullet : public Component {
    DECKSTAR_COMPONENT(Bullet, Component)

    enum class ImpactStatus { Full = 0, Damaged = 1, Failed = 2 };

    int32_t Power = 1;
    TemplateRef ImpactEffect;
    int32_t Durability = 1;
    int32_t CurrentDurability = 0;
    std::vector<std::shared_ptr<const AudioClip>> ExplosionSounds;

    void Start() override;
    virtual void Fire(Vector3 direction);
    virtual ImpactStatus TakeImpact(DamageImpact impact);
    virtual void Spawn(const Transform& spawnPoint);

    void IncreaseDurability(int32_t amount) { Durability += amount; }
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace deckstar
