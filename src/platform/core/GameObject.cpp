/*
 * Creates game objects, attaches components and keeps each object's effective activity in step
 * with its own flag, its parent and its scene. A change of activity goes to the object's
 * components through the engine's ComponentLifecycle, then down to its children. Attaching to an
 * active object takes the same route, so hooks can run before the call returns.
 */
#include "platform/core/GameObject.h"

#include "platform/util/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/PoolAllocator.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

GameObject::GameObject(std::string name) : transform_(new Transform(this)), name_(std::move(name)) {}

void* GameObject::operator new(std::size_t size) { return PoolAllocator::New(PoolAllocator::Objects(), size); }

// Must name the same pool as operator new, and passes the size so the block returns to where it
// came from.
void GameObject::operator delete(void* block, std::size_t size) noexcept {
    PoolAllocator::Delete(PoolAllocator::Objects(), block, size);
}

GameObject::~GameObject() {
    // Components go first, while the object's transform, name and handle are still there.
    components_.clear();
    if (handles_) handles_->Release(handle_);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    Scene* scene = parent ? parent->GetGameObject()->scene_ : &engine->Scenes().Active();
    // A parent that belongs to no scene falls back to the active one.
    if (!scene) scene = &engine->Scenes().Active();
    GameObject* go = scene->CreateObject(std::move(name));
    if (parent) go->transform_->SetParent(parent, false);
    else go->RefreshActivation();
    return go;
}

// Null while the object sits in a scene that is not live, such as a loader's holder.
Scene* GameObject::GetScene() const { return scene_ && scene_->IsLive() ? scene_ : nullptr; }

bool GameObject::SurvivesSceneChange() const {
    Engine* engine = Engine::Current();
    return engine && scene_ == &engine->Scenes().Persistent();
}

GameObject* GameObject::ParentObject() const {
    return transform_->parent_ ? transform_->parent_->gameObject_ : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent just this flag changes: RefreshActivation finds the effective state
    // still false and stops.
    activeSelf_ = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const GameObject* parent = ParentObject();
    bool parentActive = parent ? parent->activeInHierarchy_ : (scene_ && scene_->IsLive());
    bool now = activeSelf_ && parentActive && !dying_;
    // An unchanged state ends the descent here, as the children depend on this value alone from
    // above.
    if (now == activeInHierarchy_) return;
    // Stored before the hooks run, because they and the children's refresh read it.
    activeInHierarchy_ = now;
    Engine* engine = Engine::Current();
    if (!engine) return;
    // Snapshots: hooks may add or remove components and children.
    std::vector<Component*> components;
    components.reserve(components_.size());
    for (auto& c : components_) components.push_back(c.get());
    for (Component* c : components) engine->Lifecycle().Refresh(*c);
    std::vector<Transform*> children = children_;
    for (Transform* child : children)
        if (child->parent_ == transform_.get()) child->gameObject_->RefreshActivation();
}

Component* GameObject::Attach(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->transform_ = transform_.get();
    c->handles_ = handles_;
    c->handle_ = handles_->Register(c);
    c->wantsUpdate_ = wantsUpdate;
    c->wantsLateUpdate_ = wantsLateUpdate;
    // Owner, transform, handle and list entry are in place before Refresh, which may run Awake and
    // OnEnable at once. On an inactive object they wait for activation.
    components_.push_back(std::move(component));
    if (activeInHierarchy_)
        if (Engine* engine = Engine::Current()) engine->Lifecycle().Refresh(*c);
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.Create();
    if (!c) {
        Log::Error("AddComponent: " + type.Name() + " cannot be created by name");
        return nullptr;
    }
    return Attach(std::move(c), type.OverridesUpdate(), type.OverridesLateUpdate());
}

void GameObject::RemoveComponent(Component* component) {
    // Null or another object's component is ignored.
    if (!component || component->gameObject_ != this) return;
    Destroy(component);
}

}  // namespace deckstar
