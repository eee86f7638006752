#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

// The first component of a registered type in an object's tree, this object first and then its
// children depth first, inactive ones included: what GetComponentInChildren<T>(true) answers.
// Turrets ask for their gun every frame. A component is of the type when its registered type or
// one of the registered bases is it, which asks no dynamic_cast of every component on the way
// (a failed one compares type names as strings). Every registered type names its own class and
// its real base, and a class without its own registration answers with its nearest registered
// base's type, so both tests agree.
struct TreeSearch {
    template <class T>
    static T* FirstInChildren(const GameObject& root) {
        return static_cast<T*>(First(root, T::StaticType()));
    }

private:
    static Component* First(const GameObject& object, const TypeInfo& type) {
        for (const auto& component : object.Components())
            if (component->GetType().IsA(type)) return component.get();
        for (const Transform* child : object.GetTransform().Children())
            if (Component* found = First(*child->GetGameObject(), type)) return found;
        return nullptr;
    }
};

}  // namespace deckstar
