#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldInfo.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"

namespace deckstar {

// A material's authored values as content gives them, keyed by parameter name:
//   "Parameters": {"_Color": "#3399FFAA", "_Fresnel": 3, "_SphereCenter": [0, 0, 0, 0],
//                  "_MainTex": {"Texture": "Nebula", "Offset": [0, 0], "Scale": [1, 1]}}
// Whether four numbers are a colour or a vector is settled by the shader when applied.
struct MaterialParameters {
    struct Entry {
        enum class Kind { Number, Numbers, Texture };
        std::string Name;
        Kind Type = Kind::Number;
        float Values[4] = {0, 0, 0, 1};
        int Count = 0;
        std::string Texture;
        Vector2 Offset;
        Vector2 Scale{1, 1};
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> Entries;

    // Writes every entry into the material; returns the names that did not fit the shader's
    // declared type (the rest still apply).
    std::vector<std::string> ApplyTo(Material& material) const;
    bool operator==(const MaterialParameters&) const = default;
};

template <>
struct FieldCodec<MaterialParameters> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, MaterialParameters& out, FieldReadContext& ctx);
};

}  // namespace deckstar
