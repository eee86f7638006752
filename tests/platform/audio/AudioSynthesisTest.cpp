/*
 * Checks sound data from three sides: WAV bytes encoded and decoded, JSON descriptions rendered
 * into 16-bit samples, and clips loaded by path or resampled for a pitch. Decoding and synthesis
 * both return an optional result and fill an error text on refusal, so the failure tests look at
 * both. The codec and synthesizer tests pass their input directly, while the loading test depends
 * on the content directory and the log, which are shared by the whole process and have to be set
 * up and put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSynthesizer.h"
#include "platform/audio/WavCodec.h"
#include "platform/util/Log.h"

namespace deckstar {
namespace {

TEST(WavCodecTest, EncodeDecodeRoundTrip) {
    std::vector<int16_t> samples{0, 32767, -32768, 1234, -1};
    auto bytes = WavCodec::Encode(samples, 22050, 1);
    // A 44-byte header precedes the data, and five mono samples of two bytes each add 10, giving
    // 54 bytes.
    EXPECT_EQ(bytes.size(), 44u + 10u);
    auto pcm = WavCodec::Decode(bytes);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->SampleRate, 22050);
    EXPECT_EQ(pcm->Channels, 1);
    EXPECT_EQ(pcm->Samples, samples);
}

TEST(WavCodecTest, RejectsDamagedFiles) {
    auto good = WavCodec::Encode({1, 2, 3, 4}, 8000, 2);
    // The good file is 52 bytes long: 44 of header and 8 for four samples. Cutting it at 20 keeps
    // the format chunk's id and size but none of its body; dropping the last two leaves 6 data
    // bytes where the header announces 8.
    std::vector<std::vector<uint8_t>> bad{
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 20),  // cut inside the format chunk
        std::vector<uint8_t>(good.begin(), good.end() - 2),     // data shorter than it says
    };
    auto notPcm = good;
    notPcm[20] = 3;  // float format
    bad.push_back(notPcm);
    auto hugeChunk = good;
    // Bytes 16 to 19 hold the format chunk's size, so this claims 4294967295 bytes. A decoder that
    // adds that to its offset in 32 bits would wrap around and miss the overrun.
    hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xFF;
    bad.push_back(hugeChunk);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        std::string error;
        EXPECT_FALSE(WavCodec::Decode(bad[i], &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SoundSynthesizerTest, NoteNames) {
    EXPECT_NEAR(*SoundSynthesizer::NoteFrequency("A4"), 440.0f, 0.01f);
    EXPECT_NEAR(*SoundSynthesizer::NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(*SoundSynthesizer::NoteFrequency("C#4"), *SoundSynthesizer::NoteFrequency("Db4"), 0.001f);
    // A rest is a valid note with frequency 0, distinct from the empty result that the malformed
    // names below give.
    EXPECT_EQ(*SoundSynthesizer::NoteFrequency("R"), 0.0f);
    for (const char* bad : {"", "H4", "A", "A#", "Ax", "A99"}) EXPECT_FALSE(SoundSynthesizer::NoteFrequency(bad)) << bad;
}

TEST(SoundSynthesizerTest, LayersAndTracksSetLengthAndLevel) {
    auto pcm = SoundSynthesizer::Synthesize(
        R"({"sampleRate": 10000, "layers": [{"wave": "sine", "start": 0.1, "duration": 0.2, "frequency": 500,
            "volume": 0.5, "attack": 0, "release": 0}]})");
    ASSERT_TRUE(pcm);
    // The length runs to the end of the layer, not just its duration: 0.1 s of start plus 0.2 s at
    // 10000 samples a second is 3000. Sample 500 lies at 0.05 s, inside the lead-in.
    EXPECT_EQ(pcm->Samples.size(), 3000u);
    EXPECT_EQ(pcm->Samples[500], 0);  // silent before the layer starts
    int16_t peak = *std::max_element(pcm->Samples.begin(), pcm->Samples.end());
    // With attack and release at 0 no envelope lowers the sine, so its peak shows the volume
    // alone: about 16383.
    EXPECT_NEAR(peak, 0.5 * 32767, 200);

    // Two beats at 120 per minute, played twice, rest included: 2 s.
    auto music = SoundSynthesizer::Synthesize(
        R"({"sampleRate": 8000, "tempo": 120, "tracks": [{"wave": "square", "notes": "C4 R", "repeat": 2}]})");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Samples.size(), 16000u);

    // Loud layers are clipped, not wrapped around.
    auto loud = SoundSynthesizer::Synthesize(
        R"({"layers": [{"wave": "square", "volume": 3}, {"wave": "square", "volume": 3}]})");
    ASSERT_TRUE(loud);
    EXPECT_EQ(*std::max_element(loud->Samples.begin(), loud->Samples.end()), 32767);
    // The lower limit is -32767 rather than -32768, because full scale is the same in both
    // directions.
    EXPECT_EQ(*std::min_element(loud->Samples.begin(), loud->Samples.end()), -32767);
}

TEST(SoundSynthesizerTest, RenderingIsRepeatable) {
    const char* noise = R"({"layers": [{"wave": "noise", "duration": 0.05}]})";
    // Noise has to start from the same state on each call, or two renderings of one description
    // would differ.
    EXPECT_EQ(SoundSynthesizer::Synthesize(noise)->Samples, SoundSynthesizer::Synthesize(noise)->Samples);
}

TEST(SoundSynthesizerTest, BadDescriptionsAreRefusedWithAReason) {
    const char* cases[] = {
        "not json",
        "[]",
        "{}",
        R"({"layers": [{"wave": "kazoo"}]})",
        R"({"layers": [{"duration": -1}]})",
        R"({"layers": [{"duration": 100000}]})",
        R"({"sampleRate": 10, "layers": [{}]})",
        R"({"tracks": [{"notes": "C4 X9"}]})",
        R"({"tracks": [{"notes": "C4:zz"}]})",
        R"({"tempo": 0, "tracks": [{"notes": "C4"}]})",
        R"({"layers": [{"frequency": "high"}]})",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        std::string error;
        EXPECT_FALSE(SoundSynthesizer::Synthesize(c, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AudioClipTest, LoadsSynthesizedContentByPath) {
    Log::SetEcho(false);
    AudioClip::SetContentDirectory(DECKSTAR_TEST_FIXTURES);
    auto clip = AudioClip::Load("Audio/Beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(AudioClip::Load("Beep"), AudioClip::Load("Beep"));  // cached

    Log::Clear();
    EXPECT_FALSE(AudioClip::Load("Audio/Broken"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "unknown wave"));
    EXPECT_FALSE(AudioClip::Load("Audio/Missing"));
    EXPECT_FALSE(AudioClip::Load("Audio/../audio/Beep"));
    EXPECT_FALSE(AudioClip::Load("/etc/passwd"));
    // One error for each of the four refused loads since the log was cleared: the broken
    // description, the missing file and the two paths that are not accepted.
    EXPECT_EQ(Log::Count(LogLevel::Error), 4u);
    AudioClip::SetContentDirectory(DECKSTAR_DEFAULT_CONTENT_DIR);
}

TEST(AudioClipTest, ResamplingChangesLengthByPitch) {
    AudioClip clip("ramp", 1000, 1, {0, 100, 200, 300, 400, 500, 600, 700});
    auto up = clip.Resampled(2.0f);
    // Pitch 2 steps through the source two samples at a time, so eight become four.
    EXPECT_EQ(up, (std::vector<int16_t>{0, 200, 400, 600}));
    auto down = clip.Resampled(0.5f);
    ASSERT_EQ(down.size(), 16u);
    // At half pitch, output sample 1 falls at source position 0.5, midway between 0 and 100, and
    // is interpolated to 50.
    EXPECT_EQ(down[1], 50);
    EXPECT_EQ(clip.Resampled(1.0f), clip.Samples());
}

}  // namespace
}  // namespace deckstar
