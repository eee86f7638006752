#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/ShaderKind.h"
#include "platform/render/Vector4.h"

namespace deckstar {

enum class MaterialPropertyType { Color, Float, Vector, Texture };

// A parameter a shader reads, with the value a new material starts with.
struct ShaderProperty {
    std::string Name;
    MaterialPropertyType Type = MaterialPropertyType::Float;
    Color DefaultColor;
    float DefaultFloat = 0;
    Vector4 DefaultVector;
};

// The built-in shader kinds: name, parameters and defaults. Looked up by name from content.
class Shader {
public:
    static const Shader* Find(std::string_view name);
    static const Shader& Get(ShaderKind kind);
    static const std::vector<Shader>& All();

    const std::string& Name() const { return name; }
    ShaderKind Kind() const { return kind; }
    const std::vector<ShaderProperty>& Properties() const { return properties; }
    const ShaderProperty* FindProperty(std::string_view propertyName) const;
    // The colour that Material::MainColor stands for ("_Color", "_BaseColor", ...).
    const std::string& MainColorName() const { return mainColor; }

    Shader(std::string name, ShaderKind kind, std::string mainColor, std::vector<ShaderProperty> properties)
        : name(std::move(name)), kind(kind), mainColor(std::move(mainColor)), properties(std::move(properties)) {}

private:
    std::string name;
    ShaderKind kind;
    std::string mainColor;
    std::vector<ShaderProperty> properties;
};

}  // namespace deckstar
