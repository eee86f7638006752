#pragma once

#include "cards/Ability.h"

namespace deckstar {

// An ability that lasts Duration seconds of game time from its activation and refuses a
// second activation while it lasts.
class DurationAbility : public Ability {
    DECKSTAR_COMPONENT(DurationAbility, Ability)
public:
    float Duration = 5.0f;
    float ActivationTime = 0.0f;  // game clock at the last activation

    bool Activated() const { return activated_; }

    bool Activate() override;
    void Deactivate() override;
    // Ends the ability on the first frame at or after ActivationTime + Duration.
    virtual void StepDuration();

    void Update() override { StepDuration(); }

private:
    bool activated_ = false;
};

}  // namespace deckstar
