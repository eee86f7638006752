#pragma once

#include <cstdint>

#include "platform/core/GameObject.h"

namespace deckstar {

// GetComponentInChildren<T>(true) of one object, remembered while the object's tree version
// stays the same: a turret asking every frame for the gun on its child walks its tree (and reads
// the component lists of every object in it) only when something in the tree has changed.
template <class T>
class TreeLookup {
public:
    T* Find(const GameObject& root) {
        const uint64_t version = root.TreeVersion();
        if (version != version_) {
            found_ = root.GetComponentInChildren<T>(true);
            version_ = version;
        }
        return found_;
    }

private:
    T* found_ = nullptr;
    uint64_t version_ = 0;  // no tree has version 0
};

}  // namespace deckstar
