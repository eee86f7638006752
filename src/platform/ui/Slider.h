#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/util/Event.h"

namespace deckstar {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between MinValue and MaxValue set by pressing or dragging along the slider's
// rectangle. The fill rectangle is stretched and the handle moved to show it.
class Slider : public Selectable {
public:
    DECKSTAR_COMPONENT(Slider, Selectable)

    float Value = 0.0f;
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    bool WholeNumbers = false;
    SliderDirection Direction = SliderDirection::LeftToRight;
    Ref<RectTransform> FillRect;
    Ref<RectTransform> HandleRect;

    Event<float> OnValueChanged;

    // Clamped (and rounded for whole numbers); raises OnValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 along the slider.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(Vector2 point) override;
    void OnPointerDrag(Vector2 point) override;
    void RefreshVisuals() override;

private:
    float Constrain(float value) const;
    void SetFromPoint(Vector2 point);
};

}  // namespace deckstar
