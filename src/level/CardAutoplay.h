#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "cards/CardPanel.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sim/ReportSource.h"
#include "platform/util/ScopedConnection.h"

namespace deckstar {

class Card;
class EnergyManager;
class PlayerShip;

// Plays the level's dealt cards by a simple policy, for headless runs: of the cards that are
// ready in their slots and affordable, a shield restore while the ship's shield is down first,
// then countermeasures, then a teleport, each while an enemy projectile is within ThreatRange of
// the ship (a teleport also stops the ship for a moment, so it is kept for escapes), otherwise
// the most expensive card other than those three (the leftmost of equal ones). At most one card a
// frame, through the slot's button as a tap would. A card its ability refuses is not tried again
// for RetryDelay. Reports "cards" {played, refused, by_ability {ability class: times played}}.
// Survives scene changes and finds the card bar of each level anew.
class CardAutoplay : public Component, public ReportSource {
    DECKSTAR_COMPONENT(CardAutoplay, Component)
public:
    float ThreatRange = 150.0f;
    float RetryDelay = 1.0f;

    // The slot the policy would play now, or -1.
    int ChooseSlot();

    int32_t Played() const { return played_; }
    int32_t Refused() const { return refused_; }
    const std::map<std::string, int32_t>& PlayedByAbility() const { return byAbility_; }

    void Awake() override;
    void Update() override;
    void WriteReport(nlohmann::json& report) const override;

private:
    // What a card's ability is for: situational cards are played only when they help.
    enum class Use { General, ShieldDown, EnemyProjectilesClose, Escape };
    static Use UseOf(const Card& card);
    bool Helps(Use use);
    bool ShieldDown();
    bool EnemyProjectilesClose();
    void FindLevel();

    Ref<CardPanel> panel_;
    Ref<EnergyManager> energy_;
    bool lookedUp_ = false;
    float nextLookup_ = 0.0f;
    std::array<Ref<Card>, CardPanel::NumSlots> refusedCard_;
    std::array<float, CardPanel::NumSlots> retryAt_{};
    int32_t played_ = 0;
    int32_t refused_ = 0;
    std::map<std::string, int32_t> byAbility_;
    ScopedConnection sceneLoaded_;
};

}  // namespace deckstar
