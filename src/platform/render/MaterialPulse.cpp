/*
 * Sweeps a material parameter by summing frame times and mapping the total to a value.
 */
#include "platform/render/MaterialPulse.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Renderer.h"

namespace deckstar {

DECKSTAR_REGISTER(MaterialPulse, DECKSTAR_FIELD(Parameter), DECKSTAR_FIELD(From), DECKSTAR_FIELD(To),
                  DECKSTAR_FIELD(Period), DECKSTAR_FIELD(PingPong), DECKSTAR_FIELD(Phase))

float MaterialPulse::ValueAt(float seconds) const {
    // Avoids dividing by zero.
    if (Period <= 0) return To;
    float t = std::fmod(seconds / Period + Phase, 1.0f);
    // fmod keeps the sign, so a negative Phase needs wrapping: -0.25 becomes 0.75.
    if (t < 0) t += 1.0f;
    // Peaks at half a period; 0.75 maps back to 0.5.
    if (PingPong) t = t < 0.5f ? t * 2.0f : 2.0f - t * 2.0f;
    return From + (To - From) * t;
}

void MaterialPulse::Update() {
    elapsed += Time::DeltaTime();
    if (Renderer* r = GetComponent<Renderer>()) r->GetMaterial()->SetFloat(Parameter, ValueAt(elapsed));
}

}  // namespace deckstar
