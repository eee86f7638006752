#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace deckstar {

class RenderBackend;

// Textures drawn by our own code, made on first use and kept per backend: "Nebula" (soft
// coloured clouds), "Grid" (thin lines), "Stripes" (diagonal bands), "Glow" (a radial falloff).
class TextureLibrary {
public:
    explicit TextureLibrary(RenderBackend* backend) : backend(backend) {}
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // 0 for an unknown name or without a backend.
    TextureId Get(const std::string& name);

    // RGBA8 pixels of a generated texture; false for an unknown name.
    static bool Generate(const std::string& name, int& width, int& height, std::vector<uint8_t>& rgba);

private:
    RenderBackend* backend;
    std::map<std::string, TextureId> made;
};

}  // namespace deckstar
