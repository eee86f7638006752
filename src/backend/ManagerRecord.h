#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace deckstar {

// The class-wide record of a process-wide manager: the recorded instance, made on a new
// object named after the manager when asked for and missing, the start rule (the first
// manager records itself, a later one removes its own object) and the "destroyed at
// shutdown" flag that keeps late callers from making a new one.
template <class T>
class ManagerRecord {
public:
    T* Get() const { return instance_.Get(); }

    T* GetOrCreate(const char* objectName) {
        if (T* existing = instance_.Get()) return existing;
        T* made = GameObject::Create(objectName)->template AddComponent<T>();
        instance_ = Ref<T>(made);
        return made;
    }

    // Before the manager's first frame. True when self is the recorded manager and carries
    // on (its object then survives scene changes); false when self has removed itself.
    bool Claim(T* self) {
        T* recorded = instance_.Get();
        if (recorded && recorded != self) {
            Destroy(self->GetGameObject());
            return false;
        }
        instance_ = Ref<T>(self);
        DontDestroyOnLoad(self->GetGameObject());
        return true;
    }

    void Release(const T* self) {
        if (instance_.Get() != self) return;
        instance_ = Ref<T>();
        destroyed_ = true;
    }

    bool Destroyed() const { return destroyed_; }

    // For a new engine in the same process (tests).
    void Reset() {
        instance_ = Ref<T>();
        destroyed_ = false;
    }

private:
    Ref<T> instance_;
    bool destroyed_ = false;
};

}  // namespace deckstar
