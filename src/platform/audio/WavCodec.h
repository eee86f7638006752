#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace deckstar {

struct PcmData {
    int SampleRate = 0;
    int Channels = 0;
    std::vector<int16_t> Samples;
};

// RIFF WAVE with 16-bit (or 8-bit, widened) PCM.
class WavCodec {
public:
    static std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int sampleRate, int channels);
    // nullopt, with the reason in *error, for anything that is not plain PCM or is cut short.
    static std::optional<PcmData> Decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
};

}  // namespace deckstar
