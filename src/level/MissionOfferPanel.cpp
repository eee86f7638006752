/*
 * Shows one mission offer and starts its level when the button is clicked. SetMission supplies the
 * shared mission that both the texts and the later click use, so a panel without one ignores
 * clicks.
 */
#include "level/MissionOfferPanel.h"

#include "level/LevelText.h"
#include "level/MissionScreen.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace deckstar {

DECKSTAR_REGISTER(MissionOfferPanel, DECKSTAR_FIELD(MissionText), DECKSTAR_FIELD(RewardText))

namespace {
std::string Colored(const Color& color, const std::string& name) {
    return "<color=#" + LevelText::Hex(color) + ">" + name + "</color> ";
}
}  // namespace

std::string MissionOfferPanel::FormatMission(const LevelManager::Mission& mission, const Color& difficulty,
                                             const Color& length) {
    return Colored(difficulty, LevelManager::NameOf(mission.Difficulty)) + " " +
           Colored(length, LevelManager::NameOf(mission.Length));
}

void MissionOfferPanel::SetMission(std::shared_ptr<LevelManager::Mission> mission) {
    mission_ = std::move(mission);
    // A null offer clears the stored mission but leaves the old texts standing.
    if (!mission_) return;
    if (Text* text = MissionText.Get())
        text->SetText(FormatMission(*mission_, MissionScreen::ColorOf(mission_->Difficulty),
                                    MissionScreen::ColorOf(mission_->Length)));
    if (Text* text = RewardText.Get()) text->SetText(FormatReward(mission_->Reward));
}

void MissionOfferPanel::Start() {
    // The handler captures this, so the connection is kept in a member and lasts no longer than
    // the panel. Without a button nothing is connected.
    if (Button* button = GetComponentInChildren<Button>())
        connection_ = button->OnClick.AddScoped([this] { LoadLevel(); });
}

void MissionOfferPanel::LoadLevel() {
    if (mission_) LevelManager::Instance()->LoadGameLevel(mission_);
}

}  // namespace deckstar
