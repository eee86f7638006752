#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace deckstar {

// The recorded instance of a process-wide manager. It is tied to the engine that was current
// when it was recorded, so a later engine (tests make several) never resolves a stale handle.
template <class T>
class ManagerInstance {
public:
    T* Get() const { return engine_ == Engine::Current() ? ref_.Get() : nullptr; }
    void Set(T* manager) {
        ref_ = Ref<T>(manager);
        engine_ = Engine::Current();
    }
    void Forget(const T* manager) {
        if (Get() == manager) ref_ = Ref<T>();
    }

    // The start step of a manager placed in a scene: the first one records itself and survives
    // scene changes; any other destroys its own object. Returns whether `self` is the recorded one.
    bool Claim(T* self) {
        T* current = Get();
        if (!current) Set(self);
        else if (current != self) {
            Destroy(self->GetGameObject());
            return false;
        }
        DontDestroyOnLoad(self->GetGameObject());
        return true;
    }

private:
    Ref<T> ref_;
    Engine* engine_ = nullptr;
};

}  // namespace deckstar
