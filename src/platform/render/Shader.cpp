/*
 * Builds the table of built-in shaders on first use and answers lookups in it by name, by kind, or
 * by property name within one shader. BuildShaders fills the table through the small property
 * helpers, and a function-local static keeps it unchanged until the program ends, so the pointers
 * and references handed out can be held. The lookups are linear scans over short lists, and names
 * must match exactly, case included.
 */
#include "platform/render/Shader.h"

namespace deckstar {

namespace {

ShaderProperty ColorProperty(std::string name, Color value) {
    ShaderProperty p;
    p.Name = std::move(name);
    p.Type = MaterialPropertyType::Color;
    p.DefaultColor = value;
    return p;
}

ShaderProperty FloatProperty(std::string name, float value) {
    ShaderProperty p;
    p.Name = std::move(name);
    p.Type = MaterialPropertyType::Float;
    p.DefaultFloat = value;
    return p;
}

ShaderProperty VectorProperty(std::string name, Vector4 value) {
    ShaderProperty p;
    p.Name = std::move(name);
    p.Type = MaterialPropertyType::Vector;
    p.DefaultVector = value;
    return p;
}

// Takes no default value, since ShaderProperty has no field for a texture name.
ShaderProperty TextureProperty(std::string name) {
    ShaderProperty p;
    p.Name = std::move(name);
    p.Type = MaterialPropertyType::Texture;
    return p;
}

// The third argument of an entry names its main colour and must match one of the Color properties
// listed after it. Unlit has to stay first, because Get falls back to the front entry.
std::vector<Shader> BuildShaders() {
    std::vector<Shader> all;
    all.emplace_back("Unlit", ShaderKind::Unlit, "_Color",
                     std::vector<ShaderProperty>{ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")});
    all.emplace_back("Ship", ShaderKind::Ship, "_BaseColor",
                     std::vector<ShaderProperty>{ColorProperty("_BaseColor", Color::White()),
                                                 FloatProperty("_Threshold", 0.0f),
                                                 ColorProperty("_GlowColor", Color(0.35f, 0.8f, 1.0f, 1.0f)),
                                                 FloatProperty("_GlowWidth", 0.35f)});
    all.emplace_back("Shield", ShaderKind::Shield, "_Color",
                     std::vector<ShaderProperty>{ColorProperty("_Color", Color(0.2f, 0.55f, 1.0f, 0.6f)),
                                                 FloatProperty("_Fresnel", 3.0f)});
    // The zero radius makes a new material draw nothing in PaintShape until a script or the
    // content sets one.
    all.emplace_back("SphereWave", ShaderKind::SphereWave, "_Color",
                     std::vector<ShaderProperty>{ColorProperty("_Color", Color(0.5f, 0.85f, 1.0f, 0.9f)),
                                                 VectorProperty("_SphereCenter", Vector4{}),
                                                 FloatProperty("_SphereRadius", 0.0f),
                                                 FloatProperty("_WaveWidth", 6.0f),
                                                 VectorProperty("_ObjectAxes", Vector4{})});
    // A zero width likewise leaves the outline undrawn until it is raised.
    all.emplace_back("Outline", ShaderKind::Outline, "_Color",
                     std::vector<ShaderProperty>{ColorProperty("_Color", Color(1.0f, 0.35f, 0.1f, 1.0f)),
                                                 FloatProperty("_OutlineWidth", 0.0f)});
    all.emplace_back("Beam", ShaderKind::Beam, "Color_1EBFCD7D",
                     std::vector<ShaderProperty>{ColorProperty("Color_1EBFCD7D", Color(1.0f, 0.25f, 0.3f, 1.0f))});
    all.emplace_back("Particle", ShaderKind::Particle, "_HighlightColor",
                     std::vector<ShaderProperty>{ColorProperty("_HighlightColor", Color::White())});
    return all;
}

}  // namespace

const std::vector<Shader>& Shader::All() {
    static const std::vector<Shader> shaders = BuildShaders();
    return shaders;
}

// Returns null for an unknown name, unlike Get, so the caller picks the fallback; GetMaterial in
// the renderer logs a warning and takes Unlit.
const Shader* Shader::Find(std::string_view shaderName) {
    for (const Shader& s : All())
        if (s.Name() == shaderName) return &s;
    return nullptr;
}

const Shader& Shader::Get(ShaderKind shaderKind) {
    for (const Shader& s : All())
        if (s.Kind() == shaderKind) return s;
    return All().front();
}

const ShaderProperty* Shader::FindProperty(std::string_view propertyName) const {
    for (const ShaderProperty& p : properties)
        if (p.Name == propertyName) return &p;
    return nullptr;
}

}  // namespace deckstar
