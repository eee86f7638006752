/*
 * Checks that injected input is queued until Input::NewFrame and then shows for one frame as
 * edges, events and text, while held state lasts until a release. Each test injects events,
 * advances the frame and reads the static Input state.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace deckstar {
namespace {

class InputTest : public testing::Test {
protected:
    // Input is static, so a key or pointer left held by one test would otherwise reach the next.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, InjectedEventsShowOnlyFromTheNextFrame) {
    Input::InjectPointer(PointerAction::Press, {10, 20});
    EXPECT_FALSE(Input::PointerDown());
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, 20));
    Input::NewFrame();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    Input::InjectPointer(PointerAction::Move, {30, 40});
    // Both events land in one frame, and the position read afterwards is that of the last one,
    // (31, 41).
    Input::InjectPointer(PointerAction::Release, {31, 41});
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(31, 41));
}

// A click faster than one frame still reads as a press and a release, in order.
TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
    Input::InjectPointer(PointerAction::Press, {5, 5});
    Input::InjectPointer(PointerAction::Release, {5, 5});
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    // Down and up are both true here and cannot tell which came first; the event list keeps the
    // order.
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[0].Action, PointerAction::Press);
}

TEST_F(InputTest, KeyEdgesIgnoreAutoRepeat) {
    Input::InjectKey(Key::Escape, true);
    Input::NewFrame();
    EXPECT_TRUE(Input::KeyDown(Key::Escape));
    EXPECT_TRUE(Input::KeyHeld(Key::Escape));
    EXPECT_FALSE(Input::KeyDown(Key::Alpha1));

    // The third argument marks an auto-repeat, which must not look like a fresh press.
    Input::InjectKey(Key::Escape, true, true);
    Input::NewFrame();
    EXPECT_FALSE(Input::KeyDown(Key::Escape));
    EXPECT_EQ(Input::KeyEvents().size(), 1u);  // the repeat is still there for text fields

    Input::InjectKey(Key::Escape, false);
    Input::NewFrame();
    EXPECT_TRUE(Input::KeyUp(Key::Escape));
    EXPECT_FALSE(Input::KeyHeld(Key::Escape));

    Input::InjectKey(Key::Count, true);  // out of range is ignored, not indexed
    Input::InjectKey(Key::Unknown, true);
    Input::NewFrame();
    EXPECT_FALSE(Input::KeyHeld(Key::Unknown));
}

TEST_F(InputTest, TextIsCollectedPerFrame) {
    Input::InjectText("he");
    Input::InjectText("llo");
    Input::NewFrame();
    EXPECT_EQ(Input::TextEntered(), "hello");
    // A frame without new text clears what the previous one collected.
    Input::NewFrame();
    EXPECT_EQ(Input::TextEntered(), "");
}

}  // namespace
}  // namespace deckstar
