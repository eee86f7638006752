#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AddressFilter.h"

namespace deckstar {

class GameObject;
class HandleTable;
class Transform;

// Owns a set of objects and the order of its root objects. A live scene takes part in the
// frame (its active objects get hooks); a holder that is not live keeps objects dormant
// (templates, objects being loaded).
class Scene {
public:
    Scene(std::string name, bool live, HandleTable& handles);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsLive() const { return live_; }
    const std::vector<GameObject*>& RootObjects() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    // A new root object, active by itself but without lifecycle calls until activated.
    GameObject* CreateObject(std::string name);

    // Engine-internal bookkeeping of ownership and root order.
    void InsertRoot(GameObject* object, int index = -1);
    void RemoveRoot(GameObject* object);
    int RootIndex(const GameObject* object) const;
    // Moves object and its subtree to `target` (ownership only; the caller fixes the hierarchy).
    void MoveSubtree(GameObject* object, Scene& target);
    // Makes the root `object` (with its subtree) a root of `target`, at the end, and brings its
    // activity in line with the new scene unless told not to.
    void TransferRoot(GameObject* object, Scene& target, bool refreshActivation = true);
    // Frees object and its subtree without hooks.
    void DeleteSubtree(GameObject* object);
    // The same for several objects of this scene, none inside another's subtree; the root and
    // child lists are compacted in one pass each, so freeing many objects stays linear.
    void DeleteSubtrees(std::vector<GameObject*> tops);

private:
    // From this many children on, a list keeps its children's order (ChildOrder).
    static constexpr size_t LongChildList = 256;

    std::unique_ptr<GameObject> Release(GameObject* object);
    // Takes the tops (children of parent, each paired with it) out of parent's child list.
    static void UnlinkChildren(Transform& parent, const std::pair<Transform*, GameObject*>* tops, size_t count,
                               const AddressFilter& filter);
    void Adopt(std::unique_ptr<GameObject> object);

    std::string name_;
    bool live_;
    HandleTable& handles_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    // The tops of DeleteSubtrees; made on first use (a scene that only stages copies never frees).
    std::unique_ptr<AddressFilter> unlinkFilter_;
};

}  // namespace deckstar
