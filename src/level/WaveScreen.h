#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/util/Event.h"

namespace deckstar {

class Text;

// The notice between waves: "Wave N Completed!" for ShowLength seconds of game time, with
// the incoming-wave line while another wave follows.
class WaveScreen : public Component {
    DECKSTAR_COMPONENT(WaveScreen, Component)

    Event<> OnFinished;
    Ref<Text> WaveCompleted;
    int32_t ShowLength = 2;
    Ref<GameObject> IncomingNotice;

    void Show(int wave);
    void Complete();
};

}  // namespace deckstar
