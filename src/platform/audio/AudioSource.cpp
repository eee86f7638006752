/*
 * Plays a clip and overlapping one-shots through the mixer's current backend, remembering only
 * voice ids. Each voice starts with a volume combined from the source, the one-shot's scale and
 * the channel. Later changes reach live voices through ApplyVolume, called by SetVolume, by the
 * mixer's event, or by Update when the field was written directly. Disabling or destroying the
 * source stops everything it started.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"

namespace deckstar {

DECKSTAR_REGISTER(AudioSource, DECKSTAR_FIELD(Clip), DECKSTAR_FIELD(Volume), DECKSTAR_FIELD(Pitch), DECKSTAR_FIELD(Loop),
                  DECKSTAR_FIELD(PlayOnAwake), DECKSTAR_FIELD(Channel))

float AudioSource::EffectiveVolume(float scale) const {
    float v = Volume * scale * AudioMixer::Volume(Channel);
    // Clamped after multiplying, so a Volume of 2 on a channel at 0.25 still gives 0.5.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::Awake() {
    AudioMixer::EnsureInstalled();
    // The callback captures this, so the connection must not outlive the component; OnDestroy
    // resets it.
    mixerConnection_ = AudioMixer::OnVolumeChanged().Add([this](const std::string& channel) {
        if (channel == Channel) ApplyVolume();
    });
    if (PlayOnAwake && Clip) Play();
}

void AudioSource::Play() {
    AudioBackend& backend = AudioMixer::Backend();
    // Ends only the source's own voice; one-shots keep sounding.
    if (voice_) backend.Stop(voice_);
    voice_ = 0;
    paused_ = false;
    if (!Clip) return;
    voice_ = backend.Play({Clip, EffectiveVolume(), Pitch, Loop, false, Channel});
    appliedVolume_ = Volume;
}

AudioSource& AudioSource::Of(GameObject& object) {
    AudioSource* source = object.GetComponent<AudioSource>();
    return source ? *source : *object.AddComponent<AudioSource>();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    // Finished one-shots are dropped once the list has doubled since the last sweep: a source
    // that plays many overlapping one-shots (the damage rules' explosions) does not ask the
    // backend about every earlier one at each new one. An ended voice left in the list for a
    // while is harmless: voice ids are never reused, and the backend ignores ended ones.
    if (oneShots_.size() >= pruneAt_) {
        Prune();
        // If 6 of 8 voices survive, the next sweep comes at 12; if 2 survive, the minimum of 8
        // applies.
        pruneAt_ = std::max(MinPruneAt, 2 * oneShots_.size());
    }
    VoiceId v = AudioMixer::Backend().Play({clip, EffectiveVolume(volumeScale), Pitch, false, true, Channel});
    // A refused play returns 0 and is not kept. The scale is stored so that ApplyVolume can
    // recompute this voice's volume later.
    if (v) oneShots_.push_back({v, volumeScale});
}

void AudioSource::Pause() {
    AudioBackend& backend = AudioMixer::Backend();
    // Prune needs this flag because the backend reports paused voices as not playing, and a sweep
    // would otherwise forget them.
    paused_ = true;
    if (voice_) backend.SetPaused(voice_, true);
    for (const OneShot& s : oneShots_) backend.SetPaused(s.Voice, true);
}

void AudioSource::UnPause() {
    AudioBackend& backend = AudioMixer::Backend();
    paused_ = false;
    if (voice_) backend.SetPaused(voice_, false);
    for (const OneShot& s : oneShots_) backend.SetPaused(s.Voice, false);
}

void AudioSource::Stop() {
    AudioBackend& backend = AudioMixer::Backend();
    if (voice_) backend.Stop(voice_);
    voice_ = 0;
    for (const OneShot& s : oneShots_) backend.Stop(s.Voice);
    oneShots_.clear();
    paused_ = false;
}

bool AudioSource::IsPlaying() const {
    const AudioBackend& backend = AudioMixer::Backend();
    if (voice_ && backend.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return backend.IsPlaying(s.Voice); });
}

void AudioSource::SetVolume(float volume) {
    Volume = volume;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioBackend& backend = AudioMixer::Backend();
    if (voice_) backend.SetVolume(voice_, EffectiveVolume());
    for (const OneShot& s : oneShots_) backend.SetVolume(s.Voice, EffectiveVolume(s.Scale));
    // Records the raw field, not the effective volume, because Update compares it with Volume to
    // notice direct writes.
    appliedVolume_ = Volume;
}

void AudioSource::Update() {
    if (Volume != appliedVolume_) ApplyVolume();
}

void AudioSource::Prune() {
    if (paused_) return;  // paused one-shots are not finished
    const AudioBackend& backend = AudioMixer::Backend();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.IsPlaying(s.Voice); });
}

// Voices are stopped rather than paused, so they cannot be resumed after the source is enabled
// again.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    mixerConnection_.Reset();
}

}  // namespace deckstar
