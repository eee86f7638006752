#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace deckstar {

class Component;
class GameObject;

// Originals to copies, filled while a tree is copied; references to anything not in the map
// are left as they are. A flat list: a copied tree is mostly a handful of objects and
// components, looked up by a short scan; a large one is sorted once (Seal) and searched.
class RefRemap {
public:
    // Each original once.
    void Add(const GameObject* original, GameObject* copy) { Put(original, copy); }
    void Add(const Component* original, Component* copy) { Put(original, copy); }
    // Called once every pair is in, before the lookups.
    void Seal();

    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            void* copy = Find(original);
            return copy ? static_cast<GameObject*>(copy) : original;
        } else {
            const Component* key = original;
            void* copy = Find(key);
            return copy ? static_cast<T*>(static_cast<Component*>(copy)) : original;
        }
    }

private:
    static constexpr std::size_t ScanLimit = 32;

    void Put(const void* original, void* copy);
    void* Find(const void* original) const;

    std::vector<std::pair<const void*, void*>> pairs_;
    bool sorted_ = false;
};

}  // namespace deckstar
