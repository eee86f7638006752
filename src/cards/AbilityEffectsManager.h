#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class AbilityEffect;

// The level's register of active effects, in activation order; an effect may be listed more
// than once.
class AbilityEffectsManager : public Component {
    DECKSTAR_COMPONENT(AbilityEffectsManager, Component)
public:
    std::vector<Ref<AbilityEffect>> ActiveEffects;

    // The level's register (cached: the damage rules ask on every contact); none outside a level.
    static AbilityEffectsManager* Find();

    void ActivateEffect(AbilityEffect* effect);
    // Removes the first listing of the effect.
    void DeactivateEffect(AbilityEffect* effect);

    // The listed effects of kind T, in listing order.
    template <class T>
    std::vector<T*> GetActiveEffects() const {
        std::vector<T*> out;
        for (const Ref<AbilityEffect>& ref : ActiveEffects)
            if (T* effect = dynamic_cast<T*>(ref.Get())) out.push_back(effect);
        return out;
    }
};

}  // namespace deckstar
