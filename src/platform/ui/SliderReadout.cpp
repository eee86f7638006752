/*
 * Subscribes to a slider's change event and passes its 0..1 position on to two fills and a label.
 */
#include "platform/ui/SliderReadout.h"

#include <cmath>

namespace deckstar {

DECKSTAR_REGISTER(SliderReadout, DECKSTAR_FIELD(Source), DECKSTAR_FIELD(Fill), DECKSTAR_FIELD(SecondFill),
                  DECKSTAR_FIELD(Label), DECKSTAR_FIELD(Format), DECKSTAR_FIELD(LabelScale))

void SliderReadout::Start() {
    ::deckstar::Slider* slider = Source.Get();
    if (!slider) return;
    changed_ = slider->OnValueChanged.AddScoped([this](float) {
        // The event carries the raw value, so it is ignored and the 0..1 position read instead.
        if (::deckstar::Slider* s = Source.Get()) Show(s->NormalizedValue());
    });
    Show(slider->NormalizedValue());
}

std::string SliderReadout::Describe(float t) const {
    std::string text = Format;
    // Halves round away from zero: t 0.25 with LabelScale 10 shows 3.
    std::string number = std::to_string(static_cast<long long>(std::lround(t * LabelScale)));
    if (std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, number);
    return text;
}

void SliderReadout::Show(float t) {
    if (Image* fill = Fill.Get()) fill->SetFillAmount(t);
    if (Image* fill = SecondFill.Get()) fill->SetFillAmount(t);
    if (::deckstar::Text* label = Label.Get()) label->SetText(Describe(t));
}

// The callback captures this, so it must not outlive the component.
void SliderReadout::OnDestroy() { changed_.Reset(); }

}  // namespace deckstar
