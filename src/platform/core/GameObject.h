#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/ChildOrder.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/ComponentTraits.h"
#include "platform/core/HandleTable.h"
#include "platform/core/Transform.h"

namespace deckstar {

class Scene;
class TypeInfo;

// A scene object: name, activity, layer, a Transform, ordered components and children.
// Objects are owned by their scene; hold them across frames through Ref<GameObject>.
class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Objects lie together, apart from other allocations (see PoolAllocator).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // Creates an object in the active scene, or under parent (in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int Layer() const { return transform_->layer_; }
    void SetLayer(int layer) { transform_->layer_ = layer; }
    Transform& GetTransform() { return *transform_; }
    const Transform& GetTransform() const { return *transform_; }
    // The scene holding the object; nullptr for templates (held outside any scene).
    Scene* GetScene() const;
    bool SurvivesSceneChange() const;
    bool IsDestroyRequested() const { return destroyRequested_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T is a Component");
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...),
                                      ComponentTraits<T>::OverridesUpdate(),
                                      ComponentTraits<T>::OverridesLateUpdate()));
    }
    // Adds a component of a registered type (nullptr if the type has no factory).
    Component* AddComponent(const TypeInfo& type);
    // Removes the component at the end of the frame (OnDisable, OnDestroy); until then it is
    // still found. A component of another object is left alone.
    void RemoveComponent(Component* component);
    // Removes the first component of type T, if any; false when there is none.
    template <class T> bool RemoveComponent() {
        for (const auto& c : components_)
            if (T* t = ComponentCast<T>::From(c.get()); t && !c->IsDestroyRequested()) {
                RemoveComponent(t);
                return true;
            }
        return false;
    }

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = ComponentCast<T>::From(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (T* t = ComponentCast<T>::From(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& go) {
            for (const auto& c : go.components_)
                if (T* t = ComponentCast<T>::From(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->ParentObject()) {
            if (!includeInactive && !go->activeInHierarchy_) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    uint32_t HandleId() const { return handle_.Id; }
    uint32_t HandleGeneration() const { return handle_.Generation; }

    // Engine-internal: attaches a ready-made component and runs its lifecycle as due.
    Component* Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate);

private:
    friend class Scene;
    friend class Transform;
    friend class ComponentLifecycle;
    friend class DestroyQueue;
    friend class SceneRuntime;
    friend class ObjectCopier;

    explicit GameObject(std::string name);

    GameObject* ParentObject() const;
    // Recomputes activeInHierarchy for this subtree and calls enable/disable hooks as it changes.
    void RefreshActivation();
    // Pre-order walk; visit returns false to stop. Inactive subtrees are skipped unless asked.
    template <class F> bool VisitTree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (const Transform* child : children_)
            if (!child->GetGameObject()->VisitTree(includeInactive, visit)) return false;
        return true;
    }

    // The transform (with the layer) lies apart, among the other objects' transforms.
    const std::unique_ptr<Transform> transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool dying_ = false;
    std::vector<Transform*> children_;  // the transform's children, in order
    std::vector<std::unique_ptr<Component>> components_;
    HandleTable::Handle handle_;
    bool unlinking_ = false;  // being freed with Scene::DeleteSubtrees
    uint32_t childOrdinal_ = 0;  // in the parent's childOrder_, while the parent keeps one
    Scene* scene_ = nullptr;
    size_t sceneIndex_ = 0;
    HandleTable* handles_ = nullptr;
    // Positions in a long child list (made by Scene::DeleteSubtrees, dropped when out of order).
    std::unique_ptr<ChildOrder> childOrder_;
    std::string name_;
};

inline int Transform::ChildCount() const { return static_cast<int>(gameObject_->children_.size()); }
inline const std::vector<Transform*>& Transform::Children() const { return gameObject_->children_; }
inline std::vector<Transform*>& Transform::ChildList() { return gameObject_->children_; }

inline Transform& Component::GetTransform() const { return *transform_; }
inline bool Component::IsDestroyRequested() const {
    return destroyRequested_ || (gameObject_ && gameObject_->IsDestroyRequested());
}
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace deckstar

#include "platform/core/Object.h"
