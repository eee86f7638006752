#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deckstar {

class Text;

// The end-of-level screen: the success or failure panel, the credits line, and the rewards
// panel on success.
class EndScreen : public Component {
    DECKSTAR_COMPONENT(EndScreen, Component)

    Ref<GameObject> Success;
    Ref<GameObject> Failure;
    Ref<GameObject> RewardsPanel;
    Ref<Text> RewardsNotice;

    void Show(bool succeeded);
};

}  // namespace deckstar
