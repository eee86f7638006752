#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TemplateRef.h"
#include "weapons/SimpleBullet.h"

namespace deckstar {

class GameObject;

// Carries NumRounds rounds on a spinning ring around its flight axis, staggered Offset apart
// along it, and shows them one by one as it flies on.
class SpiralVolley : public SimpleBullet {
    DECKSTAR_COMPONENT(SpiralVolley, SimpleBullet)

    Ref<GameObject> Center;
    float RotationSpeed = 1.0f;
    TemplateRef Bullet;
    int32_t NumRounds = 3;
    float Radius = 12.0f;
    float Offset = 6.0f;
    float AngleOffset = 120.0f;
    float distanceTravelled = 0.0f;
    std::vector<Ref<deckstar::Bullet>> Rounds;

    void Start() override;
    void Update() override;
};

}  // namespace deckstar
