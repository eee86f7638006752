/*
 * Keeps a table of live voices beside a growing log of operations. Play adds to both; the control
 * calls look a voice up by id and log only when they find it. Advance moves positions and drops
 * finished one-shots, which is how IsPlaying comes to answer false for them.
 */
#include "platform/audio/NullAudioBackend.h"

namespace deckstar {

VoiceId NullAudioBackend::Play(const AudioPlayback& playback) {
    // Ids count up from 1, so 0 can stand for no voice. Advance dereferences the clip of each
    // stored voice, so none may enter the table without one.
    if (!playback.Clip) return 0;
    VoiceId id = next_++;
    voices_[id] = {playback, 0.0f, false};
    records_.push_back({Operation::Play, id, playback});
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (voices_.erase(voice) > 0) records_.push_back({Operation::Stop, voice, {}});
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    // Repeating the current state adds no record.
    if (it == voices_.end() || it->second.Paused == paused) return;
    it->second.Paused = paused;
    records_.push_back({paused ? Operation::Pause : Operation::Resume, voice, {}});
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.Playback.Volume = volume;
    AudioPlayback changed;
    changed.Volume = volume;
    records_.push_back({Operation::Volume, voice, changed});
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.Paused;
}

void NullAudioBackend::StopAll() {
    for (const auto& [id, voice] : voices_) records_.push_back({Operation::Stop, id, {}});
    voices_.clear();
}

void NullAudioBackend::Advance(float seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.Paused) v.Position += seconds * v.Playback.Pitch;
        // A voice that ends here leaves no Stop record. At Pitch 2, a clip of length 1 ends after
        // 0.5 seconds.
        if (!v.Playback.Loop && v.Position >= v.Playback.Clip->Length()) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<AudioPlayback> NullAudioBackend::Played() const {
    std::vector<AudioPlayback> played;
    for (const Record& r : records_) {
        if (r.Op == Operation::Play) played.push_back(r.Playback);
    }
    return played;
}

}  // namespace deckstar
