/*
 * Picks and plays at most one card a frame. Update asks ChooseSlot for a slot, clicks its button
 * and reads the slot's state to tell a played card from a refused one. ChooseSlot refreshes the
 * cached level objects through FindLevel, ranks usable cards by UseOf and checks the situational
 * ones through Helps. Refusals are remembered per slot, and the totals end up in WriteReport.
 */
#include "level/CardAutoplay.h"

#include "cards/Ability.h"
#include "cards/Card.h"
#include "cards/CardButton.h"
#include "cards/CardSlotManager.h"
#include "cards/CounterMeasures.h"
#include "cards/EnergyManager.h"
#include "cards/RestoreShield.h"
#include "cards/TeleportShip.h"
#include "combat/PlayerShip.h"
#include "combat/Shield.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "weapons/Bullet.h"
#include "weapons/BulletArea.h"
#include "weapons/SceneLookup.h"

namespace deckstar {

DECKSTAR_REGISTER(CardAutoplay, DECKSTAR_FIELD(ThreatRange), DECKSTAR_FIELD(RetryDelay))

namespace {
constexpr float LookupInterval = 1.0f;  // game seconds between looks for a missing card bar
}

void CardAutoplay::Awake() {
    sceneLoaded_ = SceneManager::OnSceneLoaded.AddScoped([this](const std::string&) {
        // Only marks the cached objects as stale; the search waits for the next FindLevel.
        // retryAt_ needs no reset, since it counts only together with a matching refusedCard_.
        lookedUp_ = false;
        refusedCard_ = {};
    });
}

void CardAutoplay::FindLevel() {
    // A found panel is kept until a scene loads or the reference goes empty. A missing one is
    // searched for again after LookupInterval, not on every frame.
    if (lookedUp_ && (panel_.Get() || Time::Now() < nextLookup_)) return;
    panel_ = FindObjectOfType<CardPanel>();
    energy_ = FindObjectOfType<EnergyManager>();
    lookedUp_ = true;
    nextLookup_ = Time::Now() + LookupInterval;
}

CardAutoplay::Use CardAutoplay::UseOf(const Card& card) {
    const Ability* ability = card.GetAbility();
    // A dynamic_cast of a null pointer gives null, so a card without an ability falls through to
    // General.
    if (dynamic_cast<const RestoreShield*>(ability)) return Use::ShieldDown;
    if (dynamic_cast<const CounterMeasures*>(ability)) return Use::EnemyProjectilesClose;
    if (dynamic_cast<const TeleportShip*>(ability)) return Use::Escape;
    return Use::General;
}

bool CardAutoplay::ShieldDown() {
    const PlayerShip* ship = FindLevelObject<PlayerShip>();
    const Shield* shield = ship ? ship->Shield() : nullptr;
    // Without a ship or a shield the answer is false, which holds a restore card back.
    return shield && !shield->IsUp();
}

bool CardAutoplay::EnemyProjectilesClose() {
    const PlayerShip* ship = FindLevelObject<PlayerShip>();
    BulletArea* area = BulletArea::Find();
    const Transform* parent = area ? area->BulletParent() : nullptr;
    if (!ship || !parent) return false;
    const int enemy = Layers::NameToLayer("Enemy");
    const Vector3 at = ship->GetTransform().Position();
    // Squared to match SqrMagnitude without a square root: a range of 150 compares against 22500.
    const float range2 = ThreatRange * ThreatRange;
    for (const Transform* child : parent->Children()) {
        const GameObject* go = child->GetGameObject();
        if (go->Layer() != enemy || !go->GetComponent<Bullet>()) continue;
        if ((child->Position() - at).SqrMagnitude() <= range2) return true;
    }
    return false;
}

bool CardAutoplay::Helps(Use use) {
    switch (use) {
        case Use::ShieldDown: return ShieldDown();
        case Use::EnemyProjectilesClose:
        case Use::Escape: return EnemyProjectilesClose();
        case Use::General: return true;
    }
    return false;
}

int CardAutoplay::ChooseSlot() {
    FindLevel();
    CardPanel* panel = panel_.Get();
    EnergyManager* energy = energy_.Get();
    if (!panel || !energy) return -1;
    int best = -1;
    int bestRank = -1;  // situational cards that help outrank every general one
    // Also bounded by NumSlots because refusedCard_ and retryAt_ have exactly that many entries.
    for (int i = 0; i < static_cast<int>(panel->SlotManagers.size()) && i < CardPanel::NumSlots; ++i) {
        const CardSlotManager* slot = panel->SlotManagers[static_cast<size_t>(i)].Get();
        const Card* card = slot ? slot->Card() : nullptr;
        if (!card || slot->State != CardSlotManager::ActivationState::Activated) continue;
        if (energy->Energy() < static_cast<float>(card->EnergyCost)) continue;
        // Compares the card as well as the time, so a different card dealt into the slot can be
        // tried at once.
        if (refusedCard_[static_cast<size_t>(i)].Get() == card && Time::Now() < retryAt_[static_cast<size_t>(i)])
            continue;
        const Use use = UseOf(*card);
        // General cards rank by cost, so the fixed ranks stay on top only while costs are below
        // 1000.
        int rank = 0;
        if (use == Use::ShieldDown) rank = 1002;
        else if (use == Use::EnemyProjectilesClose) rank = 1001;
        else if (use == Use::Escape) rank = 1000;
        else rank = card->EnergyCost;
        // Equal ranks keep the earlier slot: general costs of 3, 5 and 5 choose the second. Helps
        // is asked last, so its object searches run only for a card that would take the lead.
        if (rank <= bestRank || !Helps(use)) continue;
        best = i;
        bestRank = rank;
    }
    return best;
}

void CardAutoplay::Update() {
    const int index = ChooseSlot();
    if (index < 0) return;
    // An index of 0 or more means ChooseSlot has just found the panel, slot and card, so only the
    // button is still tested for null.
    CardSlotManager* slot = panel_->SlotManagers[static_cast<size_t>(index)].Get();
    CardButton* button = slot->Button.Get();
    Card* card = slot->Card();
    const Ability* ability = card->GetAbility();
    // Read before the click, so the count does not depend on what the tap does to the card.
    const std::string kind = ability ? ability->GetType().Name() : std::string("none");
    if (button) button->OnClicked();
    // A played card starts fading out at once (its OnActivated reached the slot in the tap).
    if (slot->State == CardSlotManager::ActivationState::Deactivating) {
        ++played_;
        ++byAbility_[kind];
        return;
    }
    // A slot without a button ends here too and waits out RetryDelay like a refused card.
    ++refused_;
    refusedCard_[static_cast<size_t>(index)] = card;
    retryAt_[static_cast<size_t>(index)] = Time::Now() + RetryDelay;
}

void CardAutoplay::WriteReport(nlohmann::json& report) const {
    // Created as an object so that an empty map is reported as {} and not as null.
    nlohmann::json byAbility = nlohmann::json::object();
    for (const auto& [kind, count] : byAbility_) byAbility[kind] = count;
    report["cards"] = {{"played", played_}, {"refused", refused_}, {"by_ability", byAbility}};
}

}  // namespace deckstar
