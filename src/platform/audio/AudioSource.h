#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

// Plays clips on one mixer channel ("Effects" unless set to "Music"); what is heard is
// Volume x the channel's volume. Play starts the source's own clip (restarting it), one-shots
// overlap it. A change of Volume shows at once through SetVolume, or by the next frame when
// the field is written directly; Pitch applies to plays started after it changed.
class AudioSource : public Component {
public:
    DECKSTAR_COMPONENT(AudioSource, Component)

    std::shared_ptr<const AudioClip> Clip;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool PlayOnAwake = true;
    std::string Channel = "Effects";

    void Play();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    // The source's clip or one of its one-shots is sounding.
    bool IsPlaying() const;
    void SetVolume(float volume);

    // The object's own source, added when it has none: for sounds played on an object that
    // carries no authored source.
    static AudioSource& Of(GameObject& object);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume(float scale = 1.0f) const;
    void ApplyVolume();
    void Prune();

    VoiceId voice_ = 0;
    struct OneShot {
        VoiceId Voice;
        float Scale;
    };
    std::vector<OneShot> oneShots_;
    static constexpr size_t MinPruneAt = 8;
    size_t pruneAt_ = MinPruneAt;  // the list's length that triggers the next sweep of ended one-shots
    float appliedVolume_ = -1.0f;
    bool paused_ = false;
    ScopedConnection mixerConnection_;
};

}  // namespace deckstar
