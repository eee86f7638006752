/*
 * Describes component fields so that content loading and tree copying can handle them without
 * knowing their types. FieldInfo::Make turns a member pointer into plain functions that cast the
 * component and forward to the FieldCodec chosen for the member's type. Read fills the field from
 * JSON, Copy assigns it from another component, and Remap then redirects references in the copy. A
 * Ref cannot be filled while its target may not exist yet, so its codec queues an assignment in
 * the FieldReadContext that writes to the field's address later.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EnumNames.h"
#include "platform/core/FieldReadContext.h"
#include "platform/core/Ref.h"
#include "platform/core/RefRemap.h"
#include "platform/core/TemplateRef.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace deckstar {

class Component;
class GameObject;

// How one field type is read from content and remapped when a tree is copied.
template <class T, class = void>
struct FieldCodec {
    // The condition depends on T, so it fails only when this primary template is instantiated,
    // which means for a type that no specialization below covers.
    static_assert(sizeof(T) == 0, "this field type cannot be serialized");
};

// Codecs of field types that hold no references derive from this: nothing to remap in a copy.
struct FieldCodecBase {
    // Gives these codecs the same interface as the others, so FieldInfo::Make can call Remap for
    // every field type.
    template <class T>
    static void Remap(T&, const RefRemap&) {}
};

namespace fieldcodec {
bool ReadFloats(const nlohmann::json& j, float* out, int n, const char* const* keys, FieldReadContext& ctx,
                const char* expected);
bool ReadColor(const nlohmann::json& j, Color& out, FieldReadContext& ctx);
bool ReadQuaternion(const nlohmann::json& j, Quaternion& out, FieldReadContext& ctx);
// Defers a reference: stored once the object at the path exists.
void DeferRef(const std::string& objectPath, FieldReadContext& ctx,
              std::function<bool(GameObject&, std::string&)> assign);
bool ReadTemplate(const nlohmann::json& j, TemplateRef& out, FieldReadContext& ctx);
std::string ComponentMissing(const GameObject& object, const std::string& typeName);
}  // namespace fieldcodec

// Strict on purpose of type: the numbers 0 and 1 are rejected, as only JSON true and false count
// as booleans.
template <>
struct FieldCodec<bool> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, bool& out, FieldReadContext& ctx) {
        if (!j.is_boolean()) return ctx.Expected("boolean", j);
        out = j.get<bool>();
        return true;
    }
};

// Reads integers of any width and rejects values that do not fit, so nothing is silently truncated
// by the casts.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, T& out, FieldReadContext& ctx) {
        // True for signed and unsigned JSON integers, but not for 1.0, which JSON for Modern C++
        // stores as a float.
        if (!j.is_number_integer()) return ctx.Expected("integer", j);
        // The parser stores non-negative literals as unsigned, and those above the int64_t maximum
        // would not survive a signed read. For int8_t, 200 is above 127 and fails here.
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return ctx.Fail("integer out of range");
            out = static_cast<T>(v);
        } else {
            auto v = j.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) return ctx.Fail("integer out of range");
            } else {
                // Both limits are compared as int64_t, before narrowing. For int8_t, -129 is below
                // -128 and is refused.
                if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    return ctx.Fail("integer out of range");
            }
            out = static_cast<T>(v);
        }
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, T& out, FieldReadContext& ctx) {
        if (!j.is_number()) return ctx.Expected("number", j);
        // Integer literals are accepted as well and converted to T.
        out = j.get<T>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, T& out, FieldReadContext& ctx) {
        if (j.is_number_integer()) {
            // A number is cast without a lookup in EnumNames, so an enum with no registered names
            // can still be read this way.
            out = static_cast<T>(j.get<int64_t>());
            return true;
        }
        if (j.is_string()) {
            // The match is exact, including case. The value is copied out at once, so the table
            // pointer is not kept.
            if (const T* v = EnumNames<T>::Find(j.get<std::string>())) {
                out = *v;
                return true;
            }
            return ctx.Fail("unknown enum value \"" + j.get<std::string>() + "\"");
        }
        return ctx.Expected("enum number or name", j);
    }
};

template <>
struct FieldCodec<std::string> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, std::string& out, FieldReadContext& ctx) {
        if (!j.is_string()) return ctx.Expected("string", j);
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<Vector2> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, Vector2& out, FieldReadContext& ctx) {
        static const char* const keys[] = {"x", "y"};
        // Starts from the current value so that the object form may name only some members: {"y":
        // 2} read over (1, 5) gives (1, 2). The field is assigned only after the whole read
        // succeeds.
        float v[2] = {out.x, out.y};
        if (!fieldcodec::ReadFloats(j, v, 2, keys, ctx, "[x, y]")) return false;
        out = Vector2(v[0], v[1]);
        return true;
    }
};

template <>
struct FieldCodec<Vector3> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, Vector3& out, FieldReadContext& ctx) {
        static const char* const keys[] = {"x", "y", "z"};
        float v[3] = {out.x, out.y, out.z};
        if (!fieldcodec::ReadFloats(j, v, 3, keys, ctx, "[x, y, z]")) return false;
        out = Vector3(v[0], v[1], v[2]);
        return true;
    }
};

template <>
struct FieldCodec<Quaternion> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, Quaternion& out, FieldReadContext& ctx) {
        return fieldcodec::ReadQuaternion(j, out, ctx);
    }
};

template <>
struct FieldCodec<Color> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, Color& out, FieldReadContext& ctx) {
        return fieldcodec::ReadColor(j, out, ctx);
    }
};

template <>
struct FieldCodec<TemplateRef> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, TemplateRef& out, FieldReadContext& ctx) {
        return fieldcodec::ReadTemplate(j, out, ctx);
    }
};

// Does not derive from FieldCodecBase, which is what marks the type as holding references for
// FieldHoldsRefs.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, FieldReadContext& ctx) {
        if (j.is_null()) {
            // An explicit null clears the reference at once; nothing is queued.
            out = Ref<T>();
            return true;
        }
        if (!j.is_string()) return ctx.Expected("object path", j);
        // The lambda runs after Read has returned, so the field must keep its address until the
        // queued references are assigned. Moving or freeing its component before then would leave
        // this pointer dangling.
        Ref<T>* target = &out;
        // A generic lambda: GameObject is only complete where a field type is registered.
        fieldcodec::DeferRef(j.get<std::string>(), ctx, [target](auto& go, std::string& error) {
            // A Ref<GameObject> takes the object at the path itself; any other Ref takes a
            // component found on that object.
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Ref<GameObject>(&go);
                return true;
            } else {
                // The first matching component wins when the object has several.
                T* c = go.template GetComponent<T>();
                if (!c) {
                    std::string typeName;
                    // A type without StaticType can still be referenced; its message just uses a
                    // general wording.
                    if constexpr (requires { T::StaticType(); }) typeName = T::StaticType().Name();
                    else typeName = "the requested";
                    error = fieldcodec::ComponentMissing(go, typeName);
                    return false;
                }
                *target = Ref<T>(c);
                return true;
            }
        });
        // Success here means only that the path was queued. A missing component is reported when
        // the assignment runs.
        return true;
    }
    static void Remap(Ref<T>& ref, const RefRemap& remap) {
        // A reference that resolves to nothing stays as it is, and Map is called only with a live
        // target.
        if (T* t = ref.Get()) ref = Ref<T>(remap.Map(t));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& out, FieldReadContext& ctx) {
        if (!j.is_array()) return ctx.Expected("array", j);
        // Sized first: deferred references keep the addresses of the elements.
        out.clear();
        // Clearing first makes every element start from its default. Otherwise old values would
        // show through where an element's codec keeps members that the content leaves out, as
        // Vector3 does. The list must not grow or shrink again while references into it are
        // pending.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldReadContext::Scope scope(ctx, std::to_string(i));
            // Stops at the first bad element; the list keeps its new size, with the remaining
            // elements at their defaults.
            if (!FieldCodec<T>::Read(j[i], out[i], ctx)) return false;
        }
        return true;
    }
    // Goes through the element codec, so lists within lists are followed down to their references.
    static void Remap(std::vector<T>& v, const RefRemap& remap) {
        for (auto& e : v) FieldCodec<T>::Remap(e, remap);
    }
};

// Whether a field of type T may hold references that a copy of a tree points at the copy
// (every codec that does not derive from FieldCodecBase, and lists of those).
template <class T>
struct FieldHoldsRefs : std::bool_constant<!std::is_base_of_v<FieldCodecBase, FieldCodec<T>>> {};
// The list codec itself does not derive from FieldCodecBase, so without this specialization a list
// of plain numbers would count as holding references. Nested lists peel off one level at a time.
template <class T>
struct FieldHoldsRefs<std::vector<T>> : FieldHoldsRefs<T> {};

// Splits a member pointer type into its class and its field type: for float C::* these are C and
// float.
template <class M>
struct MemberPointerTraits;
template <class C, class T>
struct MemberPointerTraits<T C::*> {
    using Class = C;
    using Type = T;
};

// One serialized field of a component type: its name and type-erased operations on it.
struct FieldInfo {
    std::string Name;
    // Plain function pointers are enough because Make's lambdas capture nothing; the member is a
    // template argument. The casts inside are unchecked, so the components passed in must really
    // be of the class the field was made for.
    bool (*Read)(Component& target, const nlohmann::json& value, FieldReadContext& ctx);
    void (*Copy)(const Component& source, Component& destination);
    void (*Remap)(Component& target, const RefRemap& remap);
    // Starts as true so that a FieldInfo filled by other means than Make is remapped rather than
    // skipped.
    bool HoldsRefs = true;  // false: Remap has nothing to do

    template <auto Member>
    static FieldInfo Make(const char* name) {
        using Traits = MemberPointerTraits<decltype(Member)>;
        using C = typename Traits::Class;
        using T = typename Traits::Type;
        // The class comes from the member pointer's type, which names the class that declares the
        // member. A field inherited from a base that is not a component therefore fails here.
        static_assert(std::is_base_of_v<Component, C>, "DECKSTAR_FIELD names a member of a component");
        FieldInfo f;
        f.Name = name;
        f.Read = [](Component& target, const nlohmann::json& value, FieldReadContext& ctx) {
            return FieldCodec<T>::Read(value, static_cast<C&>(target).*Member, ctx);
        };
        f.Copy = [](const Component& source, Component& destination) {
            // Plain assignment, so a copied reference still points at the source's target until
            // Remap has run on the destination.
            static_cast<C&>(destination).*Member = static_cast<const C&>(source).*Member;
        };
        f.Remap = [](Component& target, const RefRemap& remap) {
            FieldCodec<T>::Remap(static_cast<C&>(target).*Member, remap);
        };
        // Settled at compile time from the field type, which lets callers pass over fields with
        // nothing to remap.
        f.HoldsRefs = FieldHoldsRefs<T>::value;
        return f;
    }
};

}  // namespace deckstar
