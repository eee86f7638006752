#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace deckstar {

// The class-wide record of a process-wide manager (or of a level's one service): the recorded
// instance, made on a new object named after the manager when asked for and missing; the start
// rule (the first manager records itself and survives scene changes, a later one removes its
// own object); and the "destroyed at shutdown" flag that keeps late callers from making a new
// one. The record is tied to the engine that was current when it was made, so a later engine
// (tests make several) never resolves a handle of an earlier one.
template <class T>
class ManagerRecord {
public:
    T* Get() const { return engine_ == Engine::Current() ? instance_.Get() : nullptr; }

    // Records manager without the start rule (a manager made on demand, a level service).
    void Set(T* manager) {
        instance_ = Ref<T>(manager);
        engine_ = Engine::Current();
    }

    T* GetOrCreate(const char* objectName) {
        if (T* existing = Get()) return existing;
        T* made = GameObject::Create(objectName)->template AddComponent<T>();
        Set(made);
        return made;
    }

    // Before the manager's first frame. True when self is the recorded manager and carries
    // on (its object then survives scene changes); false when self has removed itself.
    bool Claim(T* self) {
        T* recorded = Get();
        if (recorded && recorded != self) {
            Destroy(self->GetGameObject());
            return false;
        }
        Set(self);
        DontDestroyOnLoad(self->GetGameObject());
        return true;
    }

    // Self is going away: the record forgets it (a later request makes a new one).
    void Forget(const T* self) {
        if (Get() == self) instance_ = Ref<T>();
    }
    // The recorded manager is destroyed at shutdown: forgotten, and Destroyed() from now on.
    void Release(const T* self) {
        if (Get() != self) return;
        instance_ = Ref<T>();
        destroyed_ = true;
    }

    bool Destroyed() const { return destroyed_; }

    // For a new engine in the same process (tests, a second launch).
    void Reset() {
        instance_ = Ref<T>();
        engine_ = nullptr;
        destroyed_ = false;
    }

private:
    Ref<T> instance_;
    const Engine* engine_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace deckstar
