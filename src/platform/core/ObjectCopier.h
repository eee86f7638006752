#pragma once

#include <memory>
#include <vector>

#include "platform/core/RefRemap.h"

namespace deckstar {

class Component;
class GameObject;
class Scene;
class TypeInfo;

// Copies objects and components through their registered fields (Instantiate, CopyComponent).
class ObjectCopier {
public:
    // Copies the tree of `original` as a new root of `holder` without running hooks, then
    // points references that lead into the original tree at the copy.
    static GameObject* CopyTree(const GameObject& original, Scene& holder);
    // A new unattached component of the source's exact type with every registered field
    // copied; nullptr (and a warning) when the type is not registered.
    static std::unique_ptr<Component> CopyOf(const Component& source, const TypeInfo*& type);
    static void CopyFields(const Component& source, Component& destination, const TypeInfo& type);

private:
    static GameObject* CopyNode(const GameObject& original, Scene& holder, GameObject* parentCopy, RefRemap& remap,
                                std::vector<Component*>& copies);
};

}  // namespace deckstar
