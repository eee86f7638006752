/*
 * Edits a string through a caret and an anchor, both byte offsets into Text that are equal when
 * nothing is selected. ProcessKeyboard runs a frame's keys through HandleKey, then refreshes the
 * visuals and raises the events once for the whole batch. RefreshVisuals translates the stored
 * offsets into those of the displayed string, which differs from Text for passwords and during IME
 * composition. Focus is requested from InterfaceFrame, while OnSelect and OnDeselect keep the
 * field's own focused state.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnumNames.h"
#include "platform/core/Time.h"
#include "platform/input/Clipboard.h"
#include "platform/ui/InterfaceFrame.h"
#include "platform/ui/TextLayout.h"

namespace deckstar {

DECKSTAR_ENUM(InputContentType, Standard, Password, IntegerNumber, EmailAddress)
DECKSTAR_REGISTER(InputField, DECKSTAR_FIELD(Text), DECKSTAR_FIELD(ReadOnly), DECKSTAR_FIELD(ContentType),
                  DECKSTAR_FIELD(CharacterLimit), DECKSTAR_FIELD(TextComponent), DECKSTAR_FIELD(Placeholder),
                  DECKSTAR_FIELD(CaretColor), DECKSTAR_FIELD(SelectionColor), DECKSTAR_FIELD(CaretBlinkRate),
                  DECKSTAR_FIELD(ActivateOnStart))

namespace {

// The string must start on a code point boundary, since each step trusts the length read at the
// current byte.
std::size_t CountCodePoints(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += TextLayout::CodePointLength(s, i)) ++n;
    return n;
}

// At or past the end it returns the size, so callers need no check of their own.
std::size_t NextBoundary(std::string_view s, std::size_t i) {
    return i >= s.size() ? s.size() : i + TextLayout::CodePointLength(s, i);
}

// Walks from the start and keeps the last boundary before i. For a one-byte character followed by
// a two-byte one, 3 gives 1, and 0 stays 0.
std::size_t PreviousBoundary(std::string_view s, std::size_t i) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < i && k < s.size(); k = NextBoundary(s, k)) at = k;
    return std::min(at, i);
}

// Only the space character separates words; a tab counts as part of one.
bool IsSpace(std::string_view s, std::size_t i) { return i < s.size() && s[i] == ' '; }

// Control+Left and Control+Right: to the start of this or the previous word, past the next one.
std::size_t WordLeft(std::string_view s, std::size_t i) {
    while (i > 0 && IsSpace(s, PreviousBoundary(s, i))) i = PreviousBoundary(s, i);
    while (i > 0 && !IsSpace(s, PreviousBoundary(s, i))) i = PreviousBoundary(s, i);
    // In "foo bar  " a start at 9 skips the spaces to 7, then the word to 4.
    return i;
}

std::size_t WordRight(std::string_view s, std::size_t i) {
    while (i < s.size() && IsSpace(s, i)) i = NextBoundary(s, i);
    while (i < s.size() && !IsSpace(s, i)) i = NextBoundary(s, i);
    // In "foo bar" a start at 3 skips the space, then the word, and ends at 7.
    return i;
}

// The nearest code point boundary at or before i.
std::size_t Aligned(std::string_view s, std::size_t i) {
    if (i >= s.size()) return s.size();
    // Boundaries are found by walking from the start, so an offset inside a character falls back
    // to that character's first byte.
    std::size_t at = 0;
    for (std::size_t k = 0; k <= i; k = NextBoundary(s, k)) {
        at = k;
        if (k >= s.size()) break;
    }
    return at;
}

}  // namespace

void InputField::SetText(std::string text) {
    // Setting the same text leaves the caret and selection where they are and raises no event.
    if (text == Text) return;
    SetTextWithoutNotify(std::move(text));
    OnValueChanged.Invoke(Text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Text = std::move(text);
    // The old offsets may lie past the end of the new text or inside one of its characters, so
    // both are reset.
    caret_ = anchor_ = Text.size();
    RefreshVisuals();
}

int InputField::TakeTabRequest() {
    int request = tabRequest_;
    tabRequest_ = 0;
    return request;
}

void InputField::Start() {
    if (ActivateOnStart) ActivateInputField();
}

void InputField::ActivateInputField() {
    if (IsInteractable()) InterfaceFrame::SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (focused_) InterfaceFrame::SetFocus(nullptr);
}

int InputField::CaretPosition() const { return static_cast<int>(CountCodePoints(std::string_view(Text).substr(0, caret_))); }
int InputField::SelectionAnchor() const { return static_cast<int>(CountCodePoints(std::string_view(Text).substr(0, anchor_))); }

std::size_t InputField::ByteOffset(int position) const {
    std::size_t i = 0;
    // A position past the last character stops at Text.size().
    for (int n = 0; n < position && i < Text.size(); ++n) i = NextBoundary(Text, i);
    return i;
}

void InputField::SetCaretPosition(int position, bool extend) { MoveCaret(ByteOffset(std::max(position, 0)), extend); }

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = Text.size();
    RefreshVisuals();
}

std::string InputField::SelectedText() const {
    std::size_t lo = std::min(caret_, anchor_);
    std::size_t hi = std::max(caret_, anchor_);
    return Text.substr(lo, hi - lo);
}

void InputField::MoveCaret(std::size_t to, bool extend) {
    // Aligning first keeps caret_ on a boundary, and a collapsed anchor copies the aligned value.
    caret_ = Aligned(Text, to);
    if (!extend) anchor_ = caret_;
    // Restarting the blink shows the caret at once after a move.
    blinkStart_ = Time::UnscaledTime();
    RefreshVisuals();
}

void InputField::OnSelect() {
    focused_ = true;
    caret_ = anchor_ = Text.size();
    composition_.clear();
    blinkStart_ = Time::UnscaledTime();
    RefreshVisuals();
}

void InputField::OnDeselect() {
    // Without this check a second deselect would raise OnEndEdit again.
    if (!focused_) return;
    focused_ = false;
    composition_.clear();
    anchor_ = caret_;
    RefreshVisuals();
    OnEndEdit.Invoke(Text);
}

std::optional<std::size_t> InputField::OffsetAtPoint(Vector2 point) const {
    const ::deckstar::Text* text = TextComponent.Get();
    std::optional<std::size_t> shown = text ? text->OffsetAt(point) : std::nullopt;
    if (!shown) return std::nullopt;
    // The text element shows DisplayText(): map its offset back into Text.
    if (ContentType == InputContentType::Password) return ByteOffset(static_cast<int>(*shown));
    // Without a composition the other content types display Text itself, so the offset only needs
    // aligning. A password shows one star per character, so there the offset is a character count.
    return Aligned(Text, *shown);
}

// The press that gives the focus comes here after OnSelect, so it too places the caret
// (a text not drawn yet keeps it at the end).
void InputField::OnPointerDown(Vector2 point) {
    Selectable::OnPointerDown(point);
    // A composition shifts the displayed offsets away from those in Text, so presses do not move
    // the caret while one is pending.
    if (!focused_ || !composition_.empty()) return;
    if (std::optional<std::size_t> at = OffsetAtPoint(point)) MoveCaret(*at, false);
}

void InputField::OnPointerDrag(Vector2 point) {
    if (!focused_ || !composition_.empty()) return;
    if (std::optional<std::size_t> at = OffsetAtPoint(point)) MoveCaret(*at, true);
}

bool InputField::Accepts(std::string_view cp, std::size_t length) const {
    if (cp.size() == 1 && static_cast<unsigned char>(cp[0]) < 0x20) return false;  // control characters
    if (cp == "\x7f") return false;
    // The length is the count before this character is added, so a limit of 5 accepts the fifth
    // and refuses the sixth.
    if (CharacterLimit > 0 && length >= static_cast<std::size_t>(CharacterLimit)) return false;
    switch (ContentType) {
        case InputContentType::IntegerNumber:
            // A minus is accepted only at the very start, and only if the text does not already
            // begin with one.
            return (cp[0] >= '0' && cp[0] <= '9') || (cp == "-" && caret_ == 0 && (Text.empty() || Text[0] != '-'));
        case InputContentType::EmailAddress:
            return cp != " ";
        default:
            return true;
    }
}

void InputField::DeleteSelection() {
    std::size_t lo = std::min(caret_, anchor_);
    std::size_t hi = std::max(caret_, anchor_);
    Text.erase(lo, hi - lo);
    caret_ = anchor_ = lo;
}

void InputField::Insert(std::string_view typed) {
    // Removing the selection before counting frees its room under the limit: in a full field of
    // five with two selected, two new characters fit.
    if (HasSelection()) DeleteSelection();
    std::size_t length = CountCodePoints(Text);
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t n = TextLayout::CodePointLength(typed, i);
        std::string_view cp(typed.data() + i, n);
        // A refused character is skipped and the rest still go in, so pasting "12a3" into an
        // integer field gives "123". The typed view must not point into Text, which changes during
        // this loop.
        if (Accepts(cp, length)) {
            Text.insert(caret_, cp);
            caret_ += n;
            ++length;
        }
        i += n;
    }
    anchor_ = caret_;
}

void InputField::HandleKey(const KeyEvent& key, bool& endEdit) {
    if (key.IsText()) {
        if (!ReadOnly) Insert(key.Text);
        return;
    }
    if (!key.Pressed) return;
    bool shift = key.Modifiers.Shift;
    bool control = key.Modifiers.Control;
    // Word jumps are disabled for passwords, where they would show the positions of spaces.
    bool secret = ContentType == InputContentType::Password;
    switch (key.KeyCode) {
        case Key::Backspace:
        case Key::Delete:
            if (ReadOnly) return;
            if (!HasSelection()) {
                bool back = key.KeyCode == Key::Backspace;
                // With nothing selected, the anchor moves to make a selection of one character or
                // word for DeleteSelection to remove. At the matching end of the text it stays put
                // and nothing is erased.
                anchor_ = back ? (control && !secret ? WordLeft(Text, caret_) : PreviousBoundary(Text, caret_))
                               : (control && !secret ? WordRight(Text, caret_) : NextBoundary(Text, caret_));
            }
            DeleteSelection();
            return;
        case Key::Left:
        case Key::Right: {
            bool left = key.KeyCode == Key::Left;
            std::size_t to;
            if (HasSelection() && !shift) {
                // A plain arrow collapses the selection to its own side without moving further:
                // for 2 to 5, Left goes to 2 and Right to 5.
                to = left ? std::min(caret_, anchor_) : std::max(caret_, anchor_);
            } else if (control && !secret) {
                to = left ? WordLeft(Text, caret_) : WordRight(Text, caret_);
            } else {
                to = left ? PreviousBoundary(Text, caret_) : NextBoundary(Text, caret_);
            }
            MoveCaret(to, shift);
            return;
        }
        case Key::Home:
        case Key::Up: MoveCaret(0, shift); return;
        case Key::End:
        case Key::Down: MoveCaret(Text.size(), shift); return;
        case Key::A:
            if (control) SelectAll();
            return;
        case Key::C:
        case Key::X:
            if (!control || !HasSelection() || secret) return;
            Clipboard::SetText(SelectedText());
            // Cutting in a read-only field still copies but removes nothing.
            if (key.KeyCode == Key::X && !ReadOnly) DeleteSelection();
            return;
        case Key::V:
            // Pasted text passes through Accepts like typed text, so line breaks and other control
            // characters are dropped.
            if (control && !ReadOnly) Insert(Clipboard::GetText());
            return;
        case Key::Tab:
            if (!key.Repeat) tabRequest_ = shift ? -1 : 1;
            return;
        case Key::Return:
        case Key::KeypadEnter:
        case Key::Escape:
            // Only a flag is set here, so the frame's remaining keys are still applied before the
            // edit ends.
            if (!key.Repeat) endEdit = true;
            return;
        default: return;
    }
}

void InputField::ProcessKeyboard(const std::vector<KeyEvent>& keys, const std::string& composition, int compositionCursor) {
    if (!focused_) return;
    // Comparing with a copy raises OnValueChanged at most once per call, and not at all when a
    // character is typed and deleted in the same frame.
    std::string before = Text;
    std::size_t caretBefore = caret_;
    std::size_t anchorBefore = anchor_;
    std::string compositionBefore = composition_;
    bool end = false;
    for (const KeyEvent& key : keys) {
        HandleKey(key, end);
        if (!focused_) return;  // a handler of ours moved the focus
    }
    composition_ = ReadOnly ? std::string() : composition;
    // The cursor is a byte offset into the composition; RefreshVisuals passes it to substr, which
    // throws if it is past the end.
    compositionCursor_ = std::clamp(compositionCursor, 0, static_cast<int>(composition_.size()));
    bool changed = Text != before;
    if (changed || caret_ != caretBefore || anchor_ != anchorBefore || composition_ != compositionBefore) {
        blinkStart_ = Time::UnscaledTime();
        RefreshVisuals();
    }
    // The change is reported before the edit ends. If a handler has already moved the focus,
    // DeactivateInputField finds the field unfocused and does nothing.
    if (changed) OnValueChanged.Invoke(Text);
    if (end) DeactivateInputField();
}

std::size_t InputField::DisplayOffset(std::size_t byteOffset) const {
    // With a one-byte and a two-byte character before the caret, byte offset 3 becomes display
    // offset 2.
    if (ContentType == InputContentType::Password) return CountCodePoints(std::string_view(Text).substr(0, byteOffset));
    return byteOffset;
}

std::string InputField::DisplayText() const {
    bool secret = ContentType == InputContentType::Password;
    std::string shown = secret ? std::string(CountCodePoints(Text), '*') : Text;
    if (!composition_.empty()) {
        std::string pending = secret ? std::string(CountCodePoints(composition_), '*') : composition_;
        shown.insert(DisplayOffset(caret_), pending);
    }
    return shown;
}

void InputField::RefreshVisuals() {
    Selectable::RefreshVisuals();
    if (::deckstar::Text* text = TextComponent.Get()) {
        text->RichText = false;
        text->SetText(DisplayText());
        TextCaret caret;
        caret.Active = focused_;
        if (focused_) {
            bool secret = ContentType == InputContentType::Password;
            std::size_t at = DisplayOffset(caret_);
            // Lengths are measured in displayed units, stars for a password and bytes otherwise.
            std::size_t pending = secret ? CountCodePoints(composition_) : composition_.size();
            std::size_t pendingCursor =
                secret ? CountCodePoints(std::string_view(composition_).substr(0, static_cast<std::size_t>(compositionCursor_)))
                       : static_cast<std::size_t>(compositionCursor_);
            // Offsets after the caret move right by the composition shown there.
            auto shown = [&](std::size_t byteOffset) {
                std::size_t d = DisplayOffset(byteOffset);
                // The comparison is strict because the composition is inserted at the caret
                // itself. With the caret at 2, the anchor at 4 and three pending bytes, the
                // selection is shown from 2 to 7.
                return byteOffset > caret_ ? d + pending : d;
            };
            caret.Position = at + pendingCursor;
            caret.SelectionBegin = shown(std::min(caret_, anchor_));
            caret.SelectionEnd = shown(std::max(caret_, anchor_));
            caret.UnderlineBegin = at;
            caret.UnderlineEnd = at + pending;
            caret.CaretColor = CaretColor;
            caret.SelectionColor = SelectionColor;
            float phase = Time::UnscaledTime() - blinkStart_;
            // At a rate of 0.53 the caret shows until 0.53 seconds, hides until 1.06, then
            // repeats. The phase is read only here, so the blink advances only when the visuals
            // are refreshed.
            caret.CaretVisible = !ReadOnly && (CaretBlinkRate <= 0.0f || std::fmod(phase, 2.0f * CaretBlinkRate) < CaretBlinkRate);
        }
        // Without focus the caret is still passed on, with Active false, so the text element gets
        // the inactive state.
        text->SetCaret(caret);
    }
    if (Graphic* placeholder = Placeholder.Get()) placeholder->SetEnabled(Text.empty() && !focused_ && composition_.empty());
}

}  // namespace deckstar
