#pragma once

#include <cstdint>
#include <string>

namespace deckstar {

class Engine;
class GameObject;
class Scene;

// A fingerprint of what a run left behind: every object of the active scene and of the scene
// that survives scene changes, in hierarchy order, with its name, activity, layer, local pose
// and the types and enabled flags of its components. Two runs of one build with the same
// content, options and seed give the same value; a moved, added or removed object changes it.
class StateHash {
public:
    void Add(const Scene& scene);
    void Add(const GameObject& object);
    uint64_t Value() const { return value_; }
    // Sixteen lower-case hex digits.
    std::string Hex() const;

    static std::string Of(Engine& engine);

private:
    void Bytes(const void* data, size_t size);
    void Text(const std::string& text);
    void Number(uint64_t n) { Bytes(&n, sizeof n); }
    void Real(float f);

    uint64_t value_ = 1469598103934665603ull;  // FNV-1a offset basis
};

}  // namespace deckstar
