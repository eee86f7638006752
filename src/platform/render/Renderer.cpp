/*
 * Keeps one process-wide list of enabled renderers and builds a renderer's material on demand.
 * OnEnable appends the object and records its index; OnDisable, OnDestroy and the destructor go
 * through Unlist, which nulls that slot, and AllEnabled closes the gaps before returning the list.
 * GetMaterial resolves the shader name on first use and caches the result until ResetMaterial, so
 * edits to Shader or Parameters do not reach a material already built.
 */
#include "platform/render/Renderer.h"

#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(Renderer, DECKSTAR_FIELD(Shader), DECKSTAR_FIELD(Parameters), DECKSTAR_FIELD(Tint),
                  DECKSTAR_FIELD(SortingOrder))

namespace {
// Enabled renderers in enabling order. Unlisting leaves a hole (O(1), so unloading a scene of many
// renderers stays linear); the holes are closed up the next time the list is read.
struct EnabledRegistry {
    std::vector<Renderer*> list;
    size_t holes = 0;
};

EnabledRegistry& EnabledRenderers() {
    static EnabledRegistry registry;
    return registry;
}
}  // namespace

Renderer::~Renderer() { Unlist(); }

// Returns the live list by reference: enabling a renderer while walking it may reallocate the
// vector, and disabling one puts a null in it.
const std::vector<Renderer*>& Renderer::AllEnabled() {
    EnabledRegistry& registry = EnabledRenderers();
    if (registry.holes > 0) {
        size_t kept = 0;
        for (Renderer* r : registry.list) {
            if (!r) continue;
            // The stored index must follow the move, or a later Unlist would clear another
            // renderer's slot. In [A, null, C], C goes from index 2 to 1.
            r->listIndex = kept;
            registry.list[kept++] = r;
        }
        registry.list.resize(kept);
        registry.holes = 0;
    }
    return registry.list;
}

const Material& Renderer::GetMaterial() const {
    if (!material) {
        const deckstar::Shader* shader = deckstar::Shader::Find(Shader);
        if (!shader) {
            Log::Warning("Unknown shader \"" + Shader + "\" on " + GetGameObject()->Name() + ", drawing it unlit");
            shader = &deckstar::Shader::Get(ShaderKind::Unlit);
        }
        material = std::make_unique<Material>(*shader);
        for (const std::string& name : Parameters.ApplyTo(*material))
            Log::Warning("Material parameter \"" + name + "\" of " + GetGameObject()->Name() +
                         " does not match the type shader \"" + shader->Name() + "\" reads");
    }
    return *material;
}

Material* Renderer::GetMaterial() { return const_cast<Material*>(&static_cast<const Renderer*>(this)->GetMaterial()); }

void Renderer::ResetMaterial() { material.reset(); }

void Renderer::Draw(RenderContext&) {}

Color Renderer::FinalTint() const { return Tint; }

void Renderer::OnEnable() {
    if (listIndex != kNotListed) return;
    EnabledRegistry& registry = EnabledRenderers();
    listIndex = registry.list.size();
    registry.list.push_back(this);
}

void Renderer::Unlist() {
    if (listIndex == kNotListed) return;
    EnabledRegistry& registry = EnabledRenderers();
    registry.list[listIndex] = nullptr;
    ++registry.holes;
    listIndex = kNotListed;
}

void Renderer::OnDisable() { Unlist(); }

void Renderer::OnDestroy() { Unlist(); }

}  // namespace deckstar
