/*
 * Simulates playback without sound: a started voice joins a list sorted by id, and Advance moves
 * it along until its clip's length is reached and it is dropped. Lookups are binary searches over
 * that list, so whatever removes voices must keep the rest in order. Operations that take effect
 * are also recorded when recording is on; a voice that ends by itself leaves no record.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

namespace deckstar {

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const NullAudioBackend*>(this)->Find(voice));
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = std::lower_bound(voices_.begin(), voices_.end(), voice,
                               [](const Voice& v, VoiceId id) { return v.Id < id; });
    // lower_bound gives the first id not below the one sought, so an ended voice can yield a later
    // one; hence the equality test.
    return it != voices_.end() && it->Id == voice ? &*it : nullptr;
}

void NullAudioBackend::Keep(Record record) {
    if (keepRecords_) records_.push_back(std::move(record));
}

VoiceId NullAudioBackend::Play(const AudioPlayback& playback) {
    if (!playback.Clip) return 0;
    VoiceId id = next_++;
    voices_.push_back({id, playback, 0.0f, false});
    Keep({Operation::Play, id, playback});
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // Erasing shifts the later voices down and keeps the ids sorted; swapping in the last voice
    // would break Find.
    voices_.erase(voices_.begin() + (v - voices_.data()));
    Keep({Operation::Stop, voice, {}});
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->Paused == paused) return;
    v->Paused = paused;
    Keep({paused ? Operation::Pause : Operation::Resume, voice, {}});
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->Playback.Volume = volume;
    // The record carries just the new volume; its clip stays null and the other fields keep their
    // defaults.
    AudioPlayback changed;
    changed.Volume = volume;
    Keep({Operation::Volume, voice, changed});
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->Paused;
}

void NullAudioBackend::StopAll() {
    for (const Voice& v : voices_) Keep({Operation::Stop, v.Id, {}});
    voices_.clear();
}

void NullAudioBackend::Advance(float seconds) {
    // One pass in id order: move each voice on and close up over the ones that ended.
    size_t kept = 0;
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        // Position counts clip seconds at normal pitch: at pitch 2, a one-second clip ends after
        // 0.5 seconds.
        if (!v.Paused) v.Position += seconds * v.Playback.Pitch;
        if (!v.Playback.Loop && v.Position >= v.Playback.Clip->Length()) continue;
        // Skipped while nothing has been dropped, as it would move a voice onto itself.
        if (kept != i) voices_[kept] = std::move(v);
        ++kept;
    }
    voices_.resize(kept);
}

std::vector<AudioPlayback> NullAudioBackend::Played() const {
    std::vector<AudioPlayback> played;
    for (const Record& r : records_) {
        if (r.Op == Operation::Play) played.push_back(r.Playback);
    }
    return played;
}

}  // namespace deckstar
