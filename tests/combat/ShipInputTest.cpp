#include <string>
#include <vector>

#include "combat/ClickOrHoldInput.h"
#include "combat/Touchable.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UiFixture.h"

namespace deckstar::test {
namespace {

// A card-sized element (canvas 100..300 x 100..180) that tells taps from long presses.
class ClickOrHoldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        input = Widget<ClickOrHoldInput>("Card", {100, 100, 200, 80});
        input->onClick.Add([this] { events.push_back("click"); });
        input->onHoldClick.Add([this] { events.push_back("hold"); });
        engine->Step();
    }
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) engine->Step();
    }
    ClickOrHoldInput* input = nullptr;
    std::vector<std::string> events;
};

TEST_F(ClickOrHoldTest, ShortPressIsATapLongPressIsAHoldSlidingOffCancels) {
    struct Case {
        const char* Name;
        int HeldFrames;        // at 60 frames per second
        bool SlideOffAndBack;  // leaves the element while held, released back on it
        const char* Expected;  // "" for nothing
    } cases[] = {
        {"0.2 s press", 12, false, "click"},
        {"0.5 s press", 30, false, "hold"},
        {"just under the threshold", 17, false, "click"},
        {"just over the threshold", 19, false, "hold"},
        {"slid off", 12, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        events.clear();
        Press(Pixel(150, 120));
        EXPECT_TRUE(input->TrappedMouse());
        if (c.SlideOffAndBack) {
            Input::InjectPointer(PointerAction::Move, Pixel(400, 400));
            engine->Step();
            EXPECT_FALSE(input->TrappedMouse());
            Input::InjectPointer(PointerAction::Move, Pixel(160, 130));
        }
        Hold(c.HeldFrames - 1 - (c.SlideOffAndBack ? 1 : 0));
        Release(Pixel(160, 130));
        EXPECT_EQ(events.size(), c.Expected[0] ? 1u : 0u);
        if (!events.empty()) {
            EXPECT_EQ(events[0], c.Expected);
        }
    }
}

TEST_F(ClickOrHoldTest, ReleaseOffTheElementAndADisabledElementRaiseNothing) {
    Press(Pixel(150, 120));
    Input::InjectPointer(PointerAction::Move, Pixel(10, 10));
    Release(Pixel(10, 10));  // moved off and released within one frame
    EXPECT_TRUE(events.empty());

    input->SetEnabled(false);
    Press(Pixel(150, 120));
    Release(Pixel(150, 120));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(input->TrappedMouse());
}

// A touchable area catches the pointer like a visible element, and draws nothing.
TEST_F(ClickOrHoldTest, TouchableCatchesTouchesAndDrawsNothing) {
    GameObject* pad = Element("Pad", {300, 300, 100, 100});
    pad->AddComponent<Touchable>();
    engine->Step();
    EXPECT_EQ(InterfaceFrame::Raycast(Pixel(350, 350)), pad);
    EXPECT_EQ(InterfaceFrame::Raycast(Pixel(50, 50)), nullptr);

    // A card that carries only a touchable area still tells a tap.
    input->GetGameObject()->GetComponent<Image>()->SetEnabled(false);
    input->GetGameObject()->AddComponent<Touchable>();
    engine->Step();
    Press(Pixel(150, 120));
    Release(Pixel(150, 120));
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));

    // With the image off, nothing of the interface is drawn.
    DrawList list;
    InterfaceFrame::Render(list, backend);
    EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace deckstar::test
