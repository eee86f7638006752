/*
 * Carries authored material values from JSON into a Material in two steps. Read turns each member
 * into an Entry whose kind follows from the JSON type, and stops at the first error. ApplyTo then
 * writes the entries, using the shader's declarations to choose between colour and vector and to
 * report misfits.
 */
#include "platform/render/MaterialParameters.h"

namespace deckstar {

std::vector<std::string> MaterialParameters::ApplyTo(Material& m) const {
    std::vector<std::string> mismatched;
    for (const Entry& e : Entries) {
        const ShaderProperty* p = m.GetShader().FindProperty(e.Name);
        switch (e.Type) {
            case Entry::Kind::Number:
                // A misfit is reported but still set. Names the shader does not declare are set
                // without a report.
                if (p && p->Type != MaterialPropertyType::Float) mismatched.push_back(e.Name);
                m.SetFloat(e.Name, e.Values[0]);
                break;
            case Entry::Kind::Numbers:
                // Becomes a vector only when the shader declares one; otherwise, undeclared names
                // included, it is stored as a colour.
                if (p && p->Type == MaterialPropertyType::Vector) {
                    m.SetVector(e.Name, {e.Values[0], e.Values[1], e.Values[2], e.Values[3]});
                } else {
                    if (p && p->Type != MaterialPropertyType::Color) mismatched.push_back(e.Name);
                    // Count decides alpha, not Values[3]: [0.5, 0.2] becomes the colour (0.5, 0.2,
                    // 0, 1), but the vector (0.5, 0.2, 0, 0).
                    m.SetColor(e.Name, Color(e.Values[0], e.Values[1], e.Values[2], e.Count >= 4 ? e.Values[3] : 1));
                }
                break;
            case Entry::Kind::Texture:
                if (p && p->Type != MaterialPropertyType::Texture) mismatched.push_back(e.Name);
                m.SetTexture(e.Name, e.Texture);
                // Written even when the content gave only a texture name, so an earlier offset or
                // scale is replaced by the entry's defaults.
                m.SetTextureOffset(e.Name, e.Offset);
                m.SetTextureScale(e.Name, e.Scale);
                break;
        }
    }
    return mismatched;
}

bool FieldCodec<MaterialParameters>::Read(const nlohmann::json& j, MaterialParameters& out, FieldReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("object of material parameters", j);
    // Cleared after the type check: a non-object leaves out untouched, while a later failure
    // leaves the entries read before it.
    out.Entries.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        FieldReadContext::Scope scope(ctx, it.key());
        MaterialParameters::Entry e;
        e.Name = it.key();
        const nlohmann::json& v = it.value();
        if (v.is_number()) {
            e.Type = MaterialParameters::Entry::Kind::Number;
            e.Values[0] = v.get<float>();
            e.Count = 1;
        } else if (v.is_string()) {
            Color c;
            if (!FieldCodec<Color>::Read(v, c, ctx)) return false;
            e.Type = MaterialParameters::Entry::Kind::Numbers;
            e.Values[0] = c.r, e.Values[1] = c.g, e.Values[2] = c.b, e.Values[3] = c.a;
            // Stored like an array of four, so a colour string can also fill a parameter declared
            // as a vector.
            e.Count = 4;
        } else if (v.is_array()) {
            // The upper bound also keeps the loop below inside Values, which holds four.
            if (v.size() < 2 || v.size() > 4) return ctx.Fail("expected 2 to 4 numbers");
            e.Type = MaterialParameters::Entry::Kind::Numbers;
            e.Count = static_cast<int>(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return ctx.Expected("number", v[i]);
                e.Values[i] = v[i].get<float>();
            }
            if (e.Count < 4) e.Values[3] = e.Count == 3 ? 1.0f : 0.0f;
        } else if (v.is_object()) {
            e.Type = MaterialParameters::Entry::Kind::Texture;
            for (auto f = v.begin(); f != v.end(); ++f) {
                FieldReadContext::Scope inner(ctx, f.key());
                if (f.key() == "Texture") {
                    if (!FieldCodec<std::string>::Read(f.value(), e.Texture, ctx)) return false;
                } else if (f.key() == "Offset") {
                    if (!FieldCodec<Vector2>::Read(f.value(), e.Offset, ctx)) return false;
                } else if (f.key() == "Scale") {
                    if (!FieldCodec<Vector2>::Read(f.value(), e.Scale, ctx)) return false;
                } else {
                    // Unknown keys fail instead of being skipped, so a misspelt setting does not
                    // go unnoticed.
                    return ctx.Fail("unknown texture setting (Texture, Offset, Scale)");
                }
            }
        } else {
            return ctx.Expected("number, colour, 2 to 4 numbers or texture object", v);
        }
        out.Entries.push_back(std::move(e));
    }
    return true;
}

}  // namespace deckstar
