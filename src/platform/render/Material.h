#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Shader.h"
#include "platform/render/Vector4.h"

namespace deckstar {

// Named shader parameters of one renderer. Values not set read as the shader's defaults;
// names the shader does not declare can still be set and read back, but HasProperty stays
// false for them, as features use it to find materials that support an effect ("_Threshold").
class Material {
public:
    struct TextureSlot {
        std::string Texture;  // name of a generated texture, empty for none
        Vector2 Offset;
        Vector2 Scale{1, 1};
        bool operator==(const TextureSlot&) const = default;
    };

    Material() : Material(Shader::Get(ShaderKind::Unlit)) {}
    explicit Material(const Shader& shader) : shader(&shader) {}

    const Shader& GetShader() const { return *shader; }
    ShaderKind Kind() const { return shader->Kind(); }
    // Changes the kind, keeping every value already set.
    void SetShader(const Shader& s) { shader = &s; }

    bool HasProperty(std::string_view name) const { return shader->FindProperty(name) != nullptr; }

    void SetColor(const std::string& name, Color value) { colors[name] = value; }
    Color GetColor(std::string_view name) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    float GetFloat(std::string_view name) const;
    void SetVector(const std::string& name, Vector4 value) { vectors[name] = value; }
    Vector4 GetVector(std::string_view name) const;

    void SetTexture(const std::string& name, std::string texture) { textures[name].Texture = std::move(texture); }
    const std::string& GetTexture(std::string_view name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset) { textures[name].Offset = offset; }
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(const std::string& name, Vector2 scale) { textures[name].Scale = scale; }
    Vector2 GetTextureScale(std::string_view name) const;

    // The shader's main colour ("_Color" for most kinds, "_BaseColor" for ships).
    Color MainColor() const { return GetColor(shader->MainColorName()); }
    void SetMainColor(Color value) { SetColor(shader->MainColorName(), value); }

private:
    const TextureSlot* FindSlot(std::string_view name) const;

    const Shader* shader;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Vector4, std::less<>> vectors;
    std::map<std::string, TextureSlot, std::less<>> textures;
};

}  // namespace deckstar
