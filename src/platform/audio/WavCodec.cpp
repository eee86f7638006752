/*
 * Converts between PCM samples and RIFF WAVE bytes. Encode writes a fixed 44-byte header and then
 * the samples. Decode walks the chunks, takes the format from one and the samples from a later
 * one, and returns at the first data chunk. The helpers build little-endian values by shifting, so
 * host byte order and alignment do not matter.
 */
#include "platform/audio/WavCodec.h"

#include <cstring>

namespace deckstar {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The top byte is widened to unsigned first, so its high bit is not shifted into the sign of an
// int.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::optional<PcmData> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::vector<uint8_t> WavCodec::Encode(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after this field: the 44-byte header less its first 8 bytes, plus the
    // data. 100 samples give 236.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 for mono at 22050.
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::optional<PcmData> WavCodec::Decode(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Fail(error, "not a RIFF WAVE file");
    }
    PcmData pcm;
    int bits = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = Get32(chunk + 4);
        std::size_t body = pos + 8;
        // The loop condition keeps body within the buffer, so the subtraction cannot wrap, and no
        // addition with the file's size value can overflow.
        if (size > bytes.size() - body) return Fail(error, "chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The sample width is read from offsets 14 and 15 of the body.
            if (size < 16) return Fail(error, "format chunk too short");
            if (Get16(bytes.data() + body) != 1) return Fail(error, "only PCM data is supported");
            pcm.Channels = Get16(bytes.data() + body + 2);
            pcm.SampleRate = static_cast<int>(Get32(bytes.data() + body + 4));
            bits = Get16(bytes.data() + body + 14);
            if ((bits != 8 && bits != 16) || pcm.Channels < 1 || pcm.Channels > 2 || pcm.SampleRate <= 0) {
                return Fail(error, "unsupported sample format");
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples cannot be interpreted until the width is known.
            if (!haveFormat) return Fail(error, "data before format");
            const uint8_t* d = bytes.data() + body;
            if (bits == 16) {
                // An odd trailing byte is dropped.
                pcm.Samples.resize(size / 2);
                for (std::size_t i = 0; i < pcm.Samples.size(); ++i) pcm.Samples[i] = static_cast<int16_t>(Get16(d + 2 * i));
            } else {
                pcm.Samples.resize(size);
                // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
                // becomes 32512.
                for (std::size_t i = 0; i < size; ++i) pcm.Samples[i] = static_cast<int16_t>((d[i] - 128) << 8);
            }
            return pcm;
        }
        // Skips other chunks too. Bodies are padded to an even length, so size 5 advances by 6.
        pos = body + size + (size & 1);
    }
    return Fail(error, "no data chunk");
}

}  // namespace deckstar
