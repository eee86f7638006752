#pragma once

#include <cstdint>

#include "combat/DamageImpact.h"
#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"

namespace deckstar {

// Shield power of a unit. Power starts full when the shield starts. The base shield absorbs
// every hit and never goes down; SimpleShield loses power and switches off.
class Shield : public Component {
    DECKSTAR_COMPONENT(Shield, Component)

    enum class ImpactStatus { Up = 0, Failed = 1, Down = 2 };

    int32_t MaxPower = 10;
    // Carries a ShieldHit; created on the shield for every absorbed hit.
    TemplateRef HitEffect;

    bool IsUp() const { return isUp_; }
    void SetIsUp(bool up) { isUp_ = up; }
    int32_t Power() const { return power_; }
    void SetPower(int32_t power) { power_ = power; }

    void Start() override;
    virtual ImpactStatus TakeImpact(DamageImpact impact);

private:
    bool isUp_ = true;
    int32_t power_ = 0;
};

}  // namespace deckstar
