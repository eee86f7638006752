#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

// Plays a clip as a one-shot of the AudioSource on its object (one is added if missing)
// whenever the Button on its object is clicked: tap feedback set up in content alone.
class ButtonSound : public Component {
public:
    DECKSTAR_COMPONENT(ButtonSound, Component)

    std::shared_ptr<const AudioClip> Clip;
    float VolumeScale = 1.0f;

    void Awake() override;
    void OnDestroy() override;

private:
    void Play();
    ScopedConnection click_;
};

}  // namespace deckstar
