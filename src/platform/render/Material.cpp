/*
 * Answers lookups of named shader values. Colours, floats and vectors come from the material's own
 * maps first, then from the shader's declared default, then from a fixed fallback. Texture
 * settings share FindSlot and do not consult the shader.
 */
#include "platform/render/Material.h"

namespace deckstar {

Color Material::GetColor(std::string_view name) const {
    if (auto it = colors.find(name); it != colors.end()) return it->second;
    const ShaderProperty* p = shader->FindProperty(name);
    // A property declared with another type counts as missing, so its unrelated default is not
    // returned.
    return p && p->Type == MaterialPropertyType::Color ? p->DefaultColor : Color::Clear();
}

float Material::GetFloat(std::string_view name) const {
    if (auto it = floats.find(name); it != floats.end()) return it->second;
    const ShaderProperty* p = shader->FindProperty(name);
    return p && p->Type == MaterialPropertyType::Float ? p->DefaultFloat : 0.0f;
}

Vector4 Material::GetVector(std::string_view name) const {
    if (auto it = vectors.find(name); it != vectors.end()) return it->second;
    const ShaderProperty* p = shader->FindProperty(name);
    return p && p->Type == MaterialPropertyType::Vector ? p->DefaultVector : Vector4{};
}

const Material::TextureSlot* Material::FindSlot(std::string_view name) const {
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : &it->second;
}

const std::string& Material::GetTexture(std::string_view name) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string none;
    const TextureSlot* slot = FindSlot(name);
    // The slot may exist with an empty name when only its offset or scale was set.
    return slot ? slot->Texture : none;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot ? slot->Offset : Vector2{};
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* slot = FindSlot(name);
    return slot ? slot->Scale : Vector2{1, 1};
}

}  // namespace deckstar
