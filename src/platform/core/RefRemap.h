#pragma once

#include <type_traits>
#include <unordered_map>

namespace deckstar {

class Component;
class GameObject;

// Originals to copies, filled while a tree is copied; references to anything not in the map
// are left as they are.
class RefRemap {
public:
    void Add(const GameObject* original, GameObject* copy) { map_[original] = copy; }
    void Add(const Component* original, Component* copy) { map_[original] = copy; }

    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            auto it = map_.find(static_cast<const void*>(original));
            return it == map_.end() ? original : static_cast<GameObject*>(it->second);
        } else {
            const Component* key = original;
            auto it = map_.find(static_cast<const void*>(key));
            return it == map_.end() ? original : static_cast<T*>(static_cast<Component*>(it->second));
        }
    }

private:
    std::unordered_map<const void*, void*> map_;
};

}  // namespace deckstar
