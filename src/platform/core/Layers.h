#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace deckstar {

// Named layers 0..31 of the current engine. Built in: "Default" 0, "UI" 5, "Friendly" 8,
// "Enemy" 9, "PlayerShip" 10, "Bounds" 11; content/layers.json may name more.
class Layers {
public:
    static constexpr int Count = 32;

    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    static uint32_t Mask(std::initializer_list<std::string> names);
    static uint32_t Mask(const std::vector<std::string>& names);

    // One engine's table; the static functions above read the current engine's.
    class Table {
    public:
        Table();
        int NameToLayer(const std::string& name) const;
        std::string LayerToName(int layer) const;
        // Declares a name for a layer; false if the index is out of range or the name is taken.
        bool Define(int layer, const std::string& name);

    private:
        std::array<std::string, Count> names_;
    };
};

}  // namespace deckstar
