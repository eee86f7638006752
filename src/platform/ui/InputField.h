#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/util/Event.h"

namespace deckstar {

enum class InputContentType { Standard, Password, IntegerNumber, EmailAddress };

// A one-line text entry. A tap gives it the focus and places the caret; dragging selects.
// Typed text (keyboard or IME) replaces the selection at the caret; Backspace and Delete
// remove the selection or one character; Left, Right, Home and End move the caret (with
// Shift they select, with Control they jump words); Control+A selects all and Control+C,
// X and V copy, cut and paste. Tab (Shift+Tab) moves the focus to the next (previous) field.
// Enter, Escape or a tap elsewhere ends the edit (OnEndEdit).
// ReadOnly keeps the text as it is (a locked field still shows it and can be copied from).
// A Password field shows one '*' per character and is never copied. What is typed is never
// read as markup. Positions are counted in characters (code points).
class InputField : public Selectable {
public:
    DECKSTAR_COMPONENT(InputField, Selectable)

    std::string Text;
    bool ReadOnly = false;
    InputContentType ContentType = InputContentType::Standard;
    int CharacterLimit = 0;  // characters; 0 = no limit
    Ref<::deckstar::Text> TextComponent;
    Ref<Graphic> Placeholder;
    Color CaretColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color SelectionColor{0.35f, 0.6f, 1.0f, 0.45f};
    float CaretBlinkRate = 0.53f;  // seconds shown, then as long hidden; 0 = steady
    bool ActivateOnStart = false;  // takes the focus before its first frame (a form's first field)

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    // Raises OnValueChanged when the text changes (limit and content type are not applied:
    // the caller sets what it means). The caret goes to the end.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool IsFocused() const { return focused_; }
    // Takes or gives up the focus through the interface, as a tap would.
    void ActivateInputField();
    void DeactivateInputField();

    int CaretPosition() const;
    int SelectionAnchor() const;
    // Moves the caret (clamped), collapsing the selection unless extend.
    void SetCaretPosition(int position, bool extend = false);
    void SelectAll();
    std::string SelectedText() const;

    // What the text element shows: masked for passwords, with the IME composition at the caret.
    std::string DisplayText() const;
    // Applies one frame's keys and typed text, in order, and the current IME composition; the
    // interface calls it for the focused field.
    void ProcessKeyboard(const std::vector<KeyEvent>& keys, const std::string& composition = {},
                         int compositionCursor = 0);

    // +1 after Tab, -1 after Shift+Tab, else 0; cleared by reading (the interface moves the focus).
    int TakeTabRequest();

    void Start() override;
    void OnPointerDown(Vector2 point) override;
    void OnPointerDrag(Vector2 point) override;
    void OnPointerClick() override {}
    void OnSelect() override;
    void OnDeselect() override;
    void RefreshVisuals() override;

private:
    bool Accepts(std::string_view codePoint, std::size_t length) const;
    bool HasSelection() const { return caret_ != anchor_; }
    void DeleteSelection();
    void Insert(std::string_view typed);
    void MoveCaret(std::size_t to, bool extend);
    void HandleKey(const KeyEvent& key, bool& endEdit);
    // Byte offset into Text of a character count, and back.
    std::size_t ByteOffset(int position) const;
    // Byte offset into Text nearest a point of the canvas, from where the text was last drawn.
    std::optional<std::size_t> OffsetAtPoint(Vector2 point) const;
    std::size_t DisplayOffset(std::size_t byteOffset) const;

    bool focused_ = false;
    std::size_t caret_ = 0;   // bytes into Text, on a code point boundary
    std::size_t anchor_ = 0;  // the other end of the selection
    std::string composition_;
    int compositionCursor_ = 0;
    float blinkStart_ = 0.0f;
    int tabRequest_ = 0;
};

}  // namespace deckstar
