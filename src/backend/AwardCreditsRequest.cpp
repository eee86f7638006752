/*
 * Sends the hub's current entity and NumCredits as the argument and hands the answer to
 * HandleBalanceResult.
 */
#include "backend/AwardCreditsRequest.h"

#include "backend/PlayFabManager.h"

namespace deckstar {

Json AwardCreditsRequest::Parameter() const {
    return AwardCreditsArgument{Entity, NumCredits}.ToJson();
}

void AwardCreditsRequest::HandleResult(const Json& result) {
    HandleBalanceResult(result);
}

}  // namespace deckstar
