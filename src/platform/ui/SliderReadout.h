#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

// Shows a slider's value elsewhere: as the fill amount of images and in a text, where
// Format's "{}" is replaced by the value times LabelScale, rounded ("{}%" with scale 100
// reads "70%"). Kept in step from the start and on every change.
class SliderReadout : public Component {
public:
    DECKSTAR_COMPONENT(SliderReadout, Component)

    Ref<::deckstar::Slider> Source;
    Ref<Image> Fill;
    Ref<Image> SecondFill;
    Ref<::deckstar::Text> Label;
    std::string Format = "{}";
    float LabelScale = 100.0f;

    void Start() override;
    void OnDestroy() override;
    // The label's text for a value.
    std::string Describe(float normalizedValue) const;

private:
    void Show(float normalizedValue);
    ScopedConnection changed_;
};

}  // namespace deckstar
