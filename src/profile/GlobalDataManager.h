#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace deckstar {

// The prices of the economy, delivered by the service as title data with every login; built-in
// values until the first login. Only the manager itself changes them.
class GlobalDataManager : public Component {
    DECKSTAR_COMPONENT(GlobalDataManager, Component)
public:
    using TitleDataMap = std::map<std::string, std::string>;

    // The recorded manager; made on a new "GlobalDataManager" object when there is none.
    static GlobalDataManager* Instance();
    static void ResetClassState();

    int32_t AbilityUnlockCost() const { return abilityUnlockCost_; }
    int32_t InitialShipUnlockCost() const { return initialShipUnlockCost_; }
    int32_t LootBoxCost() const { return lootBoxCost_; }
    int32_t ShipVariantCost() const { return shipVariantCost_; }

    // Takes the four prices from a title data map. A value that is not a decimal whole number
    // within int32 (spaces around it and a leading sign are allowed) keeps the old price and
    // logs a warning; missing keys keep theirs; other keys are ignored.
    void OnTitleDataReceived(const TitleDataMap& data);

    void Start() override;

private:
    int32_t abilityUnlockCost_ = 200;
    int32_t initialShipUnlockCost_ = 200;
    int32_t lootBoxCost_ = 100;
    int32_t shipVariantCost_ = 100;
};

}  // namespace deckstar
