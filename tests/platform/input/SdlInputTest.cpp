/*
 * Checks how SDL events become engine input. Small builders make synthetic SDL events,
 * SdlInput::HandleEvent translates them into the static Input queue, and Input::NewFrame makes
 * them readable. HandleEvent's return value tells whether the event was used. No window is needed,
 * since the scale from window units to pixels is passed in.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/input/Input.h"
#include "platform/sdl/SdlInput.h"

namespace deckstar {
namespace {

class SdlInputTest : public testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // SDL_Event is a union, so the coordinates must go into the member that fits the type: motion
    // for moves, button for presses and releases.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // Committed text and text still being composed use different union members, and only the
    // latter has a cursor, so start is ignored for SDL_TEXTINPUT.
    static SDL_Event TextEvent(Uint32 type, const char* text, int start = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) {
            std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        } else {
            std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
            e.edit.start = start;
        }
        return e;
    }
};

TEST_F(SdlInputTest, MouseIsTheTouchPointerInDrawablePixels) {
    // A high-density window: drawable pixels are twice the window's units.
    EXPECT_TRUE(SdlInput::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), {2, 2}));
    // Only the left button acts as the pointer. The position checked below, (200, 100), shows that
    // this click did not move it either.
    EXPECT_FALSE(SdlInput::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), {2, 2}));
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerDown());
    // 100 * 2 and 50 * 2: the event's window units times the scale.
    EXPECT_EQ(Input::PointerPosition(), Vector2(200, 100));
    SdlInput::HandleEvent(Mouse(SDL_MOUSEMOTION, 120, 60), {2, 2});
    SdlInput::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 130, 70), {2, 2});
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(260, 140));
    // The move is kept as an event of its own, although the release in the same frame sets the
    // final position.
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[0].Action, PointerAction::Move);
}

TEST_F(SdlInputTest, KeysCarryModifiersAndTextKeepsItsPlaceAmongThem) {
    struct Case {
        SDL_Keycode Sdl;
        Key Expected;
    };
    // Keypad digits share the key of the top-row digit, while the keypad's Enter stays distinct
    // from Return. A key without a counterpart gives Key::Unknown.
    const Case keys[] = {{SDLK_ESCAPE, Key::Escape}, {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::KeypadEnter},
                         {SDLK_1, Key::Alpha1},      {SDLK_KP_4, Key::Alpha4},   {SDLK_a, Key::A},
                         {SDLK_z, Key::Z},           {SDLK_F12, Key::F12},       {SDLK_CAPSLOCK, Key::Unknown}};
    for (const Case& c : keys) EXPECT_EQ(SdlInput::TranslateKey(c.Sdl), c.Expected) << c.Sdl;

    // Key, text and repeat are sent in this order within one frame, so the indices below prove
    // that text is not moved before or after the keys.
    EXPECT_TRUE(SdlInput::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL)));
    EXPECT_TRUE(SdlInput::HandleEvent(TextEvent(SDL_TEXTINPUT, "\xC3\xA9")));
    EXPECT_TRUE(SdlInput::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT, KMOD_RSHIFT, true)));
    // An unmapped key is reported as unused and adds no event, which is why three events are
    // expected from four calls.
    EXPECT_FALSE(SdlInput::HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK)));
    Input::NewFrame();
    const auto& events = Input::KeyEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].KeyCode, Key::V);
    EXPECT_TRUE(events[0].Modifiers.Control);
    EXPECT_FALSE(events[0].Modifiers.Shift);
    EXPECT_EQ(events[1].Text, "\xC3\xA9");
    EXPECT_TRUE(events[2].Modifiers.Shift);
    EXPECT_TRUE(events[2].Repeat);
    EXPECT_EQ(Input::TextEntered(), "\xC3\xA9");
    EXPECT_TRUE(Input::KeyDown(Key::V));
    EXPECT_FALSE(Input::KeyDown(Key::Left));  // only a repeat: shortcuts ignore it
}

TEST_F(SdlInputTest, ImeCompositionIsHeldUntilTheTextIsCommitted) {
    // Two characters composed, cursor after the first: the cursor comes in characters.
    SdlInput::HandleEvent(TextEvent(SDL_TEXTEDITING, "\xE3\x81\x8B\xE3\x81\xAA", 1));
    Input::NewFrame();
    EXPECT_EQ(Input::Composition(), "\xE3\x81\x8B\xE3\x81\xAA");
    // SDL's cursor counts characters but Input's counts bytes: the first character takes three
    // bytes in UTF-8, so 1 becomes 3.
    EXPECT_EQ(Input::CompositionCursor(), 3);
    Input::NewFrame();  // still composing in the next frame
    EXPECT_EQ(Input::Composition(), "\xE3\x81\x8B\xE3\x81\xAA");
    // Committing ends the composition: the text moves to TextEntered, and the composition must be
    // empty or it would show twice.
    SdlInput::HandleEvent(TextEvent(SDL_TEXTINPUT, "\xE4\xBB\xAE"));
    Input::NewFrame();
    EXPECT_EQ(Input::Composition(), "");
    EXPECT_EQ(Input::TextEntered(), "\xE4\xBB\xAE");
}

}  // namespace
}  // namespace deckstar
