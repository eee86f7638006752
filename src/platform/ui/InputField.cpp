#include "platform/ui/InputField.h"

#include "platform/core/EnumNames.h"
#include "platform/ui/InterfaceFrame.h"
#include "platform/ui/TextLayout.h"

namespace deckstar {

DECKSTAR_ENUM(InputContentType, Standard, Password, IntegerNumber, EmailAddress)
DECKSTAR_REGISTER(InputField, DECKSTAR_FIELD(Text), DECKSTAR_FIELD(ReadOnly), DECKSTAR_FIELD(ContentType),
                  DECKSTAR_FIELD(CharacterLimit), DECKSTAR_FIELD(TextComponent), DECKSTAR_FIELD(Placeholder))

namespace {

std::size_t CountCodePoints(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += TextLayout::CodePointLength(s, i)) ++n;
    return n;
}

// Start of the last code point.
std::size_t LastCodePoint(std::string_view s) {
    std::size_t i = 0;
    std::size_t last = 0;
    while (i < s.size()) {
        last = i;
        i += TextLayout::CodePointLength(s, i);
    }
    return last;
}

}  // namespace

void InputField::SetText(std::string text) {
    if (text == Text) return;
    Text = std::move(text);
    RefreshVisuals();
    OnValueChanged.Invoke(Text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Text = std::move(text);
    RefreshVisuals();
}

void InputField::ActivateInputField() {
    if (IsInteractable()) InterfaceFrame::SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (focused_) InterfaceFrame::SetFocus(nullptr);
}

void InputField::OnSelect() {
    focused_ = true;
    RefreshVisuals();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    focused_ = false;
    RefreshVisuals();
    OnEndEdit.Invoke(Text);
}

std::size_t InputField::Length() const { return CountCodePoints(Text); }

bool InputField::Accepts(std::string_view cp, std::size_t position) const {
    if (cp.size() == 1 && static_cast<unsigned char>(cp[0]) < 0x20) return false;  // control characters
    if (cp == "\x7f") return false;
    if (CharacterLimit > 0 && Length() >= static_cast<std::size_t>(CharacterLimit)) return false;
    switch (ContentType) {
        case InputContentType::IntegerNumber:
            return (cp[0] >= '0' && cp[0] <= '9') || (cp == "-" && position == 0);
        case InputContentType::EmailAddress:
            return cp != " ";
        default:
            return true;
    }
}

void InputField::ProcessKeyboard(const std::vector<KeyEvent>& keys, const std::string& typed) {
    if (!focused_) return;
    std::string before = Text;
    bool end = false;
    if (!ReadOnly) {
        for (std::size_t i = 0; i < typed.size();) {
            std::size_t n = TextLayout::CodePointLength(typed, i);
            std::string_view cp(typed.data() + i, n);
            if (Accepts(cp, Text.size())) Text.append(cp);
            i += n;
        }
    }
    for (const KeyEvent& key : keys) {
        if (!key.Pressed) continue;
        if (key.KeyCode == Key::Backspace && !ReadOnly && !Text.empty()) {
            Text.erase(LastCodePoint(Text));
        } else if (key.KeyCode == Key::Return || key.KeyCode == Key::KeypadEnter || key.KeyCode == Key::Escape) {
            end = !key.Repeat;
        }
    }
    if (Text != before) {
        RefreshVisuals();
        OnValueChanged.Invoke(Text);
    }
    if (end) DeactivateInputField();
}

std::string InputField::DisplayText() const {
    std::string shown = ContentType == InputContentType::Password ? std::string(Length(), '*') : Text;
    if (focused_ && !ReadOnly) shown += '|';
    return shown;
}

void InputField::RefreshVisuals() {
    Selectable::RefreshVisuals();
    if (::deckstar::Text* text = TextComponent.Get()) {
        text->RichText = false;
        text->SetText(DisplayText());
    }
    if (Graphic* placeholder = Placeholder.Get()) placeholder->SetEnabled(Text.empty() && !focused_);
}

}  // namespace deckstar
