#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/HandleTable.h"

namespace deckstar {

class GameObject;
class Component;

// Weak handle to a GameObject or a Component. Reads as empty once the target has been destroyed
// (at the end of the frame in which Destroy was called), and never points at a reused slot.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            id_ = target->HandleId();
            generation_ = target->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        static_assert(std::disjunction_v<std::is_same<T, GameObject>, std::is_base_of<Component, T>>,
                      "Ref<T> targets a GameObject or a Component");
        void* p = HandleTable::ResolveCurrent(id_, generation_);
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return static_cast<GameObject*>(p);
        } else {
            return static_cast<T*>(static_cast<Component*>(p));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity of the handle: two handles to the same (even destroyed) target compare equal.
    bool operator==(const Ref& o) const { return id_ == o.id_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return Get() == p; }
    bool IsNone() const { return id_ == 0; }
    uint32_t Id() const { return id_; }
    uint32_t Generation() const { return generation_; }

private:
    uint32_t id_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace deckstar
