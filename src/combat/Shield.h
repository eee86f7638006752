#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace deckstar {

// Shield power of a unit. Power starts full when the shield starts.
class Shield : public Component {
    DECKSTAR_COMPONENT(Shield, Component)

    enum class ImpactStatus { Up = 0, Failed = 1, Down = 2 };

    int32_t MaxPower = 10;

    bool IsUp() const { return isUp_; }
    void SetIsUp(bool up) { isUp_ = up; }
    int32_t Power() const { return power_; }
    void SetPower(int32_t power) { power_ = power; }

    void Start() override;

private:
    bool isUp_ = true;
    int32_t power_ = 0;
};

}  // namespace deckstar
