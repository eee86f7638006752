#pragma once

#include <typeinfo>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace deckstar {

// The level's one component of a kind (the ship, the projectile area, the resolvers), looked up
// by type. Guns and projectiles ask for these every frame; a full walk of the scene each time
// would cost as much as the scene is large, so the last answer is kept as a weak handle and the
// scene is walked again only when it is gone. The cast of the answer is kept too: a handle
// that resolves to the same address and the same type as before is the answer again.
template <class T>
T* FindLevelObject() {
    static Ref<Component> cached;
    static const Component* cachedObject = nullptr;
    static const std::type_info* cachedType = nullptr;
    static T* cachedAs = nullptr;
    if (Component* c = cached.Get())
        if (!c->IsDestroyRequested() && c->IsActiveAndEnabled()) {
            if (c == cachedObject && typeid(*c) == *cachedType) return cachedAs;
            if (T* t = dynamic_cast<T*>(c)) return t;
        }
    T* found = FindObjectOfType<T>();
    Component* object = found ? dynamic_cast<Component*>(found) : nullptr;
    cached = Ref<Component>(object);
    cachedObject = object;
    cachedType = object ? &typeid(*object) : nullptr;
    cachedAs = found;
    return found;
}

}  // namespace deckstar
