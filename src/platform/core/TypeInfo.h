#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentTraits.h"
#include "platform/core/FieldInfo.h"

namespace deckstar {

// What the engine knows of a registered component type: its name, its registered base, its
// serialized fields (own ones; inherited ones are the base's) and how to make one.
class TypeInfo {
public:
    using Factory = std::unique_ptr<Component> (*)();

    TypeInfo(std::string name, const TypeInfo* base, std::type_index cppType, Factory factory,
             bool overridesUpdate, bool overridesLateUpdate, std::vector<FieldInfo> fields);
    // Holds pointers into its own field list: stays where it was made.
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    template <class T>
    static TypeInfo Make(const char* name, const TypeInfo* base, std::vector<FieldInfo> fields) {
        Factory factory = nullptr;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            factory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        return TypeInfo(name, base, typeid(T), factory, ComponentTraits<T>::OverridesUpdate(),
                        ComponentTraits<T>::OverridesLateUpdate(), std::move(fields));
    }

    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return base_; }
    const std::vector<FieldInfo>& Fields() const { return fields_; }
    std::type_index CppType() const { return cppType_; }
    bool OverridesUpdate() const { return overridesUpdate_; }
    bool OverridesLateUpdate() const { return overridesLateUpdate_; }
    bool CanCreate() const { return factory_ != nullptr; }
    std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }

    // This type or one of its bases.
    bool IsA(const TypeInfo& other) const;
    // A field of this type or of a base (nearest first).
    const FieldInfo* FindField(std::string_view name) const;
    // Every field, base fields first (made once with the type; every copy of a component walks it).
    const std::vector<const FieldInfo*>& AllFields() const { return allFields_; }
    // The fields of AllFields that may hold references (the ones a copied tree remaps).
    const std::vector<const FieldInfo*>& RefFields() const { return refFields_; }

private:
    std::string name_;
    const TypeInfo* base_;
    std::type_index cppType_;
    Factory factory_;
    bool overridesUpdate_;
    bool overridesLateUpdate_;
    std::vector<FieldInfo> fields_;
    std::vector<const FieldInfo*> allFields_;
    std::vector<const FieldInfo*> refFields_;
};

}  // namespace deckstar

#include "platform/core/TypeRegistry.h"

#define DECKSTAR_CONCAT_INNER(a, b) a##b
#define DECKSTAR_CONCAT(a, b) DECKSTAR_CONCAT_INNER(a, b)

// In the .cpp of a component declared with DECKSTAR_COMPONENT, at namespace scope:
//   DECKSTAR_REGISTER(Gun, DECKSTAR_FIELD(FireCooldown), DECKSTAR_FIELD(Target))
#define DECKSTAR_REGISTER(ClassName, ...)                                                            \
    const ::deckstar::TypeInfo& ClassName::StaticType() {                                          \
        typedef ClassName Self;                                                                    \
        (void)sizeof(Self);                                                                        \
        static const ::deckstar::TypeInfo info = ::deckstar::TypeInfo::Make<ClassName>(            \
            #ClassName, &ClassName::DeckstarBase::StaticType(), {__VA_ARGS__});                    \
        return info;                                                                               \
    }                                                                                              \
    [[maybe_unused]] static const bool DECKSTAR_CONCAT(deckstarRegistered, __COUNTER__) =          \
        ::deckstar::TypeRegistry::Add(ClassName::StaticType());

#define DECKSTAR_FIELD(Name) ::deckstar::FieldInfo::Make<&Self::Name>(#Name)
