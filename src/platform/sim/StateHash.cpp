/*
 * Folds scenes into one 64-bit FNV-1a value, walking each tree depth first with a parent ahead of
 * its children. Names, numbers and floats all end up in Bytes, where each step builds on the value
 * so far, so order counts. Changing what is added, or its order, changes the hash of an unchanged
 * scene.
 */
#include "platform/sim/StateHash.h"

#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace deckstar {

void StateHash::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        value_ ^= p[i];
        value_ *= 1099511628211ull;  // FNV-1a prime
    }
}

void StateHash::Text(const std::string& text) {
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" hash differently.
    Number(text.size());
    Bytes(text.data(), text.size());
}

void StateHash::Real(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 are the same pose
    uint32_t bits;
    // Takes the exact bits, so even the smallest difference in a pose shows in the hash.
    std::memcpy(&bits, &f, sizeof bits);
    Number(bits);
}

void StateHash::Add(const Scene& scene) {
    Text(scene.Name());
    Number(scene.RootObjects().size());
    for (const GameObject* root : scene.RootObjects()) Add(*root);
}

void StateHash::Add(const GameObject& object) {
    Text(object.Name());
    Number(object.ActiveSelf() ? 1 : 0);
    Number(static_cast<uint64_t>(object.Layer()));
    const Transform& t = object.GetTransform();
    Vector3 p = t.LocalPosition(), s = t.LocalScale();
    Quaternion q = t.LocalRotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) Real(f);
    Number(object.Components().size());
    for (const auto& c : object.Components()) {
        // typeid of the dereferenced pointer gives the component's real type. Its name is up to
        // the compiler, so hashes from different compilers need not agree.
        Text(typeid(*c).name());
        Number(c->Enabled() ? 1 : 0);
    }
    Number(static_cast<uint64_t>(t.ChildCount()));
    for (int i = 0; i < t.ChildCount(); ++i) Add(*t.GetChild(i)->GetGameObject());
}

std::string StateHash::Hex() const {
    // Sixteen digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
    return text;
}

std::string StateHash::Of(Engine& engine) {
    StateHash hash;
    hash.Add(engine.Scenes().Active());
    hash.Add(engine.Scenes().Persistent());
    return hash.Hex();
}

}  // namespace deckstar
