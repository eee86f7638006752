/*
 * Plays clips on SDL_mixer channels and gives each playback an id. Play takes a prepared chunk
 * from ChunkFor, starts it and records the pair in two tables, channel to voice and voice to
 * channel. The other per-voice calls go through ChannelOf, which accepts a pair only when both
 * tables agree, so an old id cannot touch the sound that took over its channel. Create opens the
 * mixer before an object exists, and the destructor closes it.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/WavCodec.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

int MixerVolume(float volume) {
    // Written as a negated comparison so that NaN also ends up as silence.
    if (!(volume > 0)) return 0;
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Whether the machine could have a sound output at all: a sound card, a sound server's socket, or a
// driver or server named in the environment. Without any, SDL's attempt costs about 100 ms of
// start-up (it waits for its device-watching thread as it gives up) and plays nothing.
bool MightHaveSound() {
    namespace fs = std::filesystem;
    // With an error code, exists reports an unreadable path as false instead of throwing.
    std::error_code ec;
    for (const char* name : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE", "AUDIODEV"})
        if (const char* v = std::getenv(name); v && *v) return true;
    if (fs::exists("/dev/snd", ec) || fs::exists("/dev/dsp", ec)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        fs::path dir(runtime);
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(dir / socket, ec)) return true;
    }
    return fs::exists("/run/pulse/native", ec);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Create(int voices) {
    if (!MightHaveSound()) {
        Log::Warning("No sound card or sound server found, sound is off");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device, sound is off: ") + SDL_GetError());
        return nullptr;
    }
    // A buffer of 1024 sample frames at 44100 Hz adds about 23 ms of delay.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio mixer could not open, sound is off: ") + Mix_GetError());
        // Undoes the SDL_InitSubSystem above, since no object exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(voices));
}

SdlAudioBackend::SdlAudioBackend(int voices) {
    int n = Mix_AllocateChannels(std::max(1, voices));
    // Sized by the number of channels the mixer really allocated. 0 marks a channel without a
    // voice, which is why ids start at 1.
    channelVoice_.assign(static_cast<std::size_t>(n), 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    // The order matters: playback stops before the chunks are freed, and the chunks go before the
    // mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : chunks_) Mix_FreeChunk(cached.Chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    // Rounds the pitch to whole percent between 0.1 and 4, so 1.004 shares the unchanged clip's
    // chunk. Chunks are kept until the destructor runs, so every distinct step of a clip costs
    // memory for good.
    int step = std::clamp(static_cast<int>(std::lround(pitch * 100.0f)), 10, 400);
    // The key is a bare address. The shared pointer stored with the chunk keeps that address from
    // being reused by another clip.
    auto key = std::make_pair(clip.get(), step);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.Chunk;
    std::vector<int16_t> samples = step == 100 ? clip->Samples() : clip->Resampled(step / 100.0f);
    if (samples.empty()) return nullptr;
    // The mixer converts a WAV image to the device format for us.
    std::vector<uint8_t> wav = WavCodec::Encode(samples, clip->SampleRate(), clip->Channels());
    // The final 1 makes the mixer close the stream. It loads into its own buffer, so wav may go
    // when this function returns.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::Warning("Audio clip \"" + clip->Name() + "\" could not be prepared: " + Mix_GetError());
        return nullptr;
    }
    chunks_[key] = {clip, chunk};
    return chunk;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    return channelVoice_[static_cast<std::size_t>(it->second)] == voice ? it->second : -1;
}

VoiceId SdlAudioBackend::Play(const AudioPlayback& playback) {
    if (!playback.Clip) return 0;
    Mix_Chunk* chunk = ChunkFor(playback.Clip, playback.Pitch);
    if (!chunk) return 0;
    // The first -1 asks for any free channel; as the loop count, -1 repeats for ever and 0 plays
    // once.
    int channel = Mix_PlayChannel(-1, chunk, playback.Loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelVoice_.size()) return 0;  // all voices busy
    // A channel keeps the volume of its last sound, so it is set for every new one.
    Mix_Volume(channel, MixerVolume(playback.Volume));
    VoiceId id = next_++;
    // Forget the voice that last had this channel.
    if (VoiceId old = channelVoice_[static_cast<std::size_t>(channel)]) voiceChannel_.erase(old);
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    voiceChannel_[id] = channel;
    return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    // Looked up before the erase, since ChannelOf reads the entry that is about to go. If another
    // voice has the channel, this gives -1 and only the stale entry is removed.
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
    voiceChannel_.erase(voice);
    if (channel >= 0) channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (paused) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    int channel = ChannelOf(voice);
    // Mix_Playing also reports paused channels as playing, hence the separate test.
    return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

void SdlAudioBackend::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
    // next_ keeps counting, so ids given out before this call do not match later voices.
    voiceChannel_.clear();
}

}  // namespace deckstar
