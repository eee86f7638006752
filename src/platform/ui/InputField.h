#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/util/Event.h"

namespace deckstar {

enum class InputContentType { Standard, Password, IntegerNumber, EmailAddress };

// A one-line text entry. A tap gives it the focus; typed text is appended and Backspace
// removes the last character; Enter, Escape or a tap elsewhere ends the edit (OnEndEdit).
// ReadOnly keeps the text as it is (a locked field still shows it). A Password field shows
// one '*' per character. What is typed is never read as markup.
class InputField : public Selectable {
public:
    DECKSTAR_COMPONENT(InputField, Selectable)

    std::string Text;
    bool ReadOnly = false;
    InputContentType ContentType = InputContentType::Standard;
    int CharacterLimit = 0;  // characters; 0 = no limit
    Ref<::deckstar::Text> TextComponent;
    Ref<Graphic> Placeholder;

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    // Raises OnValueChanged when the text changes (limit and content type are not applied:
    // the caller sets what it means).
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return focused_; }
    // Takes or gives up the focus through the interface, as a tap would.
    void ActivateInputField();
    void DeactivateInputField();

    // What the text element shows (masked for passwords, with the caret while focused).
    std::string DisplayText() const;
    // Applies one frame's keys and typed text; the interface calls it for the focused field.
    void ProcessKeyboard(const std::vector<KeyEvent>& keys, const std::string& typed);

    void OnPointerClick() override {}
    void OnSelect() override;
    void OnDeselect() override;
    void RefreshVisuals() override;

private:
    bool Accepts(std::string_view codePoint, std::size_t position) const;
    std::size_t Length() const;
    bool focused_ = false;
};

}  // namespace deckstar
