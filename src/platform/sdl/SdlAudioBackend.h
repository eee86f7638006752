#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace deckstar {

// Sound through SDL_mixer: each voice is a mixer channel. The mixer has no pitch control, so a
// clip is resampled once per pitch (in steps of 1%) and kept. Create() opens the audio device
// and returns nullptr, with the reason logged, when there is none.
class SdlAudioBackend : public AudioBackend {
public:
    static std::unique_ptr<SdlAudioBackend> Create(int voices = 32);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    VoiceId Play(const AudioPlayback& playback) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void StopAll() override;

private:
    explicit SdlAudioBackend(int voices);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    // The channel still carrying this voice, or -1 once another voice took it.
    int ChannelOf(VoiceId voice) const;

    struct CachedChunk {
        std::shared_ptr<const AudioClip> Clip;  // keeps the key's clip alive
        Mix_Chunk* Chunk = nullptr;
    };
    std::map<std::pair<const AudioClip*, int>, CachedChunk> chunks_;
    std::vector<VoiceId> channelVoice_;
    std::map<VoiceId, int> voiceChannel_;
    VoiceId next_ = 1;
};

}  // namespace deckstar
