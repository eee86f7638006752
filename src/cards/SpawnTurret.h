#pragma once

#include "cards/DurationAbility.h"
#include "platform/core/Ref.h"
#include "platform/core/TemplateRef.h"
#include "platform/math/Vector3.h"

namespace deckstar {

// Places a copy of Turret at the ship's position + SpawnOffset for Duration seconds; the
// ability ends early as soon as the turret has been destroyed.
class SpawnTurret : public DurationAbility {
    DECKSTAR_COMPONENT(SpawnTurret, DurationAbility)
public:
    TemplateRef Turret;
    Ref<GameObject> Instance;
    Vector3 SpawnOffset{0.0f, 0.0f, 100.0f};

    bool Activate() override;
    void Deactivate() override;
    void StepDuration() override;
    void Start() override;
};

}  // namespace deckstar
