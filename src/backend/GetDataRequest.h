#pragma once

#include "backend/PlayFabRequest.h"

namespace deckstar {

// Reads the player's entity objects and hands the answer to the hub. Made anew for every read.
class GetDataRequest : public PlayFabRequest {
public:
    using PlayFabRequest::PlayFabRequest;

    void ExecuteImpl() override;

private:
    void OnDataReceived(const GetObjectsResult& result);
};

}  // namespace deckstar
