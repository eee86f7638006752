/*
 * Exercises the interactive widgets end to end: injected pointer, key and text events go through
 * an engine step, and the tests read back widget state, callbacks and pointer capture. Positions
 * are canvas points converted to window pixels at scale 1, except where the window size itself is
 * tested. Two derived fixtures hold a button with a click counter and an input field with its
 * label, placeholder and logs of change and end-of-edit events. Events queued before a step are
 * handled in that step, so where a test steps decides whether things happen in one frame or across
 * several.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Object.h"
#include "platform/input/Clipboard.h"
#include "platform/render/DrawList.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace deckstar::test {
namespace {

class ButtonTest : public UiTest {
protected:
    // The base setup must run first, because widgets are created under the canvas it makes.
    void SetUp() override {
        UiTest::SetUp();
        button = Widget<Button>("Button", {100, 100, 200, 80});
        button->OnClick.Add([this] { ++clicks; });
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapOnTheButtonClicksOnce) {
    Tap(Pixel(150, 120));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::PointerOverUi());
    // A further frame without input must not repeat the click.
    engine->Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressAndReleaseAcrossFramesClickWhenBothLandOnIt) {
    Press(Pixel(150, 120));
    EXPECT_EQ(button->State(), SelectionState::Pressed);
    EXPECT_EQ(button->Target()->StateTint(), button->PressedColor);
    EXPECT_EQ(clicks, 0);
    // The button spans x 100 to 300 and y 100 to 180, so this is close to the corner opposite the
    // press: any point on the same button completes the click.
    Release(Pixel(299, 179));
    EXPECT_EQ(clicks, 1);

    // Dragged off before release: no click.
    Press(Pixel(150, 120));
    Input::InjectPointer(PointerAction::Move, Pixel(400, 400));
    Release(Pixel(400, 400));
    EXPECT_EQ(clicks, 1);

    // Pressed elsewhere, released on it: no click either.
    Press(Pixel(10, 10));
    Release(Pixel(150, 120));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NonInteractableButtonTakesTheTapButDoesNotClick) {
    button->SetInteractable(false);
    Tap(Pixel(150, 120));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Input::PointerOverUi());  // the world still does not get it
    EXPECT_EQ(button->State(), SelectionState::Disabled);
    EXPECT_EQ(button->Target()->StateTint(), button->DisabledColor);
    // Pressing from code obeys the same lock as a tap, and works again once the button is
    // interactable.
    button->Press();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ButtonDisabledWhileHeldEndsWithoutClick) {
    Press(Pixel(150, 120));
    button->SetInteractable(false);
    // This frame, run while the button is disabled, ends the hold. Enabling it again before the
    // release does not bring the hold back.
    engine->Step();
    button->SetInteractable(true);
    Release(Pixel(150, 120));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TapOutsideEveryWidgetReachesTheWorld) {
    Tap(Pixel(10, 900));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Input::PointerOverUi());
    // The press is still reported; only the flag that marks it as belonging to the interface stays
    // off.
    EXPECT_TRUE(Input::PointerDown());
}

// The element drawn last is on top and takes the tap.
TEST_F(ButtonTest, HitTestingFollowsDrawingOrder) {
    // The cover spans x 150 to 350 and overlaps the button from 150 to 300, so x = 200 hits both
    // and x = 120 only the button.
    auto* cover = Widget<Button>("Cover", {150, 100, 200, 80});
    int coverClicks = 0;
    cover->OnClick.Add([&] { ++coverClicks; });
    Tap(Pixel(200, 120));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(coverClicks, 1);
    Tap(Pixel(120, 120));  // only the first button is there
    EXPECT_EQ(clicks, 1);

    // Siblings are drawn in index order, so index 0 puts the cover under the button without moving
    // it.
    cover->GetGameObject()->GetTransform().SetSiblingIndex(0);  // now drawn beneath
    Tap(Pixel(200, 120));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(coverClicks, 1);
}

TEST_F(ButtonTest, ChildGraphicsAndGroupsDecideWhatATapReaches) {
    // A label on the button: the tap goes through it to the button.
    GameObject* label = Element("Label", {0, 0, 200, 80}, button->GetGameObject());
    label->AddComponent<Image>();
    Tap(Pixel(150, 120));
    EXPECT_EQ(clicks, 1);

    // A cover that does not catch the pointer lets the tap through.
    GameObject* cover = Element("Cover", {0, 0, 540, 960});
    Image* coverImage = cover->AddComponent<Image>();
    coverImage->RaycastTarget = false;
    Tap(Pixel(150, 120));
    EXPECT_EQ(clicks, 2);

    // A catching cover blocks it.
    coverImage->RaycastTarget = true;
    Tap(Pixel(150, 120));
    EXPECT_EQ(clicks, 2);

    // A group that does not block makes the cover transparent to taps again.
    auto* group = cover->AddComponent<CanvasGroup>();
    // The image's own flag is still on here, so it is the group that lets the tap through.
    group->BlocksRaycasts = false;
    Tap(Pixel(150, 120));
    EXPECT_EQ(clicks, 3);

    // A non-interactable group over the button locks it.
    auto* buttonGroup = button->GetGameObject()->AddComponent<CanvasGroup>();
    // The button's own flag is untouched; IsInteractable must take the group into account as well.
    buttonGroup->Interactable = false;
    Tap(Pixel(150, 120));
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(button->IsInteractable());

    // Hidden objects are neither drawn nor hit.
    buttonGroup->Interactable = true;
    button->GetGameObject()->SetActive(false);
    Tap(Pixel(150, 120));
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(Input::PointerOverUi());
}

TEST_F(ButtonTest, CanvasScalesWithTheWindow) {
    // Twice the reference size gives scale 2. The old pixel (150, 840) now maps to canvas (75,
    // 540), well off the button. The button's top edge at canvas y 180 lands at window y 1920 -
    // 360 = 1560, and its size doubles to 400x160.
    Screen::SetSize(1080, 1920);
    Tap({300, 1920 - 240});  // canvas (150, 120) at twice the size
    EXPECT_EQ(clicks, 1);
    Tap({150, 960 - 120});  // the old pixel is now outside it
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->GetComponent<RectTransform>()->ScreenRect(), Rect(200, 1920 - 360, 400, 160));
}

TEST_F(ButtonTest, ScaledParentsScaleTheirChildren) {
    GameObject* panel = Element("Panel", {0, 0, 400, 400});
    auto* rt = panel->GetComponent<RectTransform>();
    rt->Pivot = {0, 0};
    GameObject* child = Element("Child", {100, 100, 100, 100}, panel);
    // The scale works about the panel's pivot, its lower-left corner at the origin, so the child's
    // offset shrinks along with its size: 100 * 0.5 = 50 for both. Hit testing must use this
    // scaled rectangle, which ends at 100.
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(child->GetComponent<RectTransform>()->CanvasRect(), Rect(50, 50, 50, 50));
    child->AddComponent<Image>();
    auto* childButton = child->AddComponent<Button>();
    int n = 0;
    childButton->OnClick.Add([&] { ++n; });
    Tap(Pixel(60, 60));
    EXPECT_EQ(n, 1);
    Tap(Pixel(150, 150));  // where it would be unscaled
    EXPECT_EQ(n, 1);
}

TEST_F(UiTest, SliderFollowsPressAndDrag) {
    auto* slider = Widget<Slider>("Slider", {100, 100, 200, 20});
    // The fill has no size of its own; the slider shows its value by moving the fill's maximum
    // anchor.
    GameObject* fill = Element("Fill", {0, 0, 0, 0}, slider->GetGameObject());
    slider->FillRect = fill->GetComponent<RectTransform>();
    std::vector<float> values;
    slider->OnValueChanged.Add([&](float v) { values.push_back(v); });

    // The slider starts at x = 100 and is 200 wide, so 150 gives 50 / 200 = 0.25.
    Press(Pixel(150, 110));
    EXPECT_FLOAT_EQ(slider->Value, 0.25f);
    Input::InjectPointer(PointerAction::Move, Pixel(250, 500));  // off the slider while held
    // While held, the drag follows x alone, so the pointer may leave the slider: (250 - 100) / 200
    // = 0.75. Further right, at 900, the value is held at 1.
    engine->Step();
    EXPECT_FLOAT_EQ(slider->Value, 0.75f);
    Input::InjectPointer(PointerAction::Move, Pixel(900, 500));
    Release(Pixel(900, 500));
    EXPECT_FLOAT_EQ(slider->Value, 1.0f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->AnchorMax.x, 1.0f);

    // Moving without a press does nothing.
    Input::InjectPointer(PointerAction::Move, Pixel(120, 110));
    engine->Step();
    EXPECT_FLOAT_EQ(slider->Value, 1.0f);

    slider->SetValue(1.0f);  // unchanged: no event
    // Out-of-range values are limited first, so -3 becomes 0 and raises the fourth and last event.
    // The silent setter below still moves the fill.
    slider->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->Value, 0.0f);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->AnchorMax.x, 0.5f);
}

TEST_F(UiTest, SliderRangeWholeNumbersAndDirection) {
    auto* slider = Widget<Slider>("Slider", {0, 0, 100, 100});
    slider->MinValue = 0;
    slider->MaxValue = 10;
    slider->WholeNumbers = true;
    slider->Direction = SliderDirection::BottomToTop;
    // Measured from the bottom, 34 of 100 is 3.4 on the 0 to 10 range and rounds to 3.
    Tap(Pixel(50, 34));
    EXPECT_FLOAT_EQ(slider->Value, 3.0f);
    slider->Direction = SliderDirection::RightToLeft;
    // From right to left, x = 90 is a tenth of the way: value 1.
    Tap(Pixel(90, 50));
    EXPECT_FLOAT_EQ(slider->Value, 1.0f);
    slider->Interactable = false;
    // Were the slider still interactable, this tap would set 9.
    Tap(Pixel(10, 50));
    EXPECT_FLOAT_EQ(slider->Value, 1.0f);
}

class InputFieldTest : public UiTest {
protected:
    // Both logs are filled by callbacks, so the tests can check the order and number of events as
    // well as the final text.
    void SetUp() override {
        UiTest::SetUp();
        field = Widget<InputField>("Field", {100, 100, 300, 50});
        GameObject* label = Element("Text", {0, 0, 300, 50}, field->GetGameObject());
        text = label->AddComponent<Text>();
        field->TextComponent = text;
        GameObject* hint = Element("Placeholder", {0, 0, 300, 50}, field->GetGameObject());
        placeholder = hint->AddComponent<Text>();
        field->Placeholder = placeholder;
        field->OnValueChanged.Add([this](const std::string& v) { changes.push_back(v); });
        field->OnEndEdit.Add([this](const std::string& v) { ends.push_back(v); });
    }
    void Type(const std::string& s) {
        Input::InjectText(s);
        engine->Step();
    }
    // This method hides the type of the same name, so the parameter needs the qualified type.
    // Key::Tab and the like still resolve, because a name before :: is never looked up as a
    // function. Down and up are handled in one step.
    void Key(deckstar::Key k, KeyModifiers modifiers = {}) {
        Input::InjectKey(k, true, false, modifiers);
        Input::InjectKey(k, false, false, modifiers);
        engine->Step();
    }
    // The flags start with Shift and then Control.
    static constexpr KeyModifiers Shift{true, false, false};
    static constexpr KeyModifiers Control{false, true, false};
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEnterEndsTheEdit) {
    Type("ignored");
    EXPECT_EQ(field->Text, "");
    Tap(Pixel(150, 120));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(placeholder->Enabled());
    // Text injected at once gives one change event, however many characters it has. The accented
    // letter takes two bytes, and one Backspace must remove both.
    Type("p\xC3\xA9");
    Type("t");
    EXPECT_EQ(field->Text, "p\xC3\xA9t");
    Key(Key::Backspace);
    Key(Key::Backspace);
    EXPECT_EQ(field->Text, "p");
    EXPECT_EQ(text->Value, "p");
    EXPECT_TRUE(text->Caret().Active);
    EXPECT_EQ(text->Caret().Position, 1u);
    Key(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(text->Caret().Active);
    EXPECT_EQ(changes, (std::vector<std::string>{"p\xC3\xA9", "p\xC3\xA9t", "p\xC3\xA9", "p"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"p"}));
    // The Return above ended the edit, so this key no longer has a field to act on.
    Key(Key::Backspace);  // not focused any more
    EXPECT_EQ(field->Text, "p");
}

TEST_F(InputFieldTest, TapElsewhereEndsTheEditOnce) {
    Tap(Pixel(150, 120));
    Type("ab");
    Tap(Pixel(10, 900));
    // The second tap finds no edit left to end, so only one end event is logged.
    Tap(Pixel(10, 900));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"ab"}));
    EXPECT_EQ(InterfaceFrame::Focused(), nullptr);
}

TEST_F(InputFieldTest, ReadOnlyFieldKeepsItsText) {
    field->SetTextWithoutNotify("locked@example.com");
    field->ReadOnly = true;
    Tap(Pixel(150, 120));
    Type("x");
    Key(Key::Backspace);
    EXPECT_EQ(field->Text, "locked@example.com");
    EXPECT_EQ(text->Value, "locked@example.com");
    EXPECT_FALSE(text->Caret().CaretVisible);  // no caret on a locked field
    // The silent setter and the rejected input must both leave the change log empty.
    EXPECT_TRUE(changes.empty());
}

TEST_F(InputFieldTest, PasswordIsMaskedAndTypedMarkupIsLiteral) {
    field->ContentType = InputContentType::Password;
    Tap(Pixel(150, 120));
    Type("s\xC3\xA9<b>");
    EXPECT_EQ(field->Text, "s\xC3\xA9<b>");
    // The mask counts characters, not bytes: the six bytes typed are five characters.
    EXPECT_EQ(field->DisplayText(), "*****");
    field->ContentType = InputContentType::Standard;
    field->SetText("<color=red>x</color>");
    // With rich text off on the label, markup in a field is shown as typed instead of colouring
    // it.
    EXPECT_FALSE(text->RichText);
    EXPECT_EQ(text->Value, "<color=red>x</color>");
}

TEST_F(InputFieldTest, LimitAndContentTypeFilterTyping) {
    field->CharacterLimit = 3;
    field->ContentType = InputContentType::IntegerNumber;
    Tap(Pixel(150, 120));
    // The letter and the tab are filtered out and do not use up the limit: "-", "1" and "2" fill
    // the three places, and "3" and "4" are refused.
    Type("-1a2\t34");
    EXPECT_EQ(field->Text, "-12");
    field->ContentType = InputContentType::EmailAddress;
    // A limit of 0 means no limit. For the address type the space and the line break are dropped.
    field->CharacterLimit = 0;
    field->SetTextWithoutNotify("");
    Type("a b\n@c");
    EXPECT_EQ(field->Text, "ab@c");
}

TEST_F(InputFieldTest, NonInteractableFieldCannotTakeTheFocus) {
    field->Interactable = false;
    Tap(Pixel(150, 120));
    EXPECT_FALSE(field->IsFocused());
    field->Interactable = true;
    field->ActivateInputField();
    EXPECT_TRUE(field->IsFocused());
    field->GetGameObject()->SetActive(false);  // hidden while focused: the edit ends
    // The field notices that it was hidden during this step; it gives up the focus and reports the
    // end of the edit once.
    engine->Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, CaretAndSelectionEditInsideTheText) {
    Tap(Pixel(150, 120));
    Type("hello world");
    Key(Key::Left, Control);  // to the start of "world"
    EXPECT_EQ(field->CaretPosition(), 6);
    // From 6 the caret steps back to 5, right after "hello", where the comma belongs.
    Key(Key::Left);
    Type(",");
    EXPECT_EQ(field->Text, "hello, world");
    Key(Key::Home);
    Key(Key::Right, Shift);
    Key(Key::Right, Shift);
    EXPECT_EQ(field->SelectedText(), "he");
    EXPECT_EQ(text->Caret().SelectionBegin, 0u);
    EXPECT_EQ(text->Caret().SelectionEnd, 2u);
    Type("J");  // typing replaces the selection
    EXPECT_EQ(field->Text, "Jllo, world");
    // The caret stands after the "J", so Delete removes the first "l" behind it.
    Key(Key::Delete);
    EXPECT_EQ(field->Text, "Jlo, world");
    Key(Key::End);
    Key(Key::Home, Shift);
    EXPECT_EQ(field->SelectedText(), "Jlo, world");
    Key(Key::Right);  // an arrow without Shift collapses to the selection's end
    EXPECT_EQ(field->CaretPosition(), 10);
    EXPECT_EQ(field->SelectedText(), "");

    // Keys and typed text of one frame apply in the order they came.
    Input::InjectKey(Key::Backspace, true);
    Input::InjectText("D");
    Input::InjectKey(Key::Left, true);
    Input::InjectText("!");
    engine->Step();
    EXPECT_EQ(field->Text, "Jlo, worl!D");
    EXPECT_EQ(changes.back(), "Jlo, worl!D");
}

TEST_F(InputFieldTest, ClipboardCopiesCutsAndPastesButNeverAPassword) {
    // Even with no provider set, text put on the clipboard below can be read back.
    Clipboard::SetProvider(nullptr, nullptr);
    Tap(Pixel(150, 120));
    Type("one two");
    Key(Key::A, Control);
    Key(Key::C, Control);
    EXPECT_EQ(Clipboard::GetText(), "one two");
    // With everything selected this lands at the very start, so the word selection that follows
    // takes "one" without the blank after it, and the cut leaves " two".
    Key(Key::Left, Control);
    Key(Key::Right, {true, true, false});  // select "one"
    Key(Key::X, Control);
    EXPECT_EQ(Clipboard::GetText(), "one");
    EXPECT_EQ(field->Text, " two");
    Key(Key::End);
    Key(Key::V, Control);
    EXPECT_EQ(field->Text, " twoone");

    Clipboard::SetText("line\nbreak");
    Key(Key::V, Control);  // a pasted line break is not typed
    EXPECT_EQ(field->Text, " twoonelinebreak");

    field->ContentType = InputContentType::Password;
    Clipboard::SetText("kept");
    Key(Key::A, Control);
    Key(Key::C, Control);
    Key(Key::X, Control);
    // On a password field both keys do nothing: the clipboard keeps its earlier text and the cut
    // removes nothing.
    EXPECT_EQ(Clipboard::GetText(), "kept");
    EXPECT_EQ(field->Text, " twoonelinebreak");
    // The clipboard is shared state, so it is emptied for the tests that follow.
    Clipboard::SetText("");
}

TEST_F(InputFieldTest, ImeCompositionShowsAtTheCaretUntilCommitted) {
    Tap(Pixel(150, 120));
    Type("ab");
    Key(Key::Left);
    Input::InjectComposition("\xE3\x81\x8B", 3);  // one character still being composed
    engine->Step();
    EXPECT_EQ(field->Text, "ab");
    // The literal is split because "b" is a hex digit and would be read as part of the escape
    // before it.
    EXPECT_EQ(text->Value, "a\xE3\x81\x8B" "b");
    // Caret offsets count bytes: the composed character takes three, so after "a" it runs from 1
    // to 4, with the caret behind it.
    EXPECT_EQ(text->Caret().UnderlineBegin, 1u);
    EXPECT_EQ(text->Caret().UnderlineEnd, 4u);
    EXPECT_EQ(text->Caret().Position, 4u);
    // The one event comes from typing "ab".
    EXPECT_EQ(changes.size(), 1u);  // composing is not a change of the text
    Input::InjectText("\xE6\xBC\xA2");  // committed as another character
    engine->Step();
    EXPECT_EQ(field->Text, "a\xE6\xBC\xA2" "b");
    EXPECT_EQ(text->Value, field->Text);
    // An empty underline range means that nothing is being composed any more.
    EXPECT_EQ(text->Caret().UnderlineEnd, text->Caret().UnderlineBegin);
    // While a field has the focus the platform is told where it is, for the IME's candidates.
    ASSERT_TRUE(Input::TextInputArea().has_value());
    // The area is in window pixels with y down: the field's top edge at canvas y 150 lies at 960 -
    // 150 = 810.
    EXPECT_EQ(*Input::TextInputArea(), Rect(100, 960 - 150, 300, 50));
    Key(Key::Return);
    EXPECT_FALSE(Input::TextInputArea().has_value());
}

TEST_F(InputFieldTest, TabMovesTheFocusThroughTheFieldsInDrawingOrder) {
    // Both new fields are created after the first and so come later in the drawing order that Tab
    // follows.
    auto* second = Widget<InputField>("Second", {100, 200, 300, 50});
    auto* locked = Widget<InputField>("Locked", {100, 300, 300, 50});
    locked->Interactable = false;
    Tap(Pixel(150, 120));
    Type("name");
    Key(Key::Tab);
    EXPECT_TRUE(second->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"name"}));
    Type("x");
    EXPECT_EQ(second->Text, "x");
    EXPECT_EQ(field->Text, "name");
    Key(Key::Tab);  // past the locked field, round to the first
    EXPECT_TRUE(field->IsFocused());
    // Backwards from the first field the focus wraps to the end, skips the locked field again and
    // lands on the second.
    Key(Key::Tab, Shift);
    EXPECT_TRUE(second->IsFocused());
}

TEST_F(InputFieldTest, TapAndDragPlaceTheCaretUnderThePointer) {
    // The pixel positions below come from real glyph widths, so the test needs a font.
    if (!FontLibrary::Available()) GTEST_SKIP() << "no interface font installed";
    auto draw = [&] {
        DrawList list;
        InterfaceFrame::Render(list, backend);
    };
    text->FontSize = 20;
    Tap(Pixel(150, 120));
    Type("abcdefgh");
    draw();
    // Gives the x just after a prefix: the field's left edge plus the measured width. The tests
    // aim one pixel to either side, so the nearest gap between characters is clear.
    auto x = [](const char* prefix) { return 100 + FontLibrary::Measure(prefix, 20); };
    Tap(Pixel(x("abc") + 1, 120));
    EXPECT_EQ(field->CaretPosition(), 3);
    // The press puts one end of the selection after "a" and the drag puts the other after "abcde",
    // which leaves "bcde" between them.
    Press(Pixel(x("a") - 1, 120));
    Input::InjectPointer(PointerAction::Move, Pixel(x("abcde") + 1, 120));
    engine->Step();
    Release(Pixel(x("abcde") + 1, 120));
    EXPECT_EQ(field->SelectedText(), "bcde");
    EXPECT_TRUE(field->IsFocused());
}

TEST_F(UiTest, GridLayoutGroupPlacesActiveChildren) {
    GameObject* grid = Element("Grid", {20, 100, 300, 300});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->CellSize = {100, 50};
    layout->Spacing = {10, 10};
    layout->Constraint = GridConstraint::FixedColumnCount;
    layout->ConstraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(Element("Cell" + std::to_string(i), {0, 0, 1, 1}, grid)->GetComponent<RectTransform>());
    cells[1]->GetGameObject()->SetActive(false);
    // The layout runs within the step and replaces the 1x1 rectangles given above. The hidden
    // child takes no slot, so the third cell moves up into the second column at 20 + 100 + 10 =
    // 130. The grid's top is 400, so the rows start at 400 - 50 = 350 and 350 - 60 = 290.
    engine->Step();
    EXPECT_EQ(cells[0]->CanvasRect(), Rect(20, 350, 100, 50));
    EXPECT_EQ(cells[2]->CanvasRect(), Rect(130, 350, 100, 50));
    EXPECT_EQ(cells[3]->CanvasRect(), Rect(20, 290, 100, 50));
}

TEST_F(UiTest, DestroyedWidgetUnderThePressIsForgotten) {
    auto* button = Widget<Button>("Button", {0, 0, 100, 100});
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    Press(Pixel(50, 50));
    Destroy(button->GetGameObject());
    // The object goes away between press and release, so the release must not reach it through a
    // remembered press target, and nothing is left under the pointer.
    engine->Step();
    Release(Pixel(50, 50));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Input::PointerOverUi());
}

}  // namespace
}  // namespace deckstar::test
