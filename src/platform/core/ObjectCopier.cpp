/*
 * Copies an object tree in two passes. CopyNode rebuilds objects and components depth first,
 * entering each original and its copy in a RefRemap and listing the new components. CopyTree then
 * seals the map and rewrites the reference fields, which has to wait because a field may refer to
 * something deeper in the tree that has no copy yet.
 */
#include "platform/core/ObjectCopier.h"

#include <typeinfo>

#include "platform/util/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

void ObjectCopier::CopyFields(const Component& source, Component& destination, const TypeInfo& type) {
    for (const FieldInfo* f : type.AllFields()) f->Copy(source, destination);
}

std::unique_ptr<Component> ObjectCopier::CopyOf(const Component& source, const TypeInfo*& type) {
    type = &source.GetType();
    // GetType may yield only a registered base of the real class; creating that would lose the
    // derived part, so the C++ types must match exactly.
    if (type->CppType() != std::type_index(typeid(source)) || !type->CanCreate()) {
        Log::Warning("Component of \"" + source.GetGameObject()->Name() + "\" is not a registered type (" +
                         type->Name() + " is the nearest) and cannot be copied");
        return nullptr;
    }
    std::unique_ptr<Component> copy = type->Create();
    CopyFields(source, *copy, *type);
    copy->SetEnabled(source.Enabled());  // unattached: only the flag changes
    return copy;
}

GameObject* ObjectCopier::CopyNode(const GameObject& original, Scene& holder, GameObject* parentCopy,
                                   RefRemap& remap, std::vector<Component*>& copies) {
    GameObject* copy = holder.CreateObject(original.Name());
    copy->activeSelf_ = original.activeSelf_;
    copy->SetLayer(original.Layer());
    if (parentCopy) copy->GetTransform().SetParent(&parentCopy->GetTransform(), false);
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    // Local values are written after parenting, so they overwrite whatever SetParent left in them.
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    remap.Add(&original, copy);
    for (const auto& c : original.Components()) {
        const TypeInfo* type = nullptr;
        std::unique_ptr<Component> fresh = CopyOf(*c, type);
        // A skipped component gets no map entry, so copied references to it keep pointing at the
        // original.
        if (!fresh) continue;
        Component* attached = copy->Attach(std::move(fresh), type->OverridesUpdate(), type->OverridesLateUpdate());
        remap.Add(c.get(), attached);
        copies.push_back(attached);
    }
    for (int i = 0; i < from.ChildCount(); ++i)
        CopyNode(*from.GetChild(i)->GetGameObject(), holder, copy, remap, copies);
    return copy;
}

GameObject* ObjectCopier::CopyTree(const GameObject& original, Scene& holder) {
    RefRemap remap;
    std::vector<Component*> copies;
    GameObject* root = CopyNode(original, holder, nullptr, remap, copies);
    remap.Seal();
    for (Component* c : copies)
        for (const FieldInfo* f : c->GetType().RefFields()) f->Remap(*c, remap);
    return root;
}

}  // namespace deckstar
