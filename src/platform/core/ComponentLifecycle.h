#pragma once

#include <cstddef>
#include <vector>

namespace deckstar {

class Component;
class Transform;

// Per-engine lists the frame loop walks: components that override Update / LateUpdate, kept
// contiguous in creation order, and the components waiting for Start. Walks are by index over
// the length at the start of the walk, so components added meanwhile wait for the next frame
// and removals (deferred to the end of the frame) only leave holes that are compacted later,
// once they make up a good part of a list.
class ComponentLifecycle {
public:
    // Brings the component's hooks in line with its object's activity and its enabled flag:
    // Awake on first activation, then OnEnable/OnDisable as the state flips.
    void Refresh(Component& component);
    // Called on destruction: OnDisable if needed, then OnDestroy if it was ever awoken.
    void Shutdown(Component& component);
    // Drops every reference to the component from the lists (before it is freed).
    void Forget(Component& component);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void Compact();

    size_t UpdateCount() const { return updaters_.size() - updateHoles_; }

private:
    void Register(Component& component);
    // A walked component with its object's transform: both are asked for ahead of the walk
    // straight from the list, without first waiting for the component to learn where it is.
    struct Walked {
        Component* component;
        Transform* transform;  // the object's: most updates read or move it
    };
    static void CompactList(std::vector<Walked>& list, bool late);
    template <void (Component::*Hook)()> static void Walk(const std::vector<Walked>& list);

    std::vector<Walked> updaters_;
    std::vector<Walked> lateUpdaters_;
    std::vector<Component*> pendingStart_;
    size_t updateHoles_ = 0;
    size_t lateUpdateHoles_ = 0;
};

}  // namespace deckstar
