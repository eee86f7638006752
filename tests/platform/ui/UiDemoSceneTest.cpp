/*
 * Loads the demo scene through the scene manager and works its widgets with injected taps and
 * text, checking that the pieces wired together in the content react to each other. Elements are
 * looked up by their path below the canvas, and taps are aimed at window pixels computed from
 * their current rectangles. A recording audio backend shows which clips the buttons played. The
 * single test runs as one sequence in which focus, slider values and the list of sounds carry over
 * from step to step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/InterfaceFrame.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"

namespace deckstar::test {
namespace {

// The widget showcase from content, loaded as the game loads it and worked by taps.
class UiDemoSceneTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Screen::SetSize(540, 960);
        Input::Reset();
        InterfaceFrame::Reset();
        auto recorder = std::make_unique<NullAudioBackend>();
        // The mixer takes ownership of the recorder, so this plain pointer is good only while the
        // mixer keeps that backend.
        audio = recorder.get();
        AudioMixer::SetBackend(std::move(recorder));
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(options);
        SceneManager::LoadScene("UiDemo");
        engine->Step();  // the switch happens at the end of this frame
        engine->Step();  // the scene's first frame
    }
    // The engine is destroyed first; the rest is static state that would otherwise carry over into
    // the next test.
    void TearDown() override {
        engine.reset();
        InterfaceFrame::Reset();
        Input::Reset();
        Screen::Reset();
        AudioMixer::Reset();
    }
    // Paths are relative to the first root named "Canvas". A path missing there gives null without
    // trying further roots.
    static GameObject* Find(const std::string& path) {
        for (GameObject* root : SceneManager::RootObjects()) {
            if (root->Name() != "Canvas") continue;
            Transform* t = root->GetTransform().Find(path);
            return t ? t->GetGameObject() : nullptr;
        }
        return nullptr;
    }
    template <class T>
    static T* Get(const std::string& path) {
        // A missing object and a missing component both give null, so callers that dereference the
        // result need a path that exists in the scene.
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Window pixel at a fraction of an element's rectangle.
    static Vector2 At(const std::string& path, float fx = 0.5f, float fy = 0.5f) {
        Rect r = Get<RectTransform>(path)->ScreenRect();
        // The rectangle is in window pixels with y down, so fy = 0 is the element's top edge.
        return {r.X + r.Width * fx, r.Y + r.Height * fy};
    }
    void Tap(Vector2 pixel) {
        // Press and release are queued together, so one step handles the whole tap.
        Input::InjectPointer(PointerAction::Press, pixel);
        Input::InjectPointer(PointerAction::Release, pixel);
        engine->Step();
    }

    std::unique_ptr<Engine> engine;
    NullAudioBackend* audio = nullptr;
    NullRenderBackend backend;
};

TEST_F(UiDemoSceneTest, LoadsAndItsWidgetsWork) {
    // If the scene failed to load, the last log entry is printed as a hint to the reason.
    ASSERT_EQ(SceneManager::ActiveSceneName(), "UiDemo") << (Log::Entries().empty() ? "" : Log::Entries().back().Text);
    ASSERT_NE(Find("Buttons/Play"), nullptr);

    // The readouts show the sliders' values from the first frame.
    EXPECT_EQ(Get<Text>("Sliders/Effects Value")->Value, "70%");
    EXPECT_EQ(Get<Text>("Sliders/Music Value")->Value, "35%");
    EXPECT_TRUE(Get<InputField>("Fields/Pilot")->IsFocused());

    Tap(At("Buttons/Play"));
    ASSERT_EQ(audio->Played().size(), 1u);
    EXPECT_EQ(audio->Played()[0].Clip->Name(), "Click");
    // The locked button must stay silent: after two more taps the count rises only from 1 to 2,
    // and the second sound is the confirm button's.
    Tap(At("Buttons/Locked"));
    Tap(At("Buttons/Confirm"));
    ASSERT_EQ(audio->Played().size(), 2u);
    EXPECT_EQ(audio->Played()[1].Clip->Name(), "Confirm");
    EXPECT_FALSE(Get<InputField>("Fields/Pilot")->IsFocused());  // a tap elsewhere ended the edit

    // A tap a quarter of the way along sets about 0.25. The readout, the dial's fill and its label
    // must all follow that one change.
    Tap(At("Sliders/Effects", 0.25f));
    EXPECT_NEAR(Get<Slider>("Sliders/Effects")->Value, 0.25f, 0.01f);
    EXPECT_EQ(Get<Text>("Sliders/Effects Value")->Value, "25%");
    EXPECT_NEAR(Get<Image>("Fills/Dial/Fill")->FillAmount, 0.25f, 0.01f);
    EXPECT_EQ(Get<Text>("Fills/Dial/Percent")->Value, "<b>25</b>");

    Tap(At("Fields/Password"));
    Input::InjectText("!");
    engine->Step();
    EXPECT_EQ(Get<InputField>("Fields/Password")->Text, "hunter22!");
    // The eight characters from the scene plus the typed one show as nine asterisks, while the
    // field itself keeps the real text.
    EXPECT_EQ(Get<Text>("Fields/Password/Text")->Value, "*********");

    DrawList list;
    InterfaceFrame::Render(list, backend);
    EXPECT_GT(list.Stats().Commands, 50);
    // Releases what the interface made on the render backend while that backend still exists.
    InterfaceFrame::Reset();
}

}  // namespace
}  // namespace deckstar::test
