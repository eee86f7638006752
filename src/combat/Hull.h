#pragma once

#include <cstdint>
#include <memory>

#include "combat/DamageImpact.h"
#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"
#include "platform/util/Event.h"

namespace deckstar {

class AudioClip;

// The hit points of a unit. Listeners of DurabilityChanged receive the fraction left after
// every change (reported before the clamp, so a lethal hit reports zero or less).
class Hull : public Component {
    DECKSTAR_COMPONENT(Hull, Component)

    enum class ImpactStatus { Full = 0, Damaged = 1, Failed = 2 };

    int32_t Durability = 10;
    // Created where the unit dies (an ImpactEffect template) and played then.
    TemplateRef DestroyEffect;
    std::shared_ptr<const AudioClip> ExplosionSound;
    Event<float> DurabilityChanged;

    int32_t CurrentDurability() const { return currentDurability_; }
    void SetCurrentDurability(int32_t value) { currentDurability_ = value; }
    bool IsAlive() const { return currentDurability_ > 0; }

    void Start() override;
    virtual ImpactStatus TakeImpact(DamageImpact impact);
    virtual void Repair(DamageImpact impact);

protected:
    void NotifyChanged();

private:
    int32_t currentDurability_ = 0;
};

}  // namespace deckstar
