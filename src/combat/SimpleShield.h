#pragma once

#include <memory>

#include "combat/Shield.h"

namespace deckstar {

class AudioClip;

// A shield that loses power with every hit, goes down (invisible, no collider) when its power
// runs out, recharges one point per RepairTime while up, and comes back only through Activate().
class SimpleShield : public Shield {
    DECKSTAR_COMPONENT(SimpleShield, Shield)

    float RepairTime = 0.0f;
    std::shared_ptr<const AudioClip> ShieldUp;
    std::shared_ptr<const AudioClip> ShieldDown;

    ImpactStatus TakeImpact(DamageImpact impact) override;
    void Update() override;
    virtual void Activate();
    void Deactivate();

protected:
    virtual void Recharge(int amount);
    float lastChange = 0.0f;

private:
    void SwitchParts(bool on);
    void Play(const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace deckstar
