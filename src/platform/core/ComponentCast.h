#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace deckstar {

class Component;

// dynamic_cast<T*> of a component, remembered per dynamic type. Whether the cast succeeds, and
// where the T part lies from the component part, depends only on the object's dynamic type;
// so the runtime's cast (a walk of the class hierarchy comparing type names) runs once per
// dynamic type met in a slot of a small table, and later casts of that type read the table.
// The result is the runtime cast's in every case. One table per thread and per T.
template <class T>
class ComponentCast {
public:
    static T* From(Component* component) {
        if constexpr (std::is_base_of_v<T, Component>) {
            return component;  // an upcast (T is Component itself)
        } else {
            const std::type_info* type = &typeid(*component);
            Entry& e = table_[Slot(type)];
            if (e.Type == type) {
                if (!e.Succeeds) return nullptr;
                if constexpr (requires { static_cast<T*>(component); }) {
                    return static_cast<T*>(component);  // a checked downcast: exact
                } else {
                    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + e.Offset);
                }
            }
            T* cast = dynamic_cast<T*>(component);
            e.Type = type;
            e.Succeeds = cast != nullptr;
            e.Offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0;
            return cast;
        }
    }

private:
    struct Entry {
        const std::type_info* Type = nullptr;
        std::ptrdiff_t Offset = 0;
        bool Succeeds = false;
    };
    static constexpr unsigned SlotsLog2 = 7;  // room for the few dozen types a target meets, few sharing a slot

    static std::size_t Slot(const std::type_info* type) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >>
                                        (64 - SlotsLog2));
    }

    static inline thread_local Entry table_[std::size_t{1} << SlotsLog2];
};

}  // namespace deckstar
