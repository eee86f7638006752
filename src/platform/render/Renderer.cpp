#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"
#include "platform/util/Log.h"

namespace deckstar {

DECKSTAR_REGISTER(Renderer, DECKSTAR_FIELD(Shader), DECKSTAR_FIELD(Parameters), DECKSTAR_FIELD(Tint),
                  DECKSTAR_FIELD(SortingOrder))

namespace {
std::vector<Renderer*>& EnabledList() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

Renderer::~Renderer() { Unlist(); }

const std::vector<Renderer*>& Renderer::AllEnabled() { return EnabledList(); }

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

void Renderer::OnEnable() { EnabledList().push_back(this); }

void Renderer::Unlist() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Renderer::OnDisable() { Unlist(); }

void Renderer::OnDestroy() { Unlist(); }

}  // namespace deckstar
