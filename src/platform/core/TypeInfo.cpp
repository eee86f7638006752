/*
 * Builds the field tables of a component type and searches its chain of bases. Types are compared
 * by address, so a type must have a single TypeInfo, kept as a function-local static.
 */
#include "platform/core/TypeInfo.h"

namespace deckstar {

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, std::type_index cppType, Factory factory,
                   bool overridesUpdate, bool overridesLateUpdate, std::vector<FieldInfo> fields)
    : name_(std::move(name)),
      base_(base),
      cppType_(cppType),
      factory_(factory),
      overridesUpdate_(overridesUpdate),
      overridesLateUpdate_(overridesLateUpdate),
      fields_(std::move(fields)) {
    // A base is made before the types deriving from it (its StaticType is an argument of theirs).
    if (base_) allFields_ = base_->allFields_;
    // The pointers lead into the elements of fields_, so that vector must not change afterwards.
    for (const FieldInfo& f : fields_) allFields_.push_back(&f);
    for (const FieldInfo* f : allFields_)
        if (f->HoldsRefs) refFields_.push_back(f);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

// The search starts at the most derived type, so a field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const FieldInfo& f : t->fields_)
            if (f.Name == name) return &f;
    return nullptr;
}

const TypeInfo& Component::StaticType() {
    static const TypeInfo info("Component", nullptr, typeid(Component), nullptr, false, false, {});
    return info;
}

const TypeInfo& Component::GetType() const { return StaticType(); }

}  // namespace deckstar
