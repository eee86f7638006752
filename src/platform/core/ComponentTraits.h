#pragma once

#include <type_traits>

namespace deckstar {

class Component;

// Compile-time facts about a component type that spare the frame loop calls that do nothing.
// A hook the type hides (private or protected override) is assumed to be overridden.
template <class T>
struct ComponentTraits {
    static constexpr bool OverridesUpdate() {
        if constexpr (requires { &T::Update; }) {
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        } else {
            return true;
        }
    }
    static constexpr bool OverridesLateUpdate() {
        if constexpr (requires { &T::LateUpdate; }) {
            return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        } else {
            return true;
        }
    }
};

}  // namespace deckstar
