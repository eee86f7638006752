#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace deckstar {

using VoiceId = uint32_t;  // 0 = none

// One request to play a clip; Volume already includes the source's channel volume.
struct AudioPlayback {
    std::shared_ptr<const AudioClip> Clip;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool OneShot = false;
    std::string Channel;
};

// Where sound goes: the SDL mixer in the window build, a recorder in tests and headless runs.
// A voice id is never handed out twice; calls about a voice that has ended do nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a voice; 0 if it cannot play (no clip, no free voice).
    virtual VoiceId Play(const AudioPlayback& playback) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Sounding now: started, not finished, not stopped, not paused.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void StopAll() = 0;
    // Once per engine frame with the real time that passed; for backends that keep their own
    // clock (the null backend), so sounds end in headless runs too.
    virtual void Update(float seconds) { (void)seconds; }
};

}  // namespace deckstar
