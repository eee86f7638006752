#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/FieldInfo.h"

namespace deckstar {

// A clip field of a component: content gives the clip's path ("Audio/Laser") or null.
// Include this header in the .cpp that registers such a field.
using AudioClipRef = std::shared_ptr<const AudioClip>;

template <>
struct FieldCodec<AudioClipRef> : FieldCodecBase {
    static bool Read(const nlohmann::json& j, AudioClipRef& out, FieldReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return ctx.Expected("audio clip path", j);
        out = AudioClip::Load(j.get<std::string>());
        if (!out) return ctx.Fail("audio clip \"" + j.get<std::string>() + "\" could not be loaded");
        return true;
    }
};

}  // namespace deckstar
