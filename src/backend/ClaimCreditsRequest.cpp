/*
 * Sends just the player's entity, with no amount, and hands the answer to HandleBalanceResult.
 */
#include "backend/ClaimCreditsRequest.h"

#include "backend/PlayFabManager.h"

namespace deckstar {

Json ClaimCreditsRequest::Parameter() const {
    return ClaimCreditsArgument{Entity}.ToJson();
}

void ClaimCreditsRequest::HandleResult(const Json& result) {
    HandleBalanceResult(result);
}

}  // namespace deckstar
