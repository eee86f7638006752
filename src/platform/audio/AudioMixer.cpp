/*
 * Keeps the process's sound state in one static object, built on first use: the current backend,
 * the two channel volumes and the event that reports their changes. Channel names resolve to a
 * pointer to their volume, which both the setter and the getter go through. A hook on the current
 * engine's frames passes real time to whichever backend is installed at that moment.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

// Without a sound device the mixer plays into a null backend that keeps no records.
std::unique_ptr<AudioBackend> SilentStandIn() { return std::make_unique<NullAudioBackend>(false); }

struct MixerState {
    std::unique_ptr<AudioBackend> Backend = SilentStandIn();
    float MusicVolume = 1.0f;
    float EffectsVolume = 1.0f;
    Event<const std::string&> VolumeChanged;
    // The engine carrying our frame hook; the token dies with the hook.
    Engine* HookEngine = nullptr;
    // Tested together with the address, since a new engine may be allocated where a dead one stood
    // and would otherwise pass for hooked.
    std::weak_ptr<int> HookToken;
};

MixerState& State() {
    static MixerState state;
    return state;
}

float* ChannelVolume(const std::string& channel) {
    if (channel == AudioMixer::Music) return &State().MusicVolume;
    if (channel == AudioMixer::Effects) return &State().EffectsVolume;
    return nullptr;
}

}  // namespace

void AudioMixer::SetVolume(const std::string& channel, float volume) {
    float* slot = ChannelVolume(channel);
    if (!slot) {
        Log::Warning("Unknown audio channel \"" + channel + "\"");
        return;
    }
    // std::clamp would let NaN through, and NaN never equals itself, so the test below would raise
    // the event on every call.
    float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Compared after clamping: with the slot at 1, a request for 1.5 raises nothing.
    if (*slot == v) return;
    *slot = v;
    State().VolumeChanged.Invoke(channel);
}

float AudioMixer::Volume(const std::string& channel) {
    float* slot = ChannelVolume(channel);
    return slot ? *slot : 1.0f;
}

bool AudioMixer::IsChannel(const std::string& channel) { return ChannelVolume(channel) != nullptr; }

AudioBackend& AudioMixer::Backend() { return *State().Backend; }

void AudioMixer::SetBackend(std::unique_ptr<AudioBackend> backend) {
    State().Backend->StopAll();
    State().Backend = backend ? std::move(backend) : SilentStandIn();
}

void AudioMixer::Reset() {
    SetBackend(nullptr);
    SetVolume(Music, 1.0f);
    SetVolume(Effects, 1.0f);
}

void AudioMixer::EnsureInstalled() {
    Engine* engine = Engine::Current();
    MixerState& s = State();
    // With no engine nothing is remembered, so a later call can still install the hook.
    if (!engine || (engine == s.HookEngine && !s.HookToken.expired())) return;
    auto token = std::make_shared<int>(0);
    s.HookEngine = engine;
    s.HookToken = token;
    // The lambda holds the only lasting reference to the token. It looks the backend up every
    // frame, so SetBackend needs no new hook.
    engine->AddFrameHook(FramePhase::Input, [token] { AudioMixer::Backend().Update(Time::UnscaledDeltaTime()); });
}

Event<const std::string&>& AudioMixer::OnVolumeChanged() { return State().VolumeChanged; }

}  // namespace deckstar
