#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/HandleTable.h"
#include "platform/core/Routine.h"

namespace deckstar {

class GameObject;
class Transform;
class TypeInfo;
struct Collision;

// Base of every behaviour attached to a GameObject. The engine calls the hooks:
// Awake once when the object first is active in the hierarchy, OnEnable/OnDisable when the
// component starts/stops being active and enabled, Start before its first Update, Update and
// LateUpdate each frame while active and enabled, OnDestroy when it (or its object) is destroyed.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Components of one size lie together (see PoolAllocator); the size is the dynamic type's.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    static const TypeInfo& StaticType();
    // The registered type of this component (the nearest registered base for unregistered ones).
    virtual const TypeInfo& GetType() const;

    GameObject* GetGameObject() const { return gameObject_; }
    inline Transform& GetTransform() const;  // defined with GameObject
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return activeAndEnabled_; }
    // True once Destroy was called on this component or its object (it still lives until the
    // end of the frame).
    inline bool IsDestroyRequested() const;  // defined with GameObject
    // Engine-internal: Awake has run.
    bool IsAwoken() const { return awoken_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine for this component; it ends when the component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls fn after delaySeconds of game time, unless this component is destroyed first.
    void Invoke(std::function<void()> fn, float delaySeconds);
    void CancelInvokes();

    uint32_t HandleId() const { return handle_.Id; }
    uint32_t HandleGeneration() const { return handle_.Generation; }

private:
    friend class GameObject;
    friend class ComponentLifecycle;
    friend class DestroyQueue;

    // Recomputed whenever enabled, activation or the started flag change.
    void RefreshTicking() { ticking_ = started_ && activeAndEnabled_; }

    // After the vtable pointer, on the component's first bytes: what the update walks and the
    // volume rebuild read of every component (its object and transform, the ticking and active
    // flags).
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, read by most updates without the object
    // One bit each: with the links and slots they keep the base within 56 bytes, so that a
    // derived component's own first fields share its first cache line.
    bool ticking_ : 1 = false;
    bool activeAndEnabled_ : 1 = false;
    bool enabled_ : 1 = true;
    bool destroyRequested_ : 1 = false;
    bool destroyed_ : 1 = false;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool startQueued_ : 1 = false;
    bool wantsUpdate_ : 1 = false;
    bool wantsLateUpdate_ : 1 = false;
    bool scheduledRoutine_ : 1 = false;  // ever started a routine / scheduled an Invoke
    bool scheduledInvoke_ : 1 = false;
    uint32_t startSlot_ = 0;  // index in the lifecycle's start queue while startQueued_
    int32_t updateSlot_ = -1;
    int32_t lateUpdateSlot_ = -1;
    HandleTable::Handle handle_;
    HandleTable* handles_ = nullptr;

public:
    // Engine-internal: whether the hot loop calls Update / LateUpdate on this component.
    bool Ticking() const { return ticking_; }
};

}  // namespace deckstar

// In the class body of a component that content can name; fields are listed with
// DECKSTAR_REGISTER in the .cpp (include "platform/core/TypeInfo.h" there). Leaves the class
// body in the public section.
#define DECKSTAR_COMPONENT(ClassName, BaseClassName)                        \
public:                                                                     \
    using DeckstarBase = BaseClassName;                                     \
    static const ::deckstar::TypeInfo& StaticType();                        \
    const ::deckstar::TypeInfo& GetType() const override { return StaticType(); }

#include "platform/core/GameObject.h"
