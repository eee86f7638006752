#pragma once

#include <memory>
#include <string>

#include "level/LevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

class Text;

// One offer on the mission screen: the coloured mission line, the reward and the button
// that starts the level.
class MissionOfferPanel : public Component {
    DECKSTAR_COMPONENT(MissionOfferPanel, Component)

    Ref<Text> MissionText;
    Ref<Text> RewardText;

    const std::shared_ptr<LevelManager::Mission>& Mission() const { return mission_; }
    // Stores the offer and refreshes both texts.
    void SetMission(std::shared_ptr<LevelManager::Mission> mission);

    // The mission line: each name in its colour tag followed by a space, the two joined by a
    // space ("<color=#FFEB04FF>Regular</color>  <color=#FF0000FF>Long</color> ").
    static std::string FormatMission(const LevelManager::Mission& mission, const Color& difficulty, const Color& length);
    static std::string FormatReward(int32_t reward) { return std::to_string(reward) + "c"; }

    void Start() override;
    void LoadLevel();

private:
    std::shared_ptr<LevelManager::Mission> mission_;
    ScopedConnection connection_;
};

}  // namespace deckstar
