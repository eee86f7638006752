#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace deckstar {

// Sound data: interleaved 16-bit samples. Clips are shared and immutable once loaded.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    std::size_t Frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    // Seconds at normal pitch.
    float Length() const;

    // The clip played at another speed (pitch 2 = an octave up, half as long), by linear
    // interpolation; the mixer has no pitch of its own.
    std::vector<int16_t> Resampled(float pitch) const;

    // A clip by resource path ("Audio/Laser"): content/audio/Laser.json is synthesized,
    // content/audio/Laser.wav is read. Cached per path; nullptr (and an error in the log)
    // when missing or malformed.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);
    static void ClearCache();
    // Where content is read from; defaults to the engine's content folder.
    static void SetContentDirectory(std::string dir);

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
};

}  // namespace deckstar
