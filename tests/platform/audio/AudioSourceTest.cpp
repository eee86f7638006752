#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/util/Log.h"

namespace deckstar {
namespace {

std::shared_ptr<const AudioClip> Clip(float seconds, const char* name = "Tone") {
    std::vector<int16_t> samples(static_cast<std::size_t>(seconds * 8000));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 16) < 8 ? 8000 : -8000);
    return std::make_shared<const AudioClip>(name, 8000, 1, std::move(samples));
}

// A source on an object of a fresh engine stepping 0.1 s a frame, over a recording backend.
class AudioSourceTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        AudioMixer::Reset();
        auto recorder = std::make_unique<NullAudioBackend>();
        audio = recorder.get();
        AudioMixer::SetBackend(std::move(recorder));
        EngineOptions options;
        options.FixedDeltaTime = 0.1;
        engine = std::make_unique<Engine>(options);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->PlayOnAwake = false;
    }
    void TearDown() override {
        engine.reset();
        AudioMixer::Reset();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine->Step();
    }
    const NullAudioBackend::Record& Last() const { return audio->Records().back(); }

    std::unique_ptr<Engine> engine;
    NullAudioBackend* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayUsesVolumePitchLoopAndChannel) {
    AudioMixer::SetVolume(AudioMixer::Effects, 0.5f);
    source->Clip = Clip(1.0f);
    source->Volume = 0.5f;
    source->Pitch = 2.0f;
    source->Play();
    ASSERT_EQ(audio->Played().size(), 1u);
    AudioPlayback p = audio->Played()[0];
    EXPECT_FLOAT_EQ(p.Volume, 0.25f);
    EXPECT_FLOAT_EQ(p.Pitch, 2.0f);
    EXPECT_FALSE(p.Loop);
    EXPECT_EQ(p.Channel, "Effects");
    // At pitch 2 the one-second clip is over after half a second of frames.
    Run(3);
    EXPECT_TRUE(source->IsPlaying());
    Run(3);
    EXPECT_FALSE(source->IsPlaying());

    source->Loop = true;
    source->Channel = AudioMixer::Music;
    source->Play();
    Run(30);
    EXPECT_TRUE(source->IsPlaying());
    // The channel's volume and the source's own volume reach the sounding voice.
    AudioMixer::SetVolume(AudioMixer::Music, 0.2f);
    EXPECT_EQ(Last().Op, NullAudioBackend::Operation::Volume);
    EXPECT_FLOAT_EQ(Last().Playback.Volume, 0.1f);
    source->Volume = 1.0f;  // written directly: applied by the next frame
    Run(1);
    EXPECT_FLOAT_EQ(Last().Playback.Volume, 0.2f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowPauseAndStop) {
    source->Clip = Clip(2.0f, "Music");
    source->Loop = true;
    source->Play();
    auto blip = Clip(0.3f, "Blip");
    source->PlayOneShot(blip, 0.5f);
    source->PlayOneShot(blip, 2.0f);  // the product is clamped to full volume
    source->PlayOneShot(nullptr);
    ASSERT_EQ(audio->Played().size(), 3u);
    EXPECT_FLOAT_EQ(audio->Played()[1].Volume, 0.5f);
    EXPECT_FLOAT_EQ(audio->Played()[2].Volume, 1.0f);
    EXPECT_TRUE(audio->Played()[1].OneShot);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    Run(10);  // paused voices do not run out
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Run(4);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    // Play restarts the source's own clip rather than stacking it.
    source->Play();
    source->Play();
    int sounding = 0;
    for (const auto& r : audio->Records()) {
        if (r.Op == NullAudioBackend::Operation::Play && r.Playback.Clip == source->Clip) ++sounding;
        if (r.Op == NullAudioBackend::Operation::Stop) --sounding;
    }
    EXPECT_EQ(sounding, 1);
    // Switching the object off silences it.
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

// The real mixer on SDL's silent "dummy" device: what the window build plays through.
TEST(SdlAudioBackendTest, PlaysPausesAndStopsOnTheMixer) {
    Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = SdlAudioBackend::Create(4);
    ASSERT_NE(mixer, nullptr);
    auto tone = Clip(5.0f);
    VoiceId a = mixer->Play({tone, 0.8f, 1.0f, false, false, "Effects"});
    VoiceId b = mixer->Play({tone, 0.8f, 1.5f, true, true, "Effects"});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer->IsPlaying(a));
    mixer->SetPaused(a, true);
    EXPECT_FALSE(mixer->IsPlaying(a));
    mixer->SetPaused(a, false);
    EXPECT_TRUE(mixer->IsPlaying(a));
    mixer->Stop(a);
    EXPECT_FALSE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
    // More voices than channels: the extra plays are refused, never mixed up with others.
    std::vector<VoiceId> more;
    for (int i = 0; i < 6; ++i) more.push_back(mixer->Play({tone, 1.0f, 1.0f, false, false, "Effects"}));
    EXPECT_EQ(std::count(more.begin(), more.end(), 0u), 3);
    EXPECT_EQ(mixer->Play(AudioPlayback{}), 0u);
    mixer->StopAll();
    EXPECT_FALSE(mixer->IsPlaying(b));
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace deckstar
