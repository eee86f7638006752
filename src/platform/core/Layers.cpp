/*
 * Maps layer names to indices and back by scanning a fixed array in which an empty string marks an
 * unnamed layer. The static functions forward to the current engine's table, or to one with just
 * the built-in names when there is no engine.
 */
#include "platform/core/Layers.h"

#include "platform/core/Engine.h"

namespace deckstar {

Layers::Table::Table() {
    names_[0] = "Default";
    names_[5] = "UI";
    names_[8] = "Friendly";
    names_[9] = "Enemy";
    names_[10] = "PlayerShip";
    names_[11] = "Bounds";
}

int Layers::Table::NameToLayer(const std::string& name) const {
    // Without this test an empty name would match the first unnamed slot.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (names_[i] == name) return i;
    return -1;
}

std::string Layers::Table::LayerToName(int layer) const {
    return layer >= 0 && layer < Count ? names_[layer] : std::string{};
}

bool Layers::Table::Define(int layer, const std::string& name) {
    if (layer < 0 || layer >= Count || name.empty()) return false;
    int existing = NameToLayer(name);
    // Repeating a layer's own name passes, and a new name replaces the old: after Define(8,
    // "Ally"), "Friendly" gives -1.
    if (existing >= 0 && existing != layer) return false;
    names_[layer] = name;
    return true;
}

namespace {
const Layers::Table& CurrentTable() {
    static const Layers::Table builtIn;
    Engine* e = Engine::Current();
    return e ? e->LayerTable() : builtIn;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) { return CurrentTable().NameToLayer(name); }
std::string Layers::LayerToName(int layer) { return CurrentTable().LayerToName(layer); }

uint32_t Layers::Mask(std::initializer_list<std::string> names) {
    return Mask(std::vector<std::string>(names));
}

uint32_t Layers::Mask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (const auto& n : names) {
        int layer = NameToLayer(n);
        // Layers 8 and 9 give 0x100 | 0x200 = 0x300. The unsigned 1 keeps the shift valid for
        // layer 31.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace deckstar
