#pragma once

#include "backend/PlayFabRequest.h"

namespace deckstar {

// Writes the player data object. The record is gathered anew at every attempt, so a save
// always writes the game's state of the moment it runs. Made anew for every save.
class SetDataRequest : public PlayFabRequest {
public:
    using PlayFabRequest::PlayFabRequest;

    void ExecuteImpl() override;
    // After the final failure the hub reports it and reads the service's state back.
    void InvokeErrorCallbacks() override;

private:
    void OnDataSaved(const SetObjectsResult& result);
};

}  // namespace deckstar
