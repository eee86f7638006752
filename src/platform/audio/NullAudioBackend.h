#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace deckstar {

// Plays nothing. A recorder (the default) also keeps everything asked of it: what was started
// with which volume, pitch and loop, and what was stopped or paused. The mixer's stand-in, used
// when no sound device is installed (headless runs), keeps no records, so a long run does not
// grow them without end. Voices run on a clock of their own that Advance() moves (the mixer does
// so every engine frame), so a finished one-shot reads as not playing.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(bool keepRecords = true) : keepRecords_(keepRecords) {}

    enum class Operation { Play, Stop, Pause, Resume, Volume };
    struct Record {
        Operation Op = Operation::Play;
        VoiceId Voice = 0;
        AudioPlayback Playback;  // for Play; Volume also for Volume changes
    };

    VoiceId Play(const AudioPlayback& playback) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void StopAll() override;
    void Update(float seconds) override { Advance(seconds); }

    // Moves every unpaused voice forward; non-looping voices end at their clip's length.
    void Advance(float seconds);

    const std::vector<Record>& Records() const { return records_; }
    // The Play records only, oldest first.
    std::vector<AudioPlayback> Played() const;
    void ClearRecords() { records_.clear(); }

private:
    struct Voice {
        VoiceId Id = 0;
        AudioPlayback Playback;
        float Position = 0.0f;
        bool Paused = false;
    };
    // Ids only grow, so voices appended as they start stay ordered by id.
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Keep(Record record);

    bool keepRecords_;
    std::vector<Record> records_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace deckstar
