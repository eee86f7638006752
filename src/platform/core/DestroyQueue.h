#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace deckstar {

class Component;
class Engine;
class GameObject;

// Deferred destruction. Requests are collected during the frame and carried out at its end:
// OnDisable/OnDestroy for every component of every object in the destroyed subtrees first,
// then the memory is freed and handles read empty. A second request for the same target is
// ignored. Destructions requested by OnDestroy run in the same flush.
class DestroyQueue {
public:
    void Request(GameObject* object, double delaySeconds, double now);
    void Request(Component* component);
    // Carries out due delayed requests and every pending one.
    void Flush(Engine& engine, double now);
    bool Empty() const { return objects_.empty() && components_.empty(); }
    void ClearDelayed() { delayed_.clear(); }

private:
    struct Delayed {
        Ref<GameObject> Target;
        double Due;
    };
    void Release(Engine& engine, Component& component);

    std::vector<GameObject*> objects_;
    std::vector<Component*> components_;
    std::vector<GameObject*> batchObjects_;
    std::vector<Component*> batchComponents_;
    std::vector<GameObject*> dying_;
    std::vector<Delayed> delayed_;
};

}  // namespace deckstar
