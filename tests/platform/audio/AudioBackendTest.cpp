/*
 * Drives a silent audio backend by hand and checks the static mixer in front of it, without any
 * sound device. Time moves only through Advance, so the end of a voice follows from clip length,
 * pitch and the seconds passed in. Play hands back a voice id that the later pause, stop and query
 * calls use, and the recorded operations show what took effect. The mixer's state is shared by the
 * whole process, so its tests reset it before and after each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/util/Log.h"

namespace deckstar {
namespace {

std::shared_ptr<const AudioClip> Clip(float seconds) {
    // One mono channel at 1000 samples a second: 1.0 gives 1000 zero samples, and a fraction of a
    // sample is cut off.
    return std::make_shared<const AudioClip>("Tone", 1000, 1, std::vector<int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

TEST(NullAudioBackendTest, RecordsPlaysAndTracksVoices) {
    NullAudioBackend audio;
    auto clip = Clip(1.0f);
    VoiceId once = audio.Play({clip, 0.5f, 2.0f, false, true, "Effects"});
    VoiceId loop = audio.Play({clip, 1.0f, 1.0f, true, false, "Music"});
    // A playback without a clip is refused with id 0 and leaves no record, so two plays remain
    // below.
    EXPECT_EQ(audio.Play(AudioPlayback{}), 0u);
    ASSERT_EQ(audio.Played().size(), 2u);
    EXPECT_EQ(audio.Played()[0].Clip, clip);
    EXPECT_FLOAT_EQ(audio.Played()[0].Volume, 0.5f);
    EXPECT_TRUE(audio.Played()[0].OneShot);
    EXPECT_EQ(audio.Played()[1].Channel, "Music");

    // At pitch 2 the one-second clip ends after half a second; the loop goes on.
    audio.Advance(0.4f);
    EXPECT_TRUE(audio.IsPlaying(once));
    audio.Advance(0.2f);
    EXPECT_FALSE(audio.IsPlaying(once));
    audio.Advance(5.0f);
    EXPECT_TRUE(audio.IsPlaying(loop));

    audio.SetPaused(loop, true);
    EXPECT_FALSE(audio.IsPlaying(loop));
    audio.SetPaused(loop, false);
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    audio.Stop(loop);  // a second stop is not recorded again

    using Op = NullAudioBackend::Operation;
    std::vector<Op> ops;
    // The one-shot ran out by itself, which adds no Stop; the single Stop here is the loop's.
    for (const auto& r : audio.Records()) ops.push_back(r.Op);
    EXPECT_EQ(ops, (std::vector<Op>{Op::Play, Op::Play, Op::Pause, Op::Resume, Op::Stop}));
}

TEST(NullAudioBackendTest, PausedVoicesDoNotAdvance) {
    NullAudioBackend audio;
    VoiceId v = audio.Play(AudioPlayback{Clip(1.0f), 1, 1, false, false, ""});
    audio.SetPaused(v, true);
    // Ten times the clip's length: had the paused voice advanced, it would be over before the
    // resume.
    audio.Advance(10.0f);
    audio.SetPaused(v, false);
    EXPECT_TRUE(audio.IsPlaying(v));
}

class AudioMixerTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        AudioMixer::Reset();
    }
    void TearDown() override { AudioMixer::Reset(); }
};

TEST_F(AudioMixerTest, ChannelVolumesAreClampedAndAnnounced) {
    std::vector<std::string> changed;
    // The listener captures the list by reference, so the guard is declared after it and is
    // destroyed first.
    auto guard = AudioMixer::OnVolumeChanged().AddScoped([&](const std::string& c) { changed.push_back(c); });
    AudioMixer::SetVolume(AudioMixer::Music, 0.25f);
    AudioMixer::SetVolume(AudioMixer::Effects, 7.0f);  // already 1: no change to announce
    AudioMixer::SetVolume(AudioMixer::Effects, -1.0f);
    // NaN ends up as 0, which differs from 0.25 and so is announced as the third change.
    AudioMixer::SetVolume(AudioMixer::Music, std::nanf(""));
    EXPECT_FLOAT_EQ(AudioMixer::Volume("Music"), 0.0f);
    EXPECT_FLOAT_EQ(AudioMixer::Volume("Effects"), 0.0f);
    EXPECT_EQ(changed, (std::vector<std::string>{"Music", "Effects", "Music"}));

    Log::Clear();
    // An unknown channel is not added: setting it logs a warning, and its volume still reads as 1.
    AudioMixer::SetVolume("Voice", 0.5f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Voice"));
    EXPECT_FLOAT_EQ(AudioMixer::Volume("Voice"), 1.0f);
}

TEST_F(AudioMixerTest, ANullBackendStandsInWhenNoneIsGiven) {
    AudioMixer::SetBackend(nullptr);
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(&AudioMixer::Backend()), nullptr);
}

// A headless run plays sounds for as long as it lasts: the stand-in follows its voices (stops in
// any order, ends of one-shots) but keeps no record of them, so nothing piles up.
TEST_F(AudioMixerTest, TheStandInFollowsVoicesWithoutPilingUpRecords) {
    AudioMixer::SetBackend(nullptr);
    auto& audio = dynamic_cast<NullAudioBackend&>(AudioMixer::Backend());
    auto clip = Clip(1.0f);
    VoiceId loop = audio.Play({clip, 1.0f, 1.0f, true, false, "Music"});
    std::vector<VoiceId> shots;
    // Even indices play at pitch 1, odd ones at pitch 2.
    for (int i = 0; i < 1000; ++i) shots.push_back(audio.Play({clip, 1.0f, 1.0f + (i % 2), false, true, "Effects"}));
    // Counts down from 999 to 0 without wrapping the unsigned index, stopping 998, 995 and so on
    // to 2; 0, 1 and 999 stay.
    for (size_t i = shots.size(); i-- > 0;)
        if (i % 3 == 2) audio.Stop(shots[i]);
    EXPECT_TRUE(audio.IsPlaying(shots[1]) && audio.IsPlaying(shots[999]) && audio.IsPlaying(loop));
    EXPECT_FALSE(audio.IsPlaying(shots[998]));
    audio.Advance(0.6f);  // the ones at pitch 2 have ended
    EXPECT_TRUE(audio.IsPlaying(shots[0]));
    EXPECT_FALSE(audio.IsPlaying(shots[1]));
    // Now 1.2 s in total, past the one-second clip at pitch 1 too.
    audio.Advance(0.6f);
    EXPECT_FALSE(audio.IsPlaying(shots[0]));
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_TRUE(audio.Records().empty());
}

}  // namespace
}  // namespace deckstar
