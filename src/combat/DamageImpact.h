#pragma once

#include <cstdint>

namespace deckstar {

// The amount of one hit or repair passed to hulls and shields.
struct DamageImpact {
    int32_t power = 0;
};

}  // namespace deckstar
