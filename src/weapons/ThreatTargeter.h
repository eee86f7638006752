#pragma once

#include "weapons/Targeter.h"

namespace deckstar {

// Points at the highest threat named by the TargetSelector on the same object.
class ThreatTargeter : public Targeter {
    DECKSTAR_COMPONENT(ThreatTargeter, Targeter)

    float Range = 100.0f;

    GameObject* GetThreat() const;
    void Update() override;
};

}  // namespace deckstar
