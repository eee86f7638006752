#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace deckstar {

// The level's one component of a kind (the ship, the projectile area, the resolvers), looked up
// by type. Guns and projectiles ask for these every frame; a full walk of the scene each time
// would cost as much as the scene is large, so the last answer is kept as a weak handle and the
// scene is walked again only when it is gone.
template <class T>
T* FindLevelObject() {
    static Ref<Component> cached;
    if (Component* c = cached.Get())
        if (!c->IsDestroyRequested() && c->IsActiveAndEnabled())
            if (T* t = dynamic_cast<T*>(c)) return t;
    T* found = FindObjectOfType<T>();
    cached = Ref<Component>(found ? dynamic_cast<Component*>(found) : nullptr);
    return found;
}

}  // namespace deckstar
