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
      fields_(std::move(fields)) {}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const FieldInfo& f : t->fields_)
            if (f.Name == name) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base_) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields_) out.push_back(&f);
    return out;
}

const TypeInfo& Component::StaticType() {
    static const TypeInfo info("Component", nullptr, typeid(Component), nullptr, false, false, {});
    return info;
}

const TypeInfo& Component::GetType() const { return StaticType(); }

}  // namespace deckstar
