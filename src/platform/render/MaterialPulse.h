#pragma once

#include <string>

#include "platform/core/Component.h"

namespace deckstar {

// Showcase: moves one float parameter of the Renderer's own material on its object between
// From and To, once every Period seconds of game time (back and forth when PingPong), so a
// ripple grows, a hull fades or an outline breathes in a demo scene without any code.
class MaterialPulse : public Component {
    DECKSTAR_COMPONENT(MaterialPulse, Component)
public:
    std::string Parameter = "_SphereRadius";
    float From = 0;
    float To = 1;
    float Period = 2;
    bool PingPong = false;
    float Phase = 0;  // fraction of a period to start at

    // The value at a time since the start; also used by Update.
    float ValueAt(float seconds) const;

    void Update() override;

private:
    float elapsed = 0;
};

}  // namespace deckstar
