#pragma once

#include <functional>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace deckstar {

class Component;
class GameObject;
class Transform;

// Marks the object (and its children) for destruction at the end of this frame, or after
// delaySeconds of game time. A second request for an object already marked is ignored.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
// The object's whole hierarchy moves to the scene that survives scene changes.
void DontDestroyOnLoad(GameObject* object);

// Copies the object tree with every component and its registered fields. References inside
// the copied tree point at the copy; references outside it are kept.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Adds a component of the source's type to destination with every registered field copied
// (inherited ones too). nullptr when the type is not registered.
Component* CopyComponent(const Component& source, GameObject& destination);

// Every object of the live scenes in hierarchy order (active scene first); visit returns false
// to stop. Inactive objects are skipped unless includeInactive.
void VisitLiveObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit);

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace deckstar

#include "platform/core/GameObject.h"

namespace deckstar {

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    VisitLiveObjects(includeInactive, [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    VisitLiveObjects(includeInactive, [&](GameObject& go) {
        for (const auto& c : go.Components())
            if (T* t = ComponentCast<T>::From(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace deckstar
