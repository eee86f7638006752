/*
 * Turns presses and drags into a value between two limits and shows it by moving anchors. A
 * pointer position becomes a fraction of the rectangle, then a value through SetNormalizedValue
 * and SetValue, which updates the visuals before raising OnValueChanged. Drawing goes the other
 * way, from Value through NormalizedValue into the fill and handle anchors.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"

namespace deckstar {

DECKSTAR_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)
DECKSTAR_REGISTER(Slider, DECKSTAR_FIELD(Value), DECKSTAR_FIELD(MinValue), DECKSTAR_FIELD(MaxValue),
                  DECKSTAR_FIELD(WholeNumbers), DECKSTAR_FIELD(Direction), DECKSTAR_FIELD(FillRect),
                  DECKSTAR_FIELD(HandleRect))

float Slider::Constrain(float value) const {
    float lo = std::min(MinValue, MaxValue);
    float hi = std::max(MinValue, MaxValue);
    // NaN becomes the lower limit, because clamp would let it through.
    float v = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    return WholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    float v = Constrain(value);
    // An unchanged value stops here, so a drag within one whole-number step raises no further
    // events.
    if (v == Value) return;
    Value = v;
    RefreshVisuals();
    OnValueChanged.Invoke(Value);
}

void Slider::SetValueWithoutNotify(float value) {
    Value = Constrain(value);
    RefreshVisuals();
}

float Slider::NormalizedValue() const {
    if (MaxValue == MinValue) return 0.0f;
    // The limits may run backwards: MinValue 10, MaxValue 0 and Value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((Constrain(Value) - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(MinValue + (MaxValue - MinValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetFromPoint(Vector2 point) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    Rect r = rect->CanvasRect();
    bool horizontal = Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft;
    float length = horizontal ? r.Width : r.Height;
    if (length <= 0) return;
    float t = horizontal ? (point.x - r.X) / length : (point.y - r.Y) / length;
    // Right to left with X 100 and width 200, a press at 150 gives 0.25, flipped to 0.75.
    if (Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(Vector2 point) {
    Selectable::OnPointerDown(point);
    SetFromPoint(point);
}

void Slider::OnPointerDrag(Vector2 point) { SetFromPoint(point); }

void Slider::RefreshVisuals() {
    Selectable::RefreshVisuals();
    float t = NormalizedValue();
    bool horizontal = Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft;
    bool reversed = Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
    // The unary plus turns both lambdas into one function pointer type, which the conditional
    // needs.
    float& (*axis)(Vector2&) = horizontal ? +[](Vector2& v) -> float& { return v.x; }
                                          : +[](Vector2& v) -> float& { return v.y; };
    if (RectTransform* fill = FillRect.Get()) {
        // Reversed at t 0.25, the fill spans anchors 0.75 to 1.
        axis(fill->AnchorMin) = reversed ? 1.0f - t : 0.0f;
        axis(fill->AnchorMax) = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = HandleRect.Get()) {
        float at = reversed ? 1.0f - t : t;
        axis(handle->AnchorMin) = at;
        axis(handle->AnchorMax) = at;
    }
}

}  // namespace deckstar
