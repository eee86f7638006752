/*
 * Checks the interface by what it hands to the renderer: vertex colours and positions in a draw
 * list, and the number of textures the recording backend holds. Tests build widgets through the
 * fixture, step the engine or inject pointer input, then draw and look at the result. The fill
 * shapes are tested as plain lists of points, without an engine. The last test follows a tap
 * through to a played sound and to a slider's label and bar.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "UiFixture.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonSound.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/ImageFill.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SliderReadout.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTextureCache.h"

namespace deckstar::test {
namespace {

// What the interface draws this frame, through the fixture's recording backend.
class DrawingTest : public UiTest {
protected:
    // The list is cleared first, so it holds one drawing at a time. The returned reference is to
    // the fixture's own list, and the next call overwrites what it shows.
    const DrawList& Draw() {
        list.Clear();
        InterfaceFrame::Render(list, backend);
        return list;
    }
    // The colour of the first vertex drawn (each test draws one image first).
    Color FirstColor() {
        // With nothing drawn this gives transparent black, since front() on an empty list is
        // undefined.
        const DrawList& drawn = Draw();
        return drawn.Vertices().empty() ? Color(0, 0, 0, 0) : drawn.Vertices().front().color;
    }
    DrawList list;
};

TEST_F(DrawingTest, ButtonShowsHoverPressAndDisabledLooks) {
    auto* button = Widget<Button>("Button", {100, 100, 200, 80});
    // Red is 0.5 here so that the pressed look can prove that the tint multiplies the image's
    // colour: 0.5 * 0.5 gives the 0.25 expected below, where replacing the colour would give 0.5.
    button->GetComponent<Image>()->Color = Color(0.5f, 1.0f, 1.0f, 1.0f);
    button->HighlightedColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
    button->PressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    button->DisabledColor = Color(0.4f, 0.4f, 0.4f, 0.5f);
    engine->Step();
    EXPECT_EQ(FirstColor(), Color(0.5f, 1.0f, 1.0f, 1.0f));
    Input::InjectPointer(PointerAction::Move, Pixel(150, 120));
    engine->Step();
    EXPECT_EQ(button->State(), SelectionState::Highlighted);
    EXPECT_FLOAT_EQ(FirstColor().g, 0.9f);
    Press(Pixel(150, 120));
    EXPECT_EQ(button->State(), SelectionState::Pressed);
    EXPECT_FLOAT_EQ(FirstColor().r, 0.25f);
    Release(Pixel(150, 120));
    // Switched off from code between frames: the next drawing already shows it.
    button->SetInteractable(false);
    Color disabled = FirstColor();
    EXPECT_FLOAT_EQ(disabled.g, 0.4f);
    EXPECT_FLOAT_EQ(disabled.a, 0.5f);
}

TEST_F(DrawingTest, CanvasGroupsMultiplyAlphaAndLockTheirWidgets) {
    GameObject* outer = Element("Outer", {0, 0, 540, 960});
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    outerGroup->Alpha = 0.5f;
    GameObject* inner = Element("Inner", {0, 0, 540, 960}, outer);
    inner->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    auto* button = Widget<Button>("Button", {100, 100, 200, 80}, inner);
    button->DisabledColor = Color(1, 1, 1, 0.5f);
    // The groups multiply down the tree: 0.5 * 0.5 = 0.25. Once the button is disabled its own 0.5
    // joins in, giving 0.125.
    EXPECT_FLOAT_EQ(FirstColor().a, 0.25f);
    // Locking the outer group must reach the button through the inner group, whose own
    // Interactable is left alone. State() shows it at once, without an engine step.
    outerGroup->Interactable = false;
    EXPECT_EQ(button->State(), SelectionState::Disabled);
    EXPECT_FLOAT_EQ(FirstColor().a, 0.125f);
    outerGroup->Alpha = 0.0f;  // fully faded: nothing is drawn
    EXPECT_TRUE(Draw().Empty());
}

TEST_F(DrawingTest, LinesOfTextAreRasterizedOnceAndReleasedWhenUnused) {
    if (!FontLibrary::Available()) GTEST_SKIP() << "no interface font installed";
    auto* text = Element("Label", {0, 0, 540, 100})->AddComponent<Text>();
    text->Value = "Waves <b>3</b>/5";
    Draw();
    int textures = backend.TextureCount();
    // Text is split into runs where the style changes, and each run has a texture of its own.
    EXPECT_EQ(textures, 3);  // "Waves ", bold "3", "/5"
    for (int i = 0; i < 5; ++i) Draw();
    EXPECT_EQ(backend.TextureCount(), textures);
    text->Color = Color(1, 1, 1, 0.5f);  // a fade reuses the glyphs and only tints them
    EXPECT_FLOAT_EQ(Draw().Vertices().front().color.a, 0.5f);
    EXPECT_EQ(backend.TextureCount(), textures);
    text->Value = "Waves <b>4</b>/5";
    Draw();
    // "Waves " and "/5" are reused and the bold "4" is added, while the old "3" is still held, so
    // the count goes from 3 to 4.
    EXPECT_EQ(backend.TextureCount(), textures + 1);  // only the changed run is new
    // The loop has to draw more frames than the cache keeps an unused texture; with a longer
    // keeping time this number must grow too.
    for (int i = 0; i < 125; ++i) Draw();
    EXPECT_EQ(backend.TextureCount(), textures);  // the old "3" was let go
    // A bigger window rasterizes at the size shown, so text stays sharp.
    Screen::SetSize(1080, 1920);
    const DrawList& big = Draw();
    ASSERT_FALSE(big.Vertices().empty());
    // Vertices 0 and 2 are opposite corners of the first quad, so their y difference is its
    // height.
    float height = big.Vertices()[2].y - big.Vertices()[0].y;
    EXPECT_NEAR(height, FontLibrary::LineHeight(48), 3.0f);
}

TEST(ImageFillTest, BarsAndClockFacesCoverTheirFraction) {
    Rect r{0, 0, 100, 40};
    // The shoelace formula: cross products of neighbouring points add up to twice the signed area,
    // with the modulo joining the last point to the first. fabs makes the winding direction
    // irrelevant, and an empty list gives 0.
    auto area = [](const std::vector<Vector2>& fan) {
        float twice = 0;
        for (std::size_t i = 0; i < fan.size(); ++i) {
            const Vector2& a = fan[i];
            const Vector2& b = fan[(i + 1) % fan.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        return std::fabs(twice) * 0.5f;
    };
    struct Case {
        const char* Name;
        FillMethod Method;
        int Origin;
        float Amount;
        float Area;
    };
    // The rectangle covers 100 * 40 = 4000, so a quarter is 1000 and a half 2000. An amount of 3.0
    // is held at full, and NaN counts as empty.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, 0.25f, 1000},
        {"vertical from the top", FillMethod::Vertical, 1, 0.5f, 2000},
        {"quarter clock", FillMethod::Radial360, 2, 0.25f, 1000},
        {"full clock", FillMethod::Radial360, 0, 1.0f, 4000},
        {"over full", FillMethod::Horizontal, 0, 3.0f, 4000},
        {"empty", FillMethod::Radial360, 0, 0.0f, 0},
        {"not a number", FillMethod::Vertical, 0, std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(area(ImageFill::Fan(r, c.Method, c.Origin, c.Amount, true)), c.Area, 1.0f);
    }
    // Area alone cannot tell the top half from the bottom one. With y growing upwards, a half
    // filled from the top starts at y = 20.
    auto top = ImageFill::Fan(r, FillMethod::Vertical, 1, 0.5f, true);
    EXPECT_FLOAT_EQ(top[0].y, 20);  // the top half

    // A circle: every rim point of a rounded radial fill lies on it, and a half covers half.
    Rect square{0, 0, 80, 80};
    auto half = ImageFill::RoundedRadialFan(square, 40, 2, 0.5f, true);
    // Point 0 is the centre of the fan, so the rim starts at index 1.
    for (std::size_t i = 1; i < half.size(); ++i) {
        EXPECT_NEAR(std::hypot(half[i].x - 40, half[i].y - 40), 40.0f, 0.01f);
    }
    EXPECT_NEAR(half.back().y, 0.0f, 0.01f);  // from the top, clockwise, to the bottom
    // The middle rim point settles the direction: a sweep by way of the left would have the same
    // area and the same end point.
    EXPECT_GT(half[1 + (half.size() - 1) / 2].x, 40.0f);  // by way of the right
    // A radius of half the side turns the square into a circle of area pi * 40 * 40, about 5027.
    // The outline is a polygon and covers slightly less, hence the tolerance.
    float rounded = area(ImageFill::RoundedRect(square, 40, 64));
    EXPECT_NEAR(rounded, 3.14159f * 1600, 10.0f);
    EXPECT_EQ(ImageFill::RoundedRect(r, 0).size(), 4u);
    // A radius of 500 is cut to 20, half the shorter side of the 100 by 40 rectangle.
    EXPECT_NEAR(area(ImageFill::RoundedRect(r, 500)), area(ImageFill::RoundedRect(r, 20)), 0.01f);  // clamped
}

TEST_F(UiTest, ButtonSoundAndSliderReadoutWireWidgetsFromContentFields) {
    auto recorder = std::make_unique<NullAudioBackend>();
    // SetBackend takes ownership, so this raw pointer is kept for reading the record and is valid
    // while the mixer holds the backend.
    NullAudioBackend* audio = recorder.get();
    AudioMixer::SetBackend(std::move(recorder));
    auto* button = Widget<Button>("Button", {100, 100, 200, 80});
    auto* sound = button->GetGameObject()->AddComponent<ButtonSound>();
    sound->Clip = std::make_shared<const AudioClip>("Click", 8000, 1, std::vector<int16_t>(800));
    sound->VolumeScale = 0.5f;
    Tap(Pixel(150, 120));
    ASSERT_EQ(audio->Played().size(), 1u);
    EXPECT_EQ(audio->Played()[0].Clip, sound->Clip);
    EXPECT_TRUE(audio->Played()[0].OneShot);
    EXPECT_FLOAT_EQ(audio->Played()[0].Volume, 0.5f);
    button->Interactable = false;
    Tap(Pixel(150, 120));
    // The count stays at 1, so the tap on the disabled button played nothing.
    EXPECT_EQ(audio->Played().size(), 1u);

    auto* slider = Widget<Slider>("Slider", {0, 300, 200, 20});
    // The value is set without a change event, so the readout has to take its first 25% from the
    // slider itself.
    slider->SetValueWithoutNotify(0.25f);
    auto* fill = Element("Fill", {0, 0, 10, 10})->AddComponent<Image>();
    auto* label = Element("Label", {0, 0, 10, 10})->AddComponent<Text>();
    auto* readout = Element("Readout", {0, 0, 10, 10})->AddComponent<SliderReadout>();
    readout->Source = slider;
    readout->Fill = fill;
    readout->Label = label;
    readout->Format = "Effects {}%";
    engine->Step();
    EXPECT_EQ(label->Value, "Effects 25%");
    EXPECT_FLOAT_EQ(fill->FillAmount, 0.25f);
    // The slider spans x from 0 to 200, so a tap at 150 sets 150 / 200 = 0.75, and label and bar
    // must both follow.
    Tap(Pixel(150, 310));
    EXPECT_EQ(label->Value, "Effects 75%");
    EXPECT_FLOAT_EQ(fill->FillAmount, 0.75f);
}

}  // namespace
}  // namespace deckstar::test
